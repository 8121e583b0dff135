#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaintVectorFileTestSupport.h"
#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/StartEditChunk.h"

namespace veskpaint {
namespace {

using test::imageRecord;
using test::layerRecord;
using test::ProbeChunk;
using test::readAll;
using test::record;
using test::serialized;
using test::writeAll;

std::string canvasBytes() {
    return serialized(AddCanvasChunk(1.0, 10, 20, U"ID", ArtType::Illustration));
}

std::string metaBytes(std::vector<std::unique_ptr<LayerSubChunk>> layers = {}) {
    MetaInfoChunk meta;
    meta.Width = 10;
    meta.Height = 20;
    meta.setNodeList(std::move(layers));
    return serialized(meta);
}

class PaintVectorFileTailTest : public ::testing::Test, protected test::DrawingFolderFixture {
protected:
    void SetUp() override { VectorFile::setTopLevelChunkFactory(&factory); }
    void TearDown() override { VectorFile::setTopLevelChunkFactory(nullptr); }

    test::ProbeFactory factory;
};

TEST_F(PaintVectorFileTailTest, RecognisesADrawingFileByItsFirstSixBytes) {
    struct Case {
        const char* name;
        std::string bytes;
        bool zef;
    };
    const std::vector<Case> cases = {
        {"canvas record", canvasBytes(), true},
        {"exact prefix", std::string("\x01\x00\x01\x00\x00\x00", 6), true},
        {"last byte differs", std::string("\x01\x00\x01\x00\x00\x01", 6), false},
        {"five bytes", std::string("\x01\x00\x01\x00\x00", 5), false},
        {"empty", "", false},
        {"end of edit first", serialized(EndEditChunk()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(zefPath(), c.bytes);
        auto file = openFile();
        const int64_t position = file->getFilePosition();
        EXPECT_EQ(file->isPrefixZef(), c.zef);
        EXPECT_EQ(file->getFilePosition(), position);
    }
}

// Whether a damaged file may end behind a chunk, by id and, for the records that decide it
// themselves, by content.
TEST_F(PaintVectorFileTailTest, MayEndBehindAChunkByKindAndContent) {
    struct Case {
        const char* name;
        int32_t id;
        int32_t value;
        bool keep;
    };
    const std::vector<Case> cases = {
        {"canvas", 0x01000100, 0, true},
        {"start of edit", 0x01000200, 0, true},
        {"end of edit", 0x01000300, 0, false},
        {"flood fill", 0x02000400, 0, true},
        {"effect", 0x02000900, 0, true},
        {"show brush", 0x03000100, 0, false},
        {"quick slider thickness", 0x02000600, 0, false},
        {"quick slider colour alpha", 0x02000600, 1, true},
        {"current layer change", 0x03000500, 0, true},
        {"visibility change", 0x03000500, 1, false},
        {"frame duration change", 0x03000500, 31, false},
        {"layer rename", 0x03000500, 14, false},
        {"whole stroke", 0x02000300, 0, true},
        {"open stroke", 0x02000300, 1, false},
        {"configuration", 0x30000e00, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProbeChunk probe(c.id, c.value);
        writeAll(zefPath(), canvasBytes() + serialized(probe));
        auto file = openFile();
        const int64_t end = file->getFileLength();
        file->setFilePosition(0);
        EXPECT_EQ(file->isNeedComposingImplicitly(c.id, end), c.keep);
        EXPECT_EQ(file->getFilePosition(), 0);
    }
}

TEST_F(PaintVectorFileTailTest, DamageHooksFollowTheOpenStroke) {
    writeAll(zefPath(), canvasBytes() + serialized(ProbeChunk(0x02000300, 1)));
    auto file = openFile();
    const int64_t end = file->getFileLength();
    // A flood fill needs no look at the file.
    EXPECT_TRUE(file->canKeepFormerChunks(false, 0x02000400, -1, 1 << 30));
    EXPECT_TRUE(file->canKeepFormerChunks(true, 0x02000300, -1, end));
    EXPECT_FALSE(file->canKeepFormerChunks(false, 0x02000300, -1, end));
    EXPECT_FALSE(file->isLatterChunksNeedTruncated(false, 0x02000300, end, nullptr));
    int32_t tracked = -1;
    EXPECT_TRUE(file->isLatterChunksNeedTruncated(false, 0x02000300, end, &tracked));
    EXPECT_EQ(tracked, 0x02000300);
    EXPECT_EQ(file->getFilePosition(), end);
}

TEST_F(PaintVectorFileTailTest, TailHoldsEveryLayerImageTheMetaInformationNeeds) {
    auto layers = [] {
        std::vector<std::unique_ptr<LayerSubChunk>> list;
        list.push_back(layerRecord(-1, 0, true));
        list.push_back(layerRecord(2, LayerSubChunk::kFlagShapeLayer));
        list.push_back(layerRecord(4));
        return list;
    };
    auto noRoot = [] {
        std::vector<std::unique_ptr<LayerSubChunk>> list;
        list.push_back(layerRecord(4));
        return list;
    };
    VectorInfoChunk vectors;
    vectors.LayerID = 2;
    const std::string images = serialized(*imageRecord(2, 1)) + serialized(*imageRecord(4, 1));
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
    };
    const std::vector<Case> cases = {
        {"everything", canvasBytes() + serialized(vectors) + images + serialized(*imageRecord(-1, 0)) + metaBytes(layers()), true},
        {"images and vectors", canvasBytes() + serialized(vectors) + images + metaBytes(layers()), true},
        {"missing vectors", canvasBytes() + images + metaBytes(layers()), false},
        {"missing image", canvasBytes() + serialized(vectors) + serialized(*imageRecord(2, 1)) + metaBytes(layers()), false},
        {"no root record", canvasBytes() + serialized(*imageRecord(4, 1)) + metaBytes(noRoot()), false},
        {"no layers at all", canvasBytes() + metaBytes(), true},
        {"no layers but an automatic layer", canvasBytes() + serialized(ProbeChunk(0x03000600, 6)) + metaBytes(), false},
        {"no layers and a plain layer command", canvasBytes() + serialized(ProbeChunk(0x03000600, 1)) + metaBytes(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(zefPath(), c.bytes);
        auto file = openFile();
        ASSERT_EQ(file->getStateCode(), 0);
        const int64_t position = file->getFilePosition();
        EXPECT_EQ(file->isTrailingChunksComplete(), c.complete);
        EXPECT_EQ(file->getFilePosition(), position);
    }
}

TEST_F(PaintVectorFileTailTest, FindsChunksFromTheTopAndTheCompleteImage) {
    writeAll(zefPath(), canvasBytes() + serialized(*imageRecord(-1, 0, "whole")) + serialized(*imageRecord(3, 1)) + metaBytes());
    auto file = openFile();
    const int64_t position = file->getFilePosition();
    EXPECT_EQ(file->findChunkFromTop(0x01000300, ChunkReadStopPositionType::StopAtEnd), nullptr);
    EXPECT_EQ(file->getFilePosition(), position);
    std::unique_ptr<Chunk> canvas = file->findChunkFromTop(AddCanvasChunk::kChunkId, ChunkReadStopPositionType::StopAtEnd);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(static_cast<AddCanvasChunk*>(canvas.get())->CanvasHeight, 20);
    ImageChunk* complete = file->getCompleteImageChunk();
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->Type, 0);
    EXPECT_EQ(file->getFilePosition(), position);
    EXPECT_TRUE(file->seekTrailingChunks());
    EXPECT_EQ(file->getFilePosition(), file->getFileLength());
}

// Opening: what is cut, what is only reported, and which state code tells it.
TEST_F(PaintVectorFileTailTest, OpeningReportsOrCutsADamagedTail) {
    const std::string edit = serialized(ProbeChunk(0x02000400));
    const std::string whole = canvasBytes() + metaBytes();
    struct Case {
        const char* name;
        std::string bytes;
        PaintVectorFileFixType fix;
        int32_t state;
        bool damaged;
        std::string after;
    };
    const std::vector<Case> cases = {
        {"empty", "", PaintVectorFileFixType::None, 0, false, ""},
        {"whole", whole, PaintVectorFileFixType::None, 0, false, whole},
        {"five bytes, report", "\x01\x00\x01\x00\x00", PaintVectorFileFixType::None, 11, true, "\x01\x00\x01\x00\x00"},
        {"five bytes, cut", "\x01\x00\x01\x00\x00", PaintVectorFileFixType::Automatic, 0, false, ""},
        {"damaged tail, report", whole + "xyz", PaintVectorFileFixType::None, 11, true, whole + "xyz"},
        {"damaged tail, cut", whole + "xyz", PaintVectorFileFixType::Automatic, 0, false, whole},
        {"edit chunk last", canvasBytes() + edit, PaintVectorFileFixType::None, 12, true, canvasBytes() + edit},
        {"only chunk damaged, cut", canvasBytes().substr(0, canvasBytes().size() - 2), PaintVectorFileFixType::Automatic, 0, false,
         ""},
        // Not a drawing file: it must neither be cut nor pass as sound.
        {"other file with damaged tail", "PNG image, not a drawing", PaintVectorFileFixType::Automatic, 11, true,
         "PNG image, not a drawing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeAll(zefPath(), c.bytes);
        auto file = openFile(c.fix);
        EXPECT_EQ(file->getStateCode(), c.state);
        EXPECT_EQ(file->isLastChunkDamagedFlag(), c.damaged);
        EXPECT_EQ(readAll(zefPath()), c.after);
        const std::string log = file->getHistoryLog().toUtf8();
        EXPECT_NE(log.find("[PaintVectorFile::veskpaint::PaintVectorFile::open] Open vector file OK."), std::string::npos);
    }
}

TEST_F(PaintVectorFileTailTest, MetaInformationIsLoadedAndLinkedOnOpen) {
    writeAll(zefPath(), canvasBytes() + metaBytes());
    auto file = openFile();
    ASSERT_NE(file->getMetaInfoChunk(), nullptr);
    EXPECT_EQ(file->getHeight(), 20);
    EXPECT_EQ(artInfo->getHeight(), 20);
    EXPECT_EQ(artInfo->getMetaInfoChunk(), file->getMetaInfoChunk());
    file.reset();
    EXPECT_EQ(artInfo->getMetaInfoChunk(), nullptr);
}

}  // namespace
}  // namespace veskpaint
