#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/ShapeFactoryRegistry.h"
#include "veskpaint/chunk/ShapeIdentity.h"
#include "veskpaint/chunk/UndoShapeSubChunk.h"
#include "veskpaint/chunk/VectorInfoChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

constexpr int32_t kTextShapeId = 0x04000e01;
constexpr int32_t kBrushShapeId = 0x04000e03;
constexpr int32_t kLegacyTextShapeId = 0x40000e01;

// A shape record as the edit-operation records would define one: a type and an id.
class TestShape : public Chunk, public ShapeIdentity {
public:
    explicit TestShape(int32_t chunkId) : Chunk(chunkId) {}
    std::unique_ptr<Chunk> clone() const override { return std::make_unique<TestShape>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override { out.writeInt(shapeId); }
    void readClassSpecifics(ChunkInputStream& in) override { shapeId = in.readInt(); }
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override { return U"Shape " + brelo::String::fromInt(shapeId); }
    brelo::String toShortString() const override { return toString(); }
    int32_t getShapeType() const override { return getChunkId() == kBrushShapeId ? 2 : 0; }
    int32_t getShapeID() const override { return shapeId; }

    int32_t shapeId = 0;
};

class TestShapeRecordFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override {
        switch (chunkId) {
            case kTextShapeId:
            case kLegacyTextShapeId: return std::make_unique<TestShape>(kTextShapeId);
            case kBrushShapeId:
            case UndoShapeSubChunk::kShapeStateChunkId: return std::make_unique<TestShape>(chunkId);
            default: return nullptr;
        }
    }
};

class ShapeRecordTest : public ::testing::Test {
protected:
    void SetUp() override { ShapeFactoryRegistry::setShapeSubChunkFactory(std::make_shared<TestShapeRecordFactory>()); }
    void TearDown() override { ShapeFactoryRegistry::setShapeSubChunkFactory(nullptr); }

    static std::unique_ptr<Chunk> shape(int32_t chunkId, int32_t shapeId) {
        auto made = std::make_unique<TestShape>(chunkId);
        made->shapeId = shapeId;
        return made;
    }
    static std::vector<int32_t> idsOf(const std::vector<std::unique_ptr<Chunk>>& shapes) {
        std::vector<int32_t> ids;
        for (const auto& s : shapes) {
            ids.push_back(static_cast<TestShape&>(*s).shapeId);
        }
        return ids;
    }
};

TEST_F(ShapeRecordTest, VectorInfoGoldenBytesAndShapeLists) {
    VectorInfoChunk empty;
    empty.OpeningRotation = 3;
    empty.Direction = 1;
    const std::string golden = "01000900 00000017 0000000000000000 00000000 03 ff 01 00000000 00000000 ffffffe1";
    EXPECT_EQ(toHex(test::serialized(empty)), toHex(fromHex(golden)));
    auto readBack = test::readRecord<VectorInfoChunk>(fromHex(golden));
    EXPECT_EQ(readBack->OpeningRotation, 3);
    EXPECT_EQ(readBack->DeviceDirection, -1);
    EXPECT_TRUE(readBack->isStateChunk());

    // Text (under its older id), an unknown shape, then a brush shape.
    auto stored = test::readRecord<VectorInfoChunk>(fromHex(
        "01000900 00000047 3ff0000000000000 00000002 00 00 00 00000003 "
        "40000e01 00000004 0000000a fffffff4 04000e09 00000004 0000000b fffffff4 04000e03 00000004 0000000c fffffff4 "
        "0000000c ffffffb9"));
    EXPECT_EQ(idsOf(stored->Shapes), (std::vector<int32_t>{10, 12}));
    EXPECT_EQ(stored->Shapes[0]->getChunkId(), kTextShapeId);
    EXPECT_EQ(stored->LastShapeID, 12);
    EXPECT_TRUE(stored->hasTextShape());

    VectorInfoChunk four;
    for (int32_t id = 1; id <= 4; ++id) {
        four.Shapes.push_back(shape(kBrushShapeId, id));
    }
    EXPECT_FALSE(four.hasTextShape());
    four.removeShapes({});
    EXPECT_EQ(four.Shapes.size(), 4u);
    std::vector<std::unique_ptr<Chunk>> target;
    target.push_back(shape(kBrushShapeId, 8));
    target.push_back(shape(kBrushShapeId, 9));
    four.copyShapesTo(&target);
    EXPECT_EQ(target.size(), 6u);
    auto copy = four.clone();
    four.removeShapes({1, 3});
    EXPECT_EQ(idsOf(four.Shapes), (std::vector<int32_t>{2, 4}));
    EXPECT_EQ(idsOf(static_cast<VectorInfoChunk&>(*copy).Shapes), (std::vector<int32_t>{1, 2, 3, 4}));

    try {
        test::readRecord<VectorInfoChunk>(fromHex("01000900 00000013 0000000000000000 00000000 03 ff 01 00000000 ffffffe3"));
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readInt()"));
    }
}

TEST_F(ShapeRecordTest, UndoShapes) {
    UndoShapeSubChunk empty;
    EXPECT_EQ(toHex(test::serialized(empty)),
              toHex(fromHex("04000f03 00000010 00000000 00000000 00000000 00000000 ffffffe8")));
    auto twoCounts = test::readRecord<UndoShapeSubChunk>(fromHex("04000f03 00000008 00000000 00000000 fffffff0"));
    EXPECT_TRUE(twoCounts->shapeStates.empty());

    auto states = test::readRecord<UndoShapeSubChunk>(
        fromHex("04000f03 00000030 00000000 00000000 00000002 04000e03 00000004 00000001 fffffff4 04000f02 00000004 "
                "00000002 fffffff4 00000000 ffffffc8"));
    EXPECT_EQ(idsOf(states->shapeStates), (std::vector<int32_t>{2}));

    UndoShapeSubChunk full;
    full.shapes.push_back(shape(kBrushShapeId, 1));
    full.shapes.push_back(shape(kTextShapeId, 2));
    full.shapeStates.push_back(shape(UndoShapeSubChunk::kShapeStateChunkId, 3));
    auto copy = full.clone();
    auto& copied = static_cast<UndoShapeSubChunk&>(*copy);
    EXPECT_NE(copied.shapes[0].get(), full.shapes[0].get());
    EXPECT_EQ(toHex(test::serialized(copied)), toHex(test::serialized(full)));
    full.copyFormerShapesTo(nullptr);
    EXPECT_EQ(full.toShortString(),
              brelo::String(U"UndoShapeSubChunk(0x04000f03)\n Shapes.size:2 FormerShapes.size:0 ShapeStates.size:1 "
                            U"FormerShapeStates.size:0"));
}

}  // namespace
}  // namespace veskpaint
