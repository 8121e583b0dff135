#include <gtest/gtest.h>

#include <cmath>

#include "ChunkTestSupport.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

TEST(LayerSubChunkTest, GoldenBytesAndOlderBodies) {
    LayerSubChunk layer;
    layer.LayerID = 3;
    layer.Flag = 0x0b;
    layer.Alpha = 0.5f;
    layer.Operator = 2;
    layer.Integer0 = 7;
    layer.SourceLayerID = -4;
    layer.LayerName = U"Ink";
    layer.Flag2 = 0x1002;
    layer.ParentId = -5;
    layer.FrameDuration = 4;
    const std::string golden =
        "03000402 00000032 00000003 0b 3f000000 00000002 00000007 fffffffc 0003 496e6b ffffffff 00001002 fffffffb "
        "00000000 80000000 00000004 ffffffc6";
    EXPECT_EQ(toHex(test::serialized(layer)), toHex(fromHex(golden)));
    auto readBack = test::readRecord<LayerSubChunk>(fromHex(golden));
    EXPECT_TRUE(readBack->isEqual(layer, false, false));
    EXPECT_EQ(readBack->getAdjustmentLayerSubChunk(), nullptr);

    struct Case {
        const char* bytes;
        int32_t parent;
    };
    // Bodies that end right after Integer0, for a layer and for a special layer.
    const Case cases[] = {
        {"03000402 00000011 00000003 01 3f800000 00000000 00000007 ffffffe7", -5},
        {"03000402 00000011 fffffffe 01 3f800000 00000000 00000007 ffffffe7", LayerSubChunk::kNoLayer},
    };
    for (const Case& c : cases) {
        auto old = test::readRecord<LayerSubChunk>(fromHex(c.bytes));
        EXPECT_EQ(old->SourceLayerID, LayerSubChunk::kNoLayer);
        EXPECT_EQ(old->LayerName, brelo::String());
        EXPECT_EQ(old->Integer1, -1);
        EXPECT_EQ(old->Flag2, 0);
        EXPECT_EQ(old->ParentId, c.parent);
        EXPECT_EQ(old->FrameCurrentLayerId, LayerSubChunk::kNoLayer);
        EXPECT_EQ(old->FrameDuration, -1);
    }

    // A folder read under its own id comes back as a folder, and so do its copies.
    ChunkReader reader(fromHex("01000600 00000020 00000001" + std::string(cases[0].bytes).replace(0, 8, "03000403") +
                               "ffffffd8"));
    reader.in.startChunk();
    auto list = reader.in.readSubChunks<LayerSubChunk>({LayerSubChunk::kFolderChunkId});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0]->getIsFolder());
    EXPECT_TRUE(static_cast<LayerSubChunk&>(*list[0]->clone()).getIsFolder());
    EXPECT_EQ(toHex(test::serialized(*list[0])).substr(0, 11), "03 00 04 03");
}

TEST(LayerSubChunkTest, KindOperations) {
    LayerSubChunk layer;
    layer.Flag = LayerSubChunk::kFlagVisible | LayerSubChunk::kFlagClipping | LayerSubChunk::kFlagPlacedBlack;
    layer.setAdjustmentLayerSubChunk(nullptr);
    ASSERT_NE(layer.getAdjustmentLayerSubChunk(), nullptr);
    AdjustmentLayerSubChunk* owned = layer.getAdjustmentLayerSubChunk();
    layer.setKind(LayerKind::Adjustment);
    EXPECT_EQ(layer.getAdjustmentLayerSubChunk(), owned);
    EXPECT_EQ(layer.getKind(), LayerKind::Adjustment);

    layer.setKind(LayerKind::Text);
    EXPECT_EQ(layer.getAdjustmentLayerSubChunk(), nullptr);
    EXPECT_EQ(layer.Flag2 & LayerSubChunk::kFlag2AdjustmentLayer, 0);
    EXPECT_EQ(layer.Flag, LayerSubChunk::kFlagVisible | LayerSubChunk::kFlagClipping | LayerSubChunk::kFlagPlacedBlack |
                              LayerSubChunk::kFlagTextLayer);
    layer.setKind(LayerKind::Folder);
    EXPECT_EQ(layer.getChunkId(), LayerSubChunk::kFolderChunkId);
    EXPECT_EQ(layer.Flag & LayerSubChunk::kFlagTextLayer, 0);
    layer.setKind(LayerKind::Normal);
    EXPECT_EQ(layer.getChunkId(), LayerSubChunk::kChunkId);

    LayerSubChunk shape;
    shape.setKindShape();
    shape.markAsFolder();
    EXPECT_TRUE(shape.getIsFolder());
    EXPECT_NE(shape.Flag & LayerSubChunk::kFlagShapeLayer, 0);
    EXPECT_EQ(shape.getKind(), LayerKind::Folder);

    LayerSubChunk frame;
    frame.setKindAnimationFrame();
    LayerSubChunk copied;
    copied.copyKindFrom(frame);
    EXPECT_EQ(copied.getKind(), LayerKind::AnimationFrame);
    copied.FrameDuration = 3;
    copied.Flag2 |= LayerSubChunk::kFlag2Bit7;
    copied.resetKind();
    EXPECT_EQ(copied.getKind(), LayerKind::Normal);
    EXPECT_EQ(copied.FrameDuration, -1);
    EXPECT_EQ(copied.Flag2, 0);
}

TEST(LayerSubChunkTest, PackedFields) {
    LayerSubChunk layer;
    layer.setApparentArtDirection(-1);
    EXPECT_EQ(layer.getApparentArtDirection(), 3);
    layer.setApparentArtDirection(6);
    EXPECT_EQ(layer.getApparentArtDirection(), 2);
    layer.setInteger1High(2.0f);
    layer.setInteger1Low(1.5f);
    EXPECT_EQ(layer.Integer1 & 0xFFFF, 1500);
    layer.setInteger1Low(70.0f);
    EXPECT_EQ(layer.Integer1 & 0xFFFF, 4464);
    EXPECT_FLOAT_EQ(layer.getInteger1Low(), 4.464f);
    EXPECT_FLOAT_EQ(layer.getInteger1High(), 2.0f);

    LayerSubChunk other(layer);
    other.setAdjustmentLayerSubChunk(nullptr);
    other.Flag2 = layer.Flag2;
    EXPECT_TRUE(layer.isEqual(other, false, false));
    other.Flag2 |= LayerSubChunk::kFlag2Bit7;
    EXPECT_FALSE(layer.isEqual(other, false, false));
    EXPECT_TRUE(layer.isEqual(other, true, false));
    LayerSubChunk nan;
    nan.Alpha = std::nanf("");
    EXPECT_FALSE(nan.isEqual(nan, true, true));
}

TEST(LayerOperatorTest, NamesAndMappings) {
    struct Case {
        LayerOperator op;
        const char32_t* name;
        int32_t compose;
        int32_t brushExact;
        int32_t brush;
        int32_t image;
    };
    const Case cases[] = {
        {0, U"Normal", 0, 0, 0, 0},       {6, U"Eraser", 35, 0, 0, 0},       {9, U"Screen", 4, 4, 1, 4},
        {11, U"Unknown", 36, 0, 0, 0},    {13, U"Darken", 6, 6, 3, 6},       {29, U"Divide", 25, 3, 3, 25},
        {35, U"BehindPattern", 0, 36, 36, 0}, {37, U"Luminosity", 33, 0, 0, 33}, {43, U"HardMix", 21, 0, 0, 21},
        {44, U"Unknown", 0, 0, 0, 0},     {0x0104, U"PatternDot4", 0, 0, 0, 0}, {0x0A10, U"PatternNoise16", 0, 0, 0, 0},
        {0x0B04, U"Unknown Pattern", 0, 0, 0, 0}, {45, U"Unknown Pattern", 0, 0, 0, 0}, {-3, U"Unknown", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        EXPECT_EQ(LayerSubChunk::getOperatorName(c.op), brelo::String(c.name));
        EXPECT_EQ(LayerSubChunk::toComposeBlendType(c.op), c.compose);
        EXPECT_EQ(LayerSubChunk::toBrushComposeBlendType(true, c.op), c.brushExact);
        EXPECT_EQ(LayerSubChunk::toBrushComposeBlendType(false, c.op), c.brush);
        EXPECT_EQ(LayerSubChunk::toImageBlendType(c.op), c.image);
    }
    EXPECT_EQ(LayerSubChunk::getOperatorDisplayName(12), brelo::String(U"Blend(12)"));
    EXPECT_EQ(LayerSubChunk::getOperatorDisplayName(-3), brelo::String(U"Blend(-3)"));
    EXPECT_EQ(LayerSubChunk::getOperatorDisplayName(0x0B04), brelo::String(U"Error Pattern"));
    EXPECT_FALSE(LayerSubChunk::getOperatorDisplayName(0x0A10).ends_with(U" L16"));
    EXPECT_TRUE(LayerSubChunk::getOperatorDisplayName(0x0106).ends_with(U" L6"));
    EXPECT_FALSE(LayerSubChunk::isPatternOperator(44));
    EXPECT_TRUE(LayerSubChunk::isPatternOperator(45));
    int32_t scale = -1;
    int32_t pattern = -1;
    LayerSubChunk::getPatternParameters(0x030C, scale, pattern);
    EXPECT_EQ(scale, 3);
    EXPECT_EQ(pattern, 2);
    LayerSubChunk::getPatternParameters(0x0405, scale, pattern);
    EXPECT_EQ(scale, 3);
    EXPECT_EQ(pattern, 3);
}

TEST(AdjustmentLayerSubChunkTest, BodyWithoutAnEffectRecordClass) {
    auto empty = test::readRecord<AdjustmentLayerSubChunk>(fromHex("03001212 00000000 fffffff8"));
    EXPECT_EQ(empty->getVersion(), 1);
    EXPECT_EQ(empty->getApparentArtDirection(), 0);
    // Two stored effects: both are passed over without the effect class installed.
    auto stored = test::readRecord<AdjustmentLayerSubChunk>(
        fromHex("03001212 00000024 00000007 00000002 02000900 00000000 fffffff8 02000900 00000000 fffffff8 00000002 "
                "ffffffd4"));
    EXPECT_EQ(stored->getVersion(), 7);
    EXPECT_EQ(stored->getApparentArtDirection(), 2);
    EXPECT_EQ(static_cast<AdjustmentLayerSubChunk&>(*stored->clone()).getVersion(), 1);
    EXPECT_EQ(toHex(test::serialized(*stored)),
              toHex(fromHex("03001212 0000000c 00000007 00000000 00000002 ffffffec")));
}

}  // namespace
}  // namespace veskpaint
