#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "PaintVectorFileTestSupport.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"
#include "veskpaint/chunk/UndoCacheChunk.h"
#include "veskpaint/vectorfile/PaintVectorFileFixer.h"
#include "veskpaint/vectorfile/UndoCacheFile.h"

namespace veskpaint {
namespace {

using test::readAll;
using test::serialized;
using test::writeAll;

// A canvas at 100 and two finished sessions, 200..210 and 300..310.
class PaintVectorFileFixerTest : public ::testing::Test, protected test::DrawingFolderFixture {
protected:
    void SetUp() override {
        const AddCanvasChunk canvas(100.0, 8, 8, U"ID", ArtType::Illustration);
        chunks = {serialized(canvas)};
        for (const double start : {200.0, 300.0}) {
            StartEditChunk begin;
            begin.setOperationTime(start);
            EndEditChunk end;
            end.setOperationTime(start + 10.0);
            chunks.push_back(serialized(begin));
            chunks.push_back(serialized(end));
        }
        writeAll(zefPath(), prefix(chunks.size()));
    }

    std::string prefix(size_t count) const {
        std::string bytes;
        for (size_t i = 0; i < count; ++i) {
            bytes += chunks[i];
        }
        return bytes;
    }

    std::unique_ptr<PaintVectorFile> fileWithLastEditDate(double date) {
        auto file = openFile();
        auto meta = std::make_unique<MetaInfoChunk>();
        meta->LastEditDate = date;
        file->setMetaInfoChunk(std::move(meta));
        return file;
    }

    std::unique_ptr<UndoCacheFile> cacheStartingAt(double time) {
        auto cache = std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5);
        UndoCacheChunk record;
        record.setOperationTime(time);
        record.LayerID = 0;
        cache->addUndoCacheChunkDirect(&record);
        return cache;
    }

    std::vector<std::string> chunks;
};

TEST_F(PaintVectorFileFixerTest, DestinationTime) {
    struct Case {
        const char* name;
        bool playAll;
        bool isEdited;
        double lastEditDate;
        double firstCacheTime;  // 0: no undo cache
        double expected;
    };
    const Case cases[] = {
        {"everything is replayed", true, false, 250.0, 400.0, DBL_MAX},
        {"cut right behind a session end", false, false, 250.0, 311.0, DBL_MAX},
        {"cache as old as the session end", false, false, 250.0, 310.0, 250.0},
        {"interrupted session", false, true, 250.0, 311.0, 250.0},
        {"no last edit date", false, false, 0.0, 0.0, DBL_MAX},
        {"no undo cache", false, false, 250.0, 0.0, 250.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto file = fileWithLastEditDate(c.lastEditDate);
        std::unique_ptr<UndoCacheFile> cache = c.firstCacheTime != 0.0 ? cacheStartingAt(c.firstCacheTime) : nullptr;
        PaintVectorFileFixer fixer(*file, cache.get(), c.playAll);
        EXPECT_EQ(fixer.decideDestinationTime(c.isEdited), c.expected);
        const std::string log = file->getHistoryLog().toUtf8();
        EXPECT_NE(log.find("[PaintVectorFileFixer::veskpaint::PaintVectorFileFixer::decideDestinationTime] Start.\n"),
                  std::string::npos);
        // A full replay never looks at the undo cache.
        EXPECT_EQ(log.find("checkIsJustTruncatedLastStateChunks") == std::string::npos, c.playAll);
        cache.reset();
        file.reset();
        UndoCacheFile::removeUndoCacheFiles(tool.get(), folder(), 0, U"art", nullptr);
    }
}

TEST_F(PaintVectorFileFixerTest, TruncationAfterTheFix) {
    struct Case {
        const char* name;
        double lastOperationTime;
        double destination;
        size_t kept;
    };
    const Case cases[] = {
        {"nothing newer", 0.0, DBL_MAX, 5},
        {"the second session goes", 0.0, 250.0, 3},
        {"a destination inside a record's time keeps it", 0.0, 300.0, 4},
        {"everything newer keeps the canvas", 0.0, 50.0, 1},
        {"a NaN never cuts", 0.0, std::numeric_limits<double>::quiet_NaN(), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(zefPath(), prefix(chunks.size()));
        auto file = openFile();
        PaintVectorFileFixer fixer(*file, nullptr, false);
        fixer.truncateChunksAfterFix(c.lastOperationTime, c.destination, false);
        EXPECT_NE(file->getHistoryLog().toUtf8().find("truncate at " + std::to_string(prefix(c.kept).size()) + "\n"),
                  std::string::npos);
        file.reset();
        EXPECT_EQ(readAll(zefPath()), prefix(c.kept));
    }
}

}  // namespace
}  // namespace veskpaint
