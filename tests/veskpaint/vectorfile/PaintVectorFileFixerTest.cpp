#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <map>
#include <vector>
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

// Layer 0 starts from a full image at 10 and changes at 20, layer 1 starts at 15, the
// selection only changes at 12 (no full state of it is cached).
class PaintVectorFileBasePointTest : public PaintVectorFileFixerTest {
protected:
    void SetUp() override {
        PaintVectorFileFixerTest::SetUp();
        cache = std::make_unique<UndoCacheFile>(tool.get(), folder(), U"art", nullptr, 5);
        const struct {
            double time;
            int32_t layer;
            int32_t type;
        } records[] = {{10.0, 0, 7}, {12.0, -1, 0}, {15.0, 1, 8}, {20.0, 0, 0}};
        for (const auto& r : records) {
            UndoCacheChunk record;
            record.setOperationTime(r.time);
            record.LayerID = r.layer;
            record.Type = r.type;
            auto layer = std::make_unique<LayerSubChunk>();
            layer->LayerID = r.layer;
            layer->Alpha = static_cast<float>(r.time);
            record.setLayers(std::move(layer));
            cache->addUndoCacheChunkDirect(&record);
            positions[r.time] = cache->getPosition();
        }
        file = openFile();
        file->setMetaInfoChunk(std::make_unique<MetaInfoChunk>());
    }
    void TearDown() override {
        file.reset();
        cache.reset();
        UndoCacheFile::removeUndoCacheFiles(tool.get(), folder(), 0, U"art", nullptr);
    }
    void giveLayers(const std::vector<std::unique_ptr<LayerSubChunk>>& layers) {
        MetaInfoChunk::NodeList nodes;
        for (const auto& layer : layers) {
            nodes.push_back(std::make_unique<LayerSubChunk>(*layer));
        }
        file->getMetaInfoChunk()->setNodeList(std::move(nodes));
    }

    std::unique_ptr<UndoCacheFile> cache;
    std::unique_ptr<PaintVectorFile> file;
    std::map<double, int64_t> positions;
};

TEST_F(PaintVectorFileBasePointTest, EveryListedLayerNeedsABasePointUpToTheDestination) {
    std::vector<std::unique_ptr<LayerSubChunk>> layers;
    layers.push_back(test::layerRecord(0));
    layers.push_back(test::layerRecord(1));
    layers.push_back(test::layerRecord(-1));
    giveLayers(layers);
    PaintVectorFileFixer fixer(*file, cache.get(), false);
    PaintVectorFileFixer::BasePointMap bases;
    int32_t count = -1;
    ASSERT_TRUE(fixer.searchBasePointsAndFixLayerSubChunksIf(DBL_MAX, bases, count)) << file->getHistoryLog().toUtf8();
    const PaintVectorFileFixer::BasePointMap expected = {{-1, positions[12.0]}, {0, positions[10.0]}, {1, positions[15.0]}};
    EXPECT_EQ(bases, expected);
    EXPECT_EQ(count, 4);

    // Layer 1 did not exist yet at 14.
    PaintVectorFileFixer::BasePointMap early;
    EXPECT_FALSE(fixer.searchBasePointsAndFixLayerSubChunksIf(14.0, early, count));
    EXPECT_NE(file->getHistoryLog().toUtf8().find("Failed to find base points for layers [1]\n"), std::string::npos);
}

TEST_F(PaintVectorFileBasePointTest, AdjustmentLayerAndUncachedSelectionDoNotFailTheSearch) {
    std::vector<std::unique_ptr<LayerSubChunk>> layers;
    layers.push_back(test::layerRecord(0));
    layers.push_back(test::layerRecord(4));
    layers.back()->Flag2 |= LayerSubChunk::kFlag2AdjustmentLayer;
    layers.push_back(test::layerRecord(-1));
    giveLayers(layers);
    PaintVectorFileFixer fixer(*file, cache.get(), false);
    PaintVectorFileFixer::BasePointMap bases;
    int32_t count = 0;
    // Before the selection's first change.
    ASSERT_TRUE(fixer.searchBasePointsAndFixLayerSubChunksIf(11.0, bases, count)) << file->getHistoryLog().toUtf8();
    EXPECT_EQ(bases[-1], PaintVectorFileFixer::kNoBasePoint);
    EXPECT_EQ(bases[0], positions[10.0]);
    EXPECT_EQ(bases.count(4), 0U);
    EXPECT_TRUE(file->getMetaInfoChunk()->isFlagSet(MetaInfoChunk::kFlagLastImageIncorrect));
}

TEST_F(PaintVectorFileBasePointTest, LayerListIsRebuiltFromTheCacheWhenTheMetaInformationHasNone) {
    PaintVectorFileFixer fixer(*file, cache.get(), false);
    PaintVectorFileFixer::BasePointMap bases;
    int32_t count = 0;
    ASSERT_TRUE(fixer.searchBasePointsAndFixLayerSubChunksIf(16.0, bases, count)) << file->getHistoryLog().toUtf8();
    const auto& nodes = file->getMetaInfoChunk()->Nodes;
    ASSERT_EQ(nodes.size(), 3U);
    // The newest record of each layer at or before the destination, at the top level; the
    // selection last.
    EXPECT_EQ(nodes[0]->LayerID, 0);
    EXPECT_EQ(nodes[0]->Alpha, 10.0f);
    EXPECT_EQ(nodes[0]->ParentId, -5);
    EXPECT_EQ(nodes[1]->LayerID, 1);
    EXPECT_EQ(nodes[2]->LayerID, -1);
    EXPECT_EQ(nodes[2]->Alpha, 12.0f);
}

}  // namespace
}  // namespace veskpaint
