#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "veskpaint/brush/DefaultBrushRows.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;

Sub convert(const DefaultBrushEntry& entry, int16_t kind, bool inPixels) {
    Sub parameter;
    entry.toBrushParameter(kind, inPixels, parameter);
    return parameter;
}

bool hasFlag(const Sub& parameter, uint32_t bit) { return (parameter.Flag & bit) != 0; }
bool hasFlag2(const Sub& parameter, uint32_t bit) { return (parameter.Flag2 & bit) != 0; }

bool sameMd5(const Binary& field, const uint8_t* md5) {
    return field.length == 16 && field.hasData() && std::memcmp(field.data.get(), md5, 16) == 0;
}

TEST(DefaultBrushEntryTest, BrushOnlyRowConvertsAsABrushForEveryKind) {
    const DefaultBrushEntry& water = getBrushTypeInfo(142);
    ASSERT_FALSE(water.hasKindValues());
    const Sub asBrush = convert(water, kBrushKindBrush, false);
    for (int16_t kind : {kBrushKindEraser, kBrushKindSmudge, kBrushKindBlur}) {
        SCOPED_TRACE(kind);
        const Sub parameter = convert(water, kind, false);
        EXPECT_FLOAT_EQ(parameter.Thickness, 0.05f);
        EXPECT_FLOAT_EQ(parameter.Spacing, 0.22f);
        EXPECT_EQ(parameter.BrushAlgorithm, 1);
        EXPECT_FLOAT_EQ(parameter.ColorMix, 0.5f);
        EXPECT_FLOAT_EQ(parameter.Wetness, 0.5f);
        EXPECT_FLOAT_EQ(parameter.Dragging, 0.5f);
        EXPECT_TRUE(parameter == asBrush);
    }
    // The eraser's own blend-add rule does not apply either: the row's value is kept.
    DefaultBrushEntry adding = water;
    adding.addOpacity = true;
    for (int16_t kind = 0; kind < 4; ++kind) {
        EXPECT_TRUE(hasFlag(convert(adding, kind, false), Sub::kEraserBlendAdd)) << kind;
        EXPECT_TRUE(hasFlag(convert(water, kind, false), Sub::kEraserBlendAdd) == false) << kind;
    }
}

TEST(DefaultBrushEntryTest, KindColumnsOfTheFirstRow) {
    const DefaultBrushEntry& pen = getBrushTypeInfo(0);
    const Sub smudge = convert(pen, kBrushKindSmudge, false);
    EXPECT_FLOAT_EQ(smudge.Thickness, 0.12f);
    EXPECT_FLOAT_EQ(smudge.ThicknessOfStart, 0.7f);
    EXPECT_FLOAT_EQ(smudge.ThicknessOfEnd, 0.7f);
    EXPECT_FLOAT_EQ(smudge.AlphaOfStart, 0.01f);
    EXPECT_FLOAT_EQ(smudge.AlphaOfEnd, 0.01f);
    EXPECT_FLOAT_EQ(smudge.Spacing, 0.22f);
    EXPECT_FLOAT_EQ(smudge.PatternAlpha, 0.5f);
    EXPECT_FLOAT_EQ(smudge.InitialAngle, 0.0f);
    EXPECT_FLOAT_EQ(smudge.MaxThickness, 0.12f);
    const Sub blur = convert(pen, kBrushKindBlur, false);
    EXPECT_FLOAT_EQ(blur.Thickness, 0.12f);
    EXPECT_FLOAT_EQ(blur.ThicknessOfStart, 0.0f);
    EXPECT_FLOAT_EQ(blur.ThicknessOfEnd, 0.0f);
    EXPECT_FLOAT_EQ(blur.AlphaOfStart, 1.0f);
    EXPECT_FLOAT_EQ(blur.PatternAlpha, 1.0f);
    const Sub brush = convert(pen, kBrushKindBrush, false);
    EXPECT_FLOAT_EQ(brush.Thickness, 0.003f);
    EXPECT_TRUE(hasFlag(brush, Sub::kEraserBlendAdd));
    EXPECT_EQ(brush.BrushId, 0);
    EXPECT_EQ(brush.OriginalBrushId, 0);
    EXPECT_EQ(brush.ThicknessType, static_cast<int32_t>(BrushThicknessType::Ratio));
    EXPECT_TRUE(brush.isDependsOnCanvasSize());
}

TEST(DefaultBrushEntryTest, SmudgeTakesTheSecondPairAndItsOwnColumns) {
    DefaultBrushEntry entry = getBrushTypeInfo(17);
    entry.thicknessFade[0] = {0.1f, 0.2f};
    entry.thicknessFade[1] = {0.3f, 0.4f};
    entry.initialAngle[0] = 10.0f;
    entry.initialAngle[1] = 20.0f;
    entry.jitterAngle[0] = 0.5f;
    entry.jitterAngle[1] = 0.25f;
    entry.rotation[0] = false;
    entry.rotation[1] = true;
    for (int16_t kind = 0; kind < 4; ++kind) {
        entry.spacing[kind] = 0.1f * static_cast<float>(kind + 1);
        entry.patternOpacity[kind] = 0.2f * static_cast<float>(kind + 1);
        entry.opacityFade[kind] = {0.3f * static_cast<float>(kind + 1), 0.25f * static_cast<float>(kind + 1)};
    }
    struct Case {
        int16_t kind;
        int32_t pair;
    };
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.kind);
        const Sub p = convert(entry, c.kind, false);
        EXPECT_FLOAT_EQ(p.ThicknessOfStart, entry.thicknessFade[c.pair].start);
        EXPECT_FLOAT_EQ(p.ThicknessOfEnd, entry.thicknessFade[c.pair].end);
        EXPECT_FLOAT_EQ(p.InitialAngle, entry.initialAngle[c.pair]);
        EXPECT_FLOAT_EQ(p.JitterRotation, entry.jitterAngle[c.pair]);
        EXPECT_EQ(hasFlag(p, Sub::kRotation), entry.rotation[c.pair]);
        EXPECT_FLOAT_EQ(p.Spacing, entry.spacing[c.kind]);
        EXPECT_FLOAT_EQ(p.PatternAlpha, entry.patternOpacity[c.kind]);
        EXPECT_FLOAT_EQ(p.AlphaOfStart, entry.opacityFade[c.kind].start);
        EXPECT_FLOAT_EQ(p.AlphaOfEnd, entry.opacityFade[c.kind].end);
        EXPECT_FLOAT_EQ(p.Thickness, entry.thickness[c.kind]);
        EXPECT_FLOAT_EQ(p.MaxThickness, entry.maxThickness[c.kind < 2 ? 0 : 1]);
        EXPECT_EQ(hasFlag(p, Sub::kEraserBlendAdd), c.kind == kBrushKindEraser);
        EXPECT_EQ(hasFlag2(p, Sub::kDecreaseOpacity), c.kind == kBrushKindEraser);
        EXPECT_EQ(hasFlag(p, Sub::kUseSaturation), false);
    }
}

TEST(DefaultBrushEntryTest, OtherKindsDrawPlainly) {
    DefaultBrushEntry entry = getBrushTypeInfo(17);
    entry.jitterHue = 0.2f;
    entry.colorMix = 0.5f;
    entry.brushAlgorithm = 2;
    entry.blendingMode = 20;
    entry.bodyColor = brelo::Color(10, 20, 30, 40);
    entry.frameShadowSize = 0.3f;
    entry.composeAtTouchUp = false;
    entry.applyTextureFrameShadow = false;
    entry.opacitySaturation = true;
    const Sub brush = convert(entry, kBrushKindBrush, false);
    EXPECT_FLOAT_EQ(brush.JitterHue, 0.2f);
    EXPECT_EQ(brush.BrushAlgorithm, 2);
    EXPECT_EQ(brush.BlendingMode, 20);
    EXPECT_EQ(brush.InnerColor, brelo::Color(10, 20, 30, 40));
    EXPECT_FALSE(brush.isComposeAtTouchUp());
    EXPECT_TRUE(hasFlag(brush, Sub::kUseSaturation));
    for (int16_t kind = 1; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        const Sub p = convert(entry, kind, false);
        EXPECT_FLOAT_EQ(p.JitterHue, 0.0f);
        EXPECT_FLOAT_EQ(p.ColorMix, 0.0f);
        EXPECT_EQ(p.BrushAlgorithm, 0);
        EXPECT_EQ(p.BlendingMode, 0);
        EXPECT_EQ(p.InnerColor, brelo::Color(255, 255, 255, 255));
        EXPECT_FLOAT_EQ(p.FrameShadowSize, 0.0f);
        EXPECT_TRUE(p.isComposeAtTouchUp());
        EXPECT_TRUE(hasFlag(p, Sub::kApplyTextureFrameShadow));
    }
    // The fill-current-colour switch of the other kinds stays as the brush had it.
    Sub kept;
    kept.Flag2 |= Sub::kUseCurrentColor;
    entry.toBrushParameter(kBrushKindSmudge, false, kept);
    EXPECT_TRUE(hasFlag2(kept, Sub::kUseCurrentColor));
    entry.toBrushParameter(kBrushKindBrush, false, kept);
    EXPECT_FALSE(hasFlag2(kept, Sub::kUseCurrentColor));
}

TEST(DefaultBrushEntryTest, PixelSizes) {
    struct Case {
        float size;
        float maximum;
        bool antiAliasing;
        float thickness;
        float maxThickness;
    };
    const Case cases[] = {
        {0.0155f, 1.0f, true, 15.5f, 1000.0f}, {0.0001f, 1.0f, true, 0.3f, 1000.0f},
        {0.05f, 1.0f, true, 50.0f, 1000.0f},   {0.0004f, 1.0f, false, 1.0f, 1000.0f},
        {0.0203f, 1.0f, true, 20.0f, 1000.0f}, {0.001f, 0.002f, true, 1.0f, 3.0f},
        {0.05f, 0.012f, true, 12.0f, 12.0f},   {0.00025f, 1.0f, true, 0.3f, 1000.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " max " << c.maximum << " aa " << c.antiAliasing);
        DefaultBrushEntry entry = getBrushTypeInfo(17);
        entry.thickness[0] = c.size;
        entry.maxThickness[0] = c.maximum;
        entry.antiAliasing = c.antiAliasing;
        const Sub p = convert(entry, kBrushKindBrush, true);
        EXPECT_FLOAT_EQ(p.Thickness, c.thickness);
        EXPECT_FLOAT_EQ(p.MaxThickness, c.maxThickness);
        EXPECT_EQ(p.ThicknessType, static_cast<int32_t>(BrushThicknessType::Pixel));
        EXPECT_FALSE(p.isDependsOnCanvasSize());
    }
}

TEST(DefaultBrushEntryTest, AbsoluteSizesFollowThePixels) {
    DefaultBrushEntry entry = getBrushTypeInfo(57);
    entry.absoluteParticleSize = true;
    entry.particleSize = 0.002f;
    entry.absoluteFrameSize = true;
    entry.frameShadowSize = 0.01f;
    entry.frameShadowDistance = 0.005f;
    const Sub pixels = convert(entry, kBrushKindBrush, true);
    EXPECT_FLOAT_EQ(pixels.ParticleSize, 2.0f);
    EXPECT_FLOAT_EQ(pixels.FrameShadowSize, 10.0f);
    EXPECT_FLOAT_EQ(pixels.FrameShadowDistance, 5.0f);
    const Sub ratio = convert(entry, kBrushKindBrush, false);
    EXPECT_FLOAT_EQ(ratio.ParticleSize, 0.002f);
    EXPECT_FLOAT_EQ(ratio.FrameShadowSize, 0.01f);
}

TEST(DefaultBrushEntryTest, RatioSizesAreCopiedAndTheMaximumRangeChecked) {
    DefaultBrushEntry entry = getBrushTypeInfo(142);
    entry.thickness[0] = -2.0f;
    entry.maxThickness[0] = -2.0f;
    Sub p;
    p.ThicknessType = static_cast<int32_t>(BrushThicknessType::Ratio);
    p.MaxThickness = 0.7f;
    entry.toBrushParameter(kBrushKindBrush, false, p);
    EXPECT_FLOAT_EQ(p.Thickness, -2.0f);
    EXPECT_FLOAT_EQ(p.MaxThickness, 0.7f);
    entry.maxThickness[0] = 1.5f;
    entry.toBrushParameter(kBrushKindBrush, false, p);
    EXPECT_FLOAT_EQ(p.MaxThickness, 0.7f);
    entry.maxThickness[0] = 1.0f;
    entry.toBrushParameter(kBrushKindBrush, false, p);
    EXPECT_FLOAT_EQ(p.MaxThickness, 1.0f);
}

TEST(DefaultBrushEntryTest, PatternReferencesResolveByKeyThenByNumber) {
    const DefaultBrushEntry& pastel = getBrushTypeInfo(389);
    const Sub online = convert(pastel, kBrushKindBrush, false);
    EXPECT_TRUE(sameMd5(online.BrushPatternMd5, pastel.brushPatternMd5));
    EXPECT_TRUE(sameMd5(online.TexturePatternMd5, pastel.texturePatternMd5));
    EXPECT_EQ(online.BrushPatternCustomNo, 3416171);
    EXPECT_EQ(online.TexturePatternCustomNo, 3416194);
    EXPECT_EQ(online.BlurringTextureCustomNo, 0);
    EXPECT_FLOAT_EQ(online.AveragePatternAlpha, 0.348f);

    // A key the table does not know: the number finds the texture.
    const uint8_t unknown[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    DefaultBrushEntry entry = getBrushTypeInfo(171);
    entry.texturePatternMd5 = unknown;
    const Sub byNumber = convert(entry, kBrushKindBrush, false);
    EXPECT_TRUE(sameMd5(byNumber.TexturePatternMd5, texturePatternMd5List[19].data()));
    EXPECT_EQ(byNumber.TexturePatternCustomNo, 0);

    // Neither finds it: the key stays as it was, the number is still written.
    entry.texturePatternNumber = makeCustomPatternNumber(99);
    Sub kept;
    const uint8_t before[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    storeTexturePatternMd5(kept, before);
    entry.toBrushParameter(kBrushKindBrush, false, kept);
    EXPECT_TRUE(sameMd5(kept.TexturePatternMd5, before));
    EXPECT_EQ(kept.TexturePatternCustomNo, 99);
    storeTexturePatternMd5(kept, nullptr);
    EXPECT_FALSE(kept.TexturePatternMd5.hasData());
    EXPECT_EQ(kept.TexturePatternMd5.length, 0);
}

TEST(DefaultBrushEntryTest, BrushPatternFactsComeFromTheTable) {
    const Sub chain = convert(getBrushTypeInfo(350), kBrushKindBrush, false);
    EXPECT_TRUE(hasFlag(chain, Sub::kBrushPatternColor));
    EXPECT_EQ(chain.BrushAlgorithm, 3);
    const BrushPatternTableEntry pen = getBrushTypeInfo(0).getBrushPatternEntry();
    EXPECT_EQ(pen.patternNumber, makeBuiltInPatternNumber(3));
    EXPECT_FLOAT_EQ(convert(getBrushTypeInfo(0), kBrushKindBrush, false).AveragePatternAlpha, pen.averagePatternAlpha);
    EXPECT_FALSE(hasFlag(convert(getBrushTypeInfo(0), kBrushKindBrush, false), Sub::kBrushPatternColor));

    const uint8_t unknown[16] = {};
    DefaultBrushEntry entry = getBrushTypeInfo(0);
    entry.brushPatternMd5 = unknown;
    const BrushPatternTableEntry fallback = entry.getBrushPatternEntry();
    EXPECT_TRUE(fallback.fileName.empty());
    EXPECT_EQ(fallback.patternNumber, makeBuiltInPatternNumber(3));
    EXPECT_FLOAT_EQ(fallback.averagePatternAlpha, 1.0f);
    EXPECT_FALSE(fallback.isPatternColor);
    EXPECT_EQ(fallback.patternSize, 256);
}

TEST(DefaultBrushEntryTest, OldPatternRegionOnlyUpToTheVectorPen) {
    struct Case {
        int32_t id;
        bool useAspect;
        float aspect;
        bool expected;
    };
    const Case cases[] = {{388, true, 0.2f, true},   {389, true, 0.2f, false}, {388, true, -0.15f, true},
                          {100, true, 0.149f, false}, {100, false, 0.5f, false}, {0, true, -0.99f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        DefaultBrushEntry entry = getBrushTypeInfo(c.id);
        entry.useAspect = c.useAspect;
        entry.aspect = c.aspect;
        const Sub p = convert(entry, kBrushKindBrush, false);
        EXPECT_EQ(hasFlag2(p, Sub::kIsUseIncorrectPatternRegion), c.expected);
        EXPECT_EQ(hasFlag(p, Sub::kMultiSamplingAntialias), c.useAspect);
    }
}

TEST(DefaultBrushEntryTest, VectorPenInPixelsAndItsCurve) {
    const Sub pen = convert(getBrushTypeInfo(kVectorPenBrushId), kBrushKindBrush, true);
    EXPECT_FLOAT_EQ(pen.Thickness, 8.0f);
    EXPECT_FLOAT_EQ(pen.MaxThickness, 1000.0f);
    EXPECT_FLOAT_EQ(pen.PatternAlpha, 0.6f);
    EXPECT_TRUE(hasFlag2(pen, Sub::kIsAddVector));
    EXPECT_TRUE(hasFlag2(pen, Sub::kIsCurvePendingMigrationApplied));
    const Sub impasto = convert(getBrushTypeInfo(391), kBrushKindBrush, false);
    EXPECT_TRUE(hasFlag2(impasto, Sub::kIsUseOpacityPressureGraph));
    EXPECT_EQ(impasto.OpacityPressureGraph, getBrushTypeInfo(391).opacityCurve);
    EXPECT_FALSE(hasFlag2(impasto, Sub::kIsUseThicknessPressureGraph));
}

}  // namespace
}  // namespace veskpaint
