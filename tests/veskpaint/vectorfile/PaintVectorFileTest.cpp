#include <gtest/gtest.h>

#include <filesystem>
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
using test::readAll;
using test::record;
using test::serialized;
using test::writeAll;

class PaintVectorFileTest : public ::testing::Test, protected test::DrawingFolderFixture {
protected:
    void TearDown() override { VectorFile::setTopLevelChunkFactory(nullptr); }

    std::unique_ptr<PaintVectorFile> newCanvas(int32_t width, int32_t height) {
        auto file = openFile();
        file->createCanvas(100.0, 1400, width, height, U"ID", U"art", U"me", 140000, 140000, ArtType::Illustration, nullptr,
                           nullptr);
        return file;
    }

    static std::string chunkBytes(const Chunk& chunk) { return serialized(chunk); }
};

TEST_F(PaintVectorFileTest, NewCanvasIsStoredPortraitWithOnlyCanvasAndMetaInformation) {
    writeAll(zefPath(), serialized(*test::endEdit(3)) + serialized(*test::endEdit(4)));
    auto file = newCanvas(800, 600);
    const MetaInfoChunk* meta = file->getMetaInfoChunk();
    ASSERT_NE(meta, nullptr);
    EXPECT_EQ(meta->Width, 600);
    EXPECT_EQ(meta->Height, 800);
    EXPECT_EQ(meta->ArtDirection, 1);
    EXPECT_EQ(artInfo->getWidth(), 600);
    EXPECT_EQ(meta->getZoomingMode(), MetaInfoChunk::kZoomingModeSmooth);
    EXPECT_FALSE(meta->getArtUuid().empty());
    const AddCanvasChunk canvas(100.0, 600, 800, U"ID", ArtType::Illustration);
    EXPECT_EQ(readAll(zefPath()), serialized(canvas) + serialized(*meta));
    EXPECT_TRUE(file->isPrefixZef());
}

TEST_F(PaintVectorFileTest, CanvasWithoutArtInformationIsRefused) {
    auto file = std::make_unique<PaintVectorFile>(tool.get(), brelo::String::fromUtf8Text(zefPath()), nullptr);
    try {
        file->createCanvas(1.0, 1400, 10, 10, U"ID", U"a", U"b", 1, 1, ArtType::Illustration, nullptr, nullptr);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
        EXPECT_EQ(e.getMessage().toUtf8(), "ArtInformation is not set.");
    }
}

// The order of a drawing file through a whole edit session, byte for byte: the session's
// records, then the vector information and images of the layers, the canvas image and the
// meta information.
TEST_F(PaintVectorFileTest, EditSessionWritesTheFixedChunkOrder) {
    auto file = newCanvas(100, 200);
    const std::string canvas = readAll(zefPath()).substr(0, serialized(AddCanvasChunk(100.0, 100, 200, U"ID", ArtType::Illustration)).size());
    MetaInfoChunk::NodeList nodes;
    nodes.push_back(layerRecord(-1, 0, true));
    nodes.push_back(layerRecord(3, LayerSubChunk::kFlagShapeLayer));
    nodes.push_back(layerRecord(5));
    nodes.push_back(layerRecord(7, 0, true));
    file->getMetaInfoChunk()->setNodeList(std::move(nodes));

    StartEditChunk start;
    start.setOperationTime(200.0);
    start.DeviceName = U"tablet";
    file->startEdit(&start, false, false);
    EXPECT_TRUE(file->getIsEditing());
    // The meta information went to its side file and the canvas alone stays.
    EXPECT_EQ(readAll(zefPath()), canvas);
    EXPECT_TRUE(std::filesystem::exists(editingDirectory() + "/meta_info.zinfo"));
    EXPECT_FALSE(std::filesystem::exists(editingDirectory() + "/meta_info.kwinfo"));
    file->addChunk(&start, true);
    EXPECT_EQ(start.FormatVersion, 1400);

    test::RecordingEndEditHandler handler;
    file->finishEditWithHandler(&handler, 260.0);
    EXPECT_FALSE(file->getIsEditing());
    EndEditChunk end;
    end.setOperationTime(260.0);
    end.TotalTime = 60.0;
    const std::vector<std::string> events = {"vectors", "layer 3", "layer 5", "complete"};
    EXPECT_EQ(handler.events, events);
    ASSERT_EQ(handler.written.size(), 4U);
    EXPECT_EQ(file->getMetaInfoChunk()->Time, 60);
    const std::string expected = canvas + serialized(start) + serialized(end) + handler.written[0] + handler.written[1] +
                                 handler.written[2] + handler.written[3] + serialized(*file->getMetaInfoChunk());
    EXPECT_EQ(readAll(zefPath()), expected);

    // Reopened, the file is whole and its tail complete.
    file.reset();
    auto again = openFile();
    EXPECT_EQ(again->getStateCode(), 0);
    EXPECT_FALSE(again->isLastChunkDamagedFlag());
    EXPECT_TRUE(again->isTrailingChunksComplete());
    EXPECT_EQ(readAll(zefPath()), expected);
}

TEST_F(PaintVectorFileTest, StartEditTwiceAndClosingMidSession) {
    auto file = newCanvas(100, 100);
    StartEditChunk start;
    start.setOperationTime(150.0);
    file->startEdit(&start, true, false);
    file->addChunk(&start, true);
    const std::string during = readAll(zefPath());
    file->startEdit(&start, true, false);
    EXPECT_EQ(readAll(zefPath()), during);
    file->close();
    // Closing ends the session and puts the meta information back at the end.
    auto again = openFile();
    EXPECT_EQ(again->getStateCode(), 0);
    ASSERT_NE(again->getMetaInfoChunk(), nullptr);
    std::unique_ptr<Chunk> first = again->findChunkFromTop(EndEditChunk::kChunkId, ChunkReadStopPositionType::StopAtEnd);
    ASSERT_NE(first, nullptr);
}

TEST_F(PaintVectorFileTest, KeptTrailingChunksAreWrittenBackInTheirOrder) {
    auto file = newCanvas(100, 100);
    file->startEdit(nullptr, false, false);
    test::RecordingEndEditHandler handler;
    MetaInfoChunk::NodeList nodes;
    nodes.push_back(layerRecord(-1, 0, true));
    nodes.push_back(layerRecord(1));
    file->getMetaInfoChunk()->setNodeList(std::move(nodes));
    file->finishEditWithHandler(&handler, 300.0);
    const std::string before = readAll(zefPath());

    file->startEdit(nullptr, true, false);
    file->finishEdit(300.0);
    EXPECT_EQ(readAll(zefPath()).size(), before.size() + serialized(EndEditChunk()).size());
    EXPECT_TRUE(file->isTrailingChunksComplete());
}

TEST_F(PaintVectorFileTest, FailingHandlerKeepsWhatWasWrittenAndNamesTheRecord) {
    auto file = newCanvas(100, 100);
    MetaInfoChunk::NodeList nodes;
    nodes.push_back(layerRecord(-1, 0, true));
    nodes.push_back(layerRecord(1));
    file->getMetaInfoChunk()->setNodeList(std::move(nodes));
    test::RecordingEndEditHandler handler;
    handler.wrongLayerType = true;
    try {
        file->replaceTrailingChunksWithHandler(&handler, 5.0);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x2001001200000000ULL);
        EXPECT_EQ(e.getMessage().toUtf8(), "The final image of the layer is invalid.");
    }
    try {
        file->addTrailingChunksFromHandler(nullptr, 5.0);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8(), "Handler is not designated.");
    }
}

TEST_F(PaintVectorFileTest, SavingMetaInformationReplacesTheLastChunk) {
    auto file = newCanvas(100, 100);
    const std::string canvasAndMeta = readAll(zefPath());
    EndEditChunk end;
    file->addChunk(&end, true);
    file->getMetaInfoChunk()->ArtDescription = U"changed";
    file->saveMetaInfo(nullptr);
    EXPECT_EQ(readAll(zefPath()), canvasAndMeta + serialized(*file->getMetaInfoChunk()));
}

TEST_F(PaintVectorFileTest, EditingWithoutStoreOrFolderIsRefused) {
    auto bare = std::make_unique<PaintVectorFile>(nullptr, brelo::String::fromUtf8Text(zefPath()), nullptr);
    try {
        bare->startEdit(nullptr, false, false);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000200000000ULL);
        EXPECT_EQ(e.getMessage().toUtf8(), "An art tool class is not set.");
    }
    bare.reset();
    auto noFolder = std::make_unique<PaintVectorFile>(tool.get(), brelo::String::fromUtf8Text(zefPath()), nullptr);
    try {
        noFolder->startEdit(nullptr, false, false);
        FAIL() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8(), "The art list directory is not set.");
    }
}

}  // namespace
}  // namespace veskpaint
