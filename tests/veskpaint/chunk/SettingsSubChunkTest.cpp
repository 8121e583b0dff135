#include <gtest/gtest.h>

#include <cstring>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/AnimationSettingsSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

TEST(AnimationSettingsSubChunkTest, GoldenBytesAndSetters) {
    AnimationSettingsSubChunk settings;
    const std::string golden =
        "01000604 00000028 00000001 0000000c 00000000 00000001 00000001 00000032 00000032 ff0000ff 00ff00ff 80000000 "
        "ffffffd0";
    EXPECT_EQ(toHex(test::serialized(settings)), toHex(fromHex(golden)));
    settings.fps = 24;
    settings.setOnionSkinColorPast(brelo::Color(0, 0, 255, 255));
    settings.setOnionSkinColorFuture(brelo::Color(0, 0, 255, 128));
    EXPECT_EQ(settings.onionSkinColorPast, brelo::Color(0, 0, 255, 255));
    EXPECT_EQ(settings.onionSkinColorFuture, AnimationSettingsSubChunk::kDefaultColorFuture);
    auto readBack = test::readRecord<AnimationSettingsSubChunk>(test::serialized(settings));
    EXPECT_EQ(readBack->fps, 24);
    EXPECT_EQ(readBack->onionSkinColorPast, brelo::Color(0, 0, 255, 255));

    const brelo::String dump = AnimationSettingsSubChunk().toShortString();
    EXPECT_NE(dump.find(U"onionSkinDisplayMode:1  onionSkinCount:"), brelo::String::npos);
    EXPECT_TRUE(dump.ends_with(U" currentFrameId:-2147483648,"));
    EXPECT_NE(dump.find(U"0xff0000ff (255, 0, 0, 255)"), brelo::String::npos);
    EXPECT_THROW(test::readRecord<AnimationSettingsSubChunk>(fromHex("01000604 00000004 00000001 fffffff4")),
                 brelo::Exception);
}

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(MangaManuscriptTest, UnitsAndGeometry) {
    MangaManuscriptShapeSubChunk shape;
    EXPECT_NEAR(shape.setFinalWidth(210.0f, UnitType::Millimeter), 8.2677f, 1e-4);
    EXPECT_FLOAT_EQ(shape.getFinalWidth(UnitType::Inch), 210.0f / 25.4f);
    EXPECT_FLOAT_EQ(shape.setFinalWidth(10.0f, UnitType::Inch), 254.0f);
    try {
        shape.getBleedWidth(static_cast<UnitType>(2));
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Invalid unit type."));
    }

    MangaManuscriptShapeSubChunk page;
    page.FinalWidth = {182.0f, 7.165f};
    page.FinalHeight = {257.0f, 10.118f};
    page.InnerFrameOffsetX = {3.0f, 0.118f};
    page.InnerFrameOffsetY = {-2.0f, -0.079f};
    const MangaManuscriptShapeSubChunk original(page);
    for (int32_t turns : {1, 5}) {
        MangaManuscriptShapeSubChunk turned(original);
        turned.rotateByQuarterTurns(turns);
        EXPECT_EQ(turned.FinalWidth.millimeters, 257.0f);
        EXPECT_EQ(turned.FinalHeight.inches, 7.165f);
        EXPECT_EQ(turned.InnerFrameOffsetX.millimeters, 2.0f);
        EXPECT_EQ(turned.InnerFrameOffsetX.inches, 0.079f);
        EXPECT_EQ(turned.InnerFrameOffsetY.millimeters, 3.0f);
    }
    MangaManuscriptShapeSubChunk half(original);
    half.rotateByQuarterTurns(2);
    EXPECT_EQ(half.FinalWidth.millimeters, 182.0f);
    EXPECT_EQ(half.InnerFrameOffsetX.millimeters, -3.0f);
    EXPECT_EQ(half.InnerFrameOffsetY.inches, 0.079f);
    MangaManuscriptShapeSubChunk back(original);
    back.rotateByQuarterTurns(1);
    back.rotateByQuarterTurns(3);
    EXPECT_EQ(toHex(test::serialized(back)), toHex(test::serialized(original)));

    MangaManuscriptSettingsSubChunk settings(3, std::make_unique<MangaManuscriptShapeSubChunk>(original));
    settings.flipHorizontally();
    settings.flipHorizontally();
    EXPECT_TRUE(sameBits(settings.getMangaManuscriptShape().InnerFrameOffsetX.millimeters, 3.0f));
    MangaManuscriptShapeSubChunk zero;
    zero.flipInnerFrameOffsetX();
    EXPECT_TRUE(std::signbit(zero.InnerFrameOffsetX.millimeters));
}

TEST(MangaManuscriptTest, TolerantBodies) {
    auto shortShape = test::readRecord<MangaManuscriptShapeSubChunk>(fromHex("01000603 00000002 0002 fffffff6"));
    EXPECT_EQ(shortShape->Version, 2);
    EXPECT_EQ(shortShape->FinalWidth.millimeters, 0.0f);
    EXPECT_EQ(test::readRecord<MangaManuscriptShapeSubChunk>(fromHex("01000603 00000000 fffffff8"))->Version, 1);

    MangaManuscriptShapeSubChunk shape;
    EXPECT_EQ(test::serialized(shape).size(), 12u + 58u);

    auto settings = test::readRecord<MangaManuscriptSettingsSubChunk>(
        fromHex("01000602 0000000e 0001 00000003 00000000 00000000 ffffffea"));
    EXPECT_EQ(settings->IsShowMangaManuscript, 3);
    EXPECT_EQ(settings->getMangaManuscriptShape().Version, 1);
    const brelo::String dump = settings->toString();
    EXPECT_NE(dump.find(U" Is Show Manga Manuscript:true\n"), brelo::String::npos);
    EXPECT_NE(dump.find(U" Initial Manga Manuscript Shape:MangaManuscriptShape Sub Chunk(0x01000603)"),
              brelo::String::npos);

    MangaManuscriptSettingsSubChunk written(3, std::make_unique<MangaManuscriptShapeSubChunk>(
                                                   brelo::Vector(182.0f, 257.0f), 3.0f, brelo::Vector(150.0f, 220.0f),
                                                   brelo::Vector(1.0f, -1.0f), UnitType::Millimeter));
    auto readBack = test::readRecord<MangaManuscriptSettingsSubChunk>(test::serialized(written));
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(test::serialized(written)));
    EXPECT_EQ(readBack->getInitialMangaManuscriptShape().InnerFrameHeight.millimeters, 220.0f);
    try {
        test::readRecord<MangaManuscriptSettingsSubChunk>(fromHex("01000602 00000002 0001 fffffff6"));
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readInt()"));
    }
}

}  // namespace
}  // namespace veskpaint

#include "veskpaint/chunk/BrushPaletteStateSubChunk.h"

namespace veskpaint {
namespace {

TEST(BrushPaletteStateSubChunkTest, FourteenByteBody) {
    BrushPaletteStateSubChunk state;
    EXPECT_EQ(test::toHex(test::serialized(state)),
              test::toHex(test::fromHex("01000601 0000000e 0000 00000000 00000000 00000000 ffffffea")));
    state.ToolType = 4;
    state.Row = -2;
    state.Column = 3;
    state.ViewY = 1.5f;
    auto readBack = test::readRecord<BrushPaletteStateSubChunk>(test::serialized(state));
    EXPECT_EQ(readBack->ToolType, 4);
    EXPECT_EQ(readBack->Row, -2);
    EXPECT_EQ(readBack->ViewY, 1.5f);
    EXPECT_EQ(readBack->toShortString(),
              brelo::String(U"BrushPaletteState sub chunk(0x01000601) ToolType: Row:-2 Column:3 ViewY:1.5"));
    EXPECT_THROW(test::readRecord<BrushPaletteStateSubChunk>(test::fromHex("01000601 00000002 0001 fffffff6")),
                 brelo::Exception);
}

}  // namespace
}  // namespace veskpaint
