#include <gtest/gtest.h>

#include "ChunkTestSupport.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/ClipboardLayerDataChunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::ProbeChunk;
using test::toHex;

constexpr int32_t kTestShapeId = 0x04000101;

// Stands in for the shape records' factory: it makes probe records under one shape id.
class TestShapeFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override {
        return chunkId == kTestShapeId ? std::make_unique<ProbeChunk>(kTestShapeId) : nullptr;
    }
};

class ShapeListTest : public ::testing::Test {
protected:
    void SetUp() override { ShapeFactoryRegistry::setShapeSubChunkFactory(std::make_shared<TestShapeFactory>()); }
    void TearDown() override { ShapeFactoryRegistry::setShapeSubChunkFactory(nullptr); }

    static std::unique_ptr<Chunk> shape(int32_t id, int32_t number) {
        auto probe = std::make_unique<ProbeChunk>(id);
        probe->number = number;
        return probe;
    }
};

TEST_F(ShapeListTest, FolderNodeRoundTripAndDefaults) {
    FolderNodeSubChunk node;
    auto folder = std::make_unique<LayerSubChunk>();
    folder->setKind(LayerKind::Folder);
    folder->LayerID = 9;
    node.setLayerInfo(std::move(folder));
    std::vector<std::unique_ptr<Chunk>> shapes;
    shapes.push_back(shape(kTestShapeId, 1));
    shapes.push_back(shape(0x04000199, 2));
    shapes.push_back(shape(kTestShapeId, 3));
    node.setShapes(std::move(shapes));
    node.setLayerNumber(4);

    auto readBack = test::readRecord<FolderNodeSubChunk>(test::serialized(node));
    ASSERT_NE(readBack->getLayerInfo(), nullptr);
    EXPECT_TRUE(readBack->getLayerInfo()->getIsFolder());
    EXPECT_EQ(readBack->getLayerInfo()->LayerID, 9);
    ASSERT_EQ(readBack->getShapes().size(), 2u);
    EXPECT_EQ(static_cast<ProbeChunk&>(*readBack->getShapes()[1]).number, 3);
    EXPECT_EQ(readBack->getLayerNumber(), 4);
    ASSERT_NE(readBack->getLayerImage(), nullptr);
    EXPECT_EQ(node.toShortString().find(U"LayerImage:NoImages") != brelo::String::npos, true);
    EXPECT_EQ(readBack->toShortString().find(U"NoImages"), brelo::String::npos);

    auto versionOnly = test::readRecord<FolderNodeSubChunk>(fromHex("01000c01 00000004 00000003 fffffff4"));
    EXPECT_EQ(versionOnly->Version, 3);
    EXPECT_EQ(versionOnly->getLayerInfo()->getChunkId(), LayerSubChunk::kChunkId);
    EXPECT_TRUE(versionOnly->getShapes().empty());
    EXPECT_NE(versionOnly->getLayerImage(), nullptr);

    FolderNodeSubChunk copy(*readBack);
    copy.getLayerInfo()->LayerID = 1;
    static_cast<ProbeChunk&>(*copy.getShapes()[0]).number = 77;
    copy.getLayerImage()->LayerID = 5;
    EXPECT_EQ(readBack->getLayerInfo()->LayerID, 9);
    EXPECT_EQ(static_cast<ProbeChunk&>(*readBack->getShapes()[0]).number, 1);
    EXPECT_EQ(readBack->getLayerImage()->LayerID, -1);
}

TEST_F(ShapeListTest, ClipboardRecordRoundTrip) {
    ClipboardLayerDataChunk record;
    record.ApplicationId = U"app";
    record.FolderNodes.push_back(std::make_unique<FolderNodeSubChunk>());
    record.FolderNodes[0]->setLayerInfo(std::make_unique<LayerSubChunk>());
    record.FolderNodes[0]->setLayerNumber(2);
    record.Shapes.push_back(shape(kTestShapeId, 6));
    record.IsApplyPosition = true;
    record.ImageCoordinate = brelo::Vector(1.5f, 2.0f);
    record.LayerSize = brelo::Vector(10.0f, 20.0f);
    record.DataType = ClipboardLayerDataChunk::kDataTypeCut;
    record.LayerType = ClipboardLayerDataChunk::kLayerTypeFolder;
    record.FileId = 0x0123456789ABCDEFLL;
    const std::vector<uint8_t> bytes = test::serialized(record);
    auto readBack = test::readRecord<ClipboardLayerDataChunk>(bytes);
    // The node read back holds a default image where none was stored; from then on the
    // bytes stay the same.
    const std::vector<uint8_t> again = test::serialized(*readBack);
    EXPECT_EQ(again.size(), bytes.size() + ImageChunk::getChunkSize(0));
    EXPECT_EQ(toHex(test::serialized(*test::readRecord<ClipboardLayerDataChunk>(again))), toHex(again));
    EXPECT_EQ(readBack->FileId, 0x0123456789ABCDEFLL);
    ASSERT_EQ(readBack->FolderNodes.size(), 1u);
    EXPECT_EQ(readBack->FolderNodes[0]->getLayerNumber(), 2);
    ASSERT_EQ(readBack->Shapes.size(), 1u);
    EXPECT_NE(readBack->toShortString().find(U" DataType:Cut LayerSize:Folder  FileId:81985529216486895"),
              brelo::String::npos);

    // Version and application id only.
    auto old = test::readRecord<ClipboardLayerDataChunk>(fromHex("01000d00 00000009 00000001 0003 617070 fffffff5"));
    EXPECT_EQ(old->ApplicationId, brelo::String(U"app"));
    EXPECT_FALSE(old->IsApplyPosition);
    EXPECT_EQ(old->DataType, 2);
    EXPECT_EQ(old->LayerType, 4);
    EXPECT_EQ(old->FileId, 0);
    EXPECT_NE(old->toString().find(U"  DataType:Unknown\n  LayerSize:Unknown\n"), brelo::String::npos);
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

// Whatever another application leaves under the private format is read only as far as it
// is a whole layer record; the clipboard's memory may run past the record.
TEST(ClipboardPasteTest, OnlyAWholeLayerRecordIsTaken) {
    ClipboardLayerDataChunk record;
    record.ApplicationId = U"app";
    record.FileId = 77;
    std::vector<uint8_t> bytes = test::serialized(record);
    const size_t recordSize = bytes.size();
    bytes.resize(recordSize + 64, 0);  // the memory object is longer than what was written
    std::unique_ptr<ClipboardLayerDataChunk> pasted =
        ClipboardLayerDataChunk::fromClipboardData(bytes.data(), bytes.size());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->FileId, 77);
    EXPECT_EQ(pasted->ApplicationId, brelo::String(U"app"));

    // Another record first, too few bytes, or no bytes: not a layer.
    std::vector<uint8_t> foreign = bytes;
    foreign[3] ^= 0x01;
    EXPECT_EQ(ClipboardLayerDataChunk::fromClipboardData(foreign.data(), foreign.size()), nullptr);
    EXPECT_EQ(ClipboardLayerDataChunk::fromClipboardData(bytes.data(), 7), nullptr);
    EXPECT_EQ(ClipboardLayerDataChunk::fromClipboardData(nullptr, 0), nullptr);

    // A record cut anywhere, or one whose length claims more than there is, is refused with
    // the reader's exception, never read past the bytes given.
    for (size_t cut : {size_t{8}, size_t{12}, recordSize / 2, recordSize - 1}) {
        EXPECT_THROW(ClipboardLayerDataChunk::fromClipboardData(bytes.data(), cut), brelo::Exception) << cut;
    }
    std::vector<uint8_t> lying(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(recordSize));
    lying[4] = 0x7F;
    EXPECT_THROW(ClipboardLayerDataChunk::fromClipboardData(lying.data(), lying.size()), brelo::Exception);
}

}  // namespace
}  // namespace veskpaint
