#include "veskpaint/brush/DefaultBrushEntry.h"

#include <algorithm>
#include <cmath>

#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {

namespace {

using Sub = BrushParameterSubChunk;

constexpr float kPixelsPerRatio = 1000.0f;
// Below this many pixels an anti-aliased brush keeps tenths of a pixel.
constexpr float kFineRoundingLimit = 20.0f;
constexpr float kMinFinePixels = 0.3f;
constexpr float kMinWholePixels = 1.0f;
constexpr float kMinMaxThicknessPixels = 3.0f;
// Brushes after the vector pen never take the old pattern region.
constexpr int32_t kLastIncorrectPatternRegionId = 388;
constexpr float kIncorrectPatternRegionAspect = 0.15f;
constexpr int32_t kEraserBlendingMode = 6;
constexpr int32_t kOnlinePatternSize = 256;

void setBit(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

// Index of the two-element brush/blur - eraser/smudge columns.
int32_t pairIndex(int16_t kind) { return kind == kBrushKindBrush || kind == kBrushKindBlur ? 0 : 1; }

template <typename Table>
void resolveIn(const PatternNumber& number, const uint8_t* md5, const Table& table, PatternMd5Store store,
               Sub& target) {
    if (md5 != nullptr && table.find(toPatternMd5(md5)) != table.end()) {
        store(target, md5);
        return;
    }
    for (const auto& [key, entry] : table) {
        if (entry.patternNumber == number) {
            store(target, key.data());
            return;
        }
    }
}

}  // namespace

void storeBrushPatternMd5(BrushParameterSubChunk& target, const uint8_t* md5) { Sub::setMd5(md5, target.BrushPatternMd5); }

void storeTexturePatternMd5(BrushParameterSubChunk& target, const uint8_t* md5) {
    Sub::setMd5(md5, target.TexturePatternMd5);
}

void storeBlurringTextureMd5(BrushParameterSubChunk& target, const uint8_t* md5) {
    Sub::setMd5(md5, target.BlurringTextureMd5);
}

void resolvePatternMd5(const PatternNumber& number, const uint8_t* md5, const TextureTable& table, PatternMd5Store store,
                       BrushParameterSubChunk& target) {
    resolveIn(number, md5, table, store, target);
}

void resolvePatternMd5(const PatternNumber& number, const uint8_t* md5, const BrushPatternTable& table,
                       PatternMd5Store store, BrushParameterSubChunk& target) {
    resolveIn(number, md5, table, store, target);
}

BrushPatternTableEntry DefaultBrushEntry::getBrushPatternEntry() const {
    if (brushPatternMd5 != nullptr) {
        if (const BrushPatternTableEntry* entry = findBrushPattern(toPatternMd5(brushPatternMd5))) {
            return *entry;
        }
    }
    return BrushPatternTableEntry{brelo::String(), brushPatternNumber, 1.0f, false, kOnlinePatternSize};
}

bool DefaultBrushEntry::isAvailableForBrushKind(int16_t brushKind) const {
    if (addVectorLayer && brushKind != kBrushKindBrush) {
        return false;
    }
    if (brushKind == kBrushKindBrush) {
        return blendingMode != kEraserBlendingMode;
    }
    const bool plain = brushAlgorithm == 0 && blendingMode == 0 && !getBrushPatternEntry().isPatternColor;
    return plain || (brushKind == kBrushKindEraser && blendingMode == kEraserBlendingMode);
}

void DefaultBrushEntry::toBrushParameter(int16_t brushKind, bool inPixels, BrushParameterSubChunk& target) const {
    const int16_t k = brushKind != kBrushKindBrush && !hasKindValues() ? kBrushKindBrush : brushKind;
    if (k < kBrushKindBrush || k > kBrushKindBlur) {
        return;
    }
    const bool brushKindOnly = k == kBrushKindBrush;
    // The maximum's setter checks against the thickness type, so the type comes first.
    target.setThicknessType(static_cast<int32_t>(inPixels ? BrushThicknessType::Pixel : BrushThicknessType::Ratio));

    float size = thickness[k];
    float maximum = maxThickness[k == kBrushKindBrush || k == kBrushKindEraser ? 0 : 1];
    float particle = particleSize;
    float frameSize = frameShadowSize;
    float frameDistance = frameShadowDistance;
    if (inPixels) {
        float pixels = size * kPixelsPerRatio;
        if (antiAliasing && pixels < kFineRoundingLimit) {
            pixels = std::max(std::round(pixels * 10.0f) / 10.0f, kMinFinePixels);
        } else {
            pixels = std::max(std::round(pixels), kMinWholePixels);
        }
        maximum = std::max(std::round(maximum * kPixelsPerRatio), kMinMaxThicknessPixels);
        size = std::min(maximum, pixels);
        if (absoluteParticleSize) {
            particle *= kPixelsPerRatio;
        }
        if (absoluteFrameSize) {
            frameSize *= kPixelsPerRatio;
            frameDistance *= kPixelsPerRatio;
        }
    }
    setBit(target.Flag, Sub::kDependsOnCanvasSizeCleared, inPixels);
    target.Flag2 |= Sub::kIsCurvePendingMigrationApplied;
    target.setThickness(size);
    target.setMaxThickness(maximum);

    const int32_t pair = pairIndex(k);
    target.setThicknessOfStart(thicknessFade[pair].start);
    target.setThicknessOfEnd(thicknessFade[pair].end);
    target.JitterRotation = jitterAngle[pair];
    target.setInitialAngle(initialAngle[pair]);
    setBit(target.Flag, Sub::kRotation, rotation[pair]);
    target.setPatternAlpha(patternOpacity[k]);
    target.setAlphaOfStart(opacityFade[k].start);
    target.setAlphaOfEnd(opacityFade[k].end);
    target.setSpacing(spacing[k]);
    setBit(target.Flag, Sub::kUseSaturation, brushKindOnly && opacitySaturation);
    setBit(target.Flag2, Sub::kDecreaseOpacity, k == kBrushKindEraser && decreaseOpacity);
    setBit(target.Flag, Sub::kEraserBlendAdd, brushKindOnly ? addOpacity : k == kBrushKindEraser);

    // Colour and mixing settings belong to the brush kind; the other kinds draw plainly.
    target.Flag = (target.Flag & ~Sub::kJitterColorMask) |
                  ((static_cast<uint32_t>(brushKindOnly ? jitterColor : 0) << Sub::kJitterColorShift) &
                   Sub::kJitterColorMask);
    target.JitterHue = brushKindOnly ? jitterHue : 0.0f;
    target.JitterSaturation = brushKindOnly ? jitterSaturation : 0.0f;
    target.JitterBrightness = brushKindOnly ? jitterBrightness : 0.0f;
    setBit(target.Flag, Sub::kPerParticle, brushKindOnly && perParticle);
    target.BrushAlgorithm = brushKindOnly ? brushAlgorithm : static_cast<int16_t>(0);
    target.ColorMix = brushKindOnly ? colorMix : 0.0f;
    target.Wetness = brushKindOnly ? wetness : 0.0f;
    target.Dragging = brushKindOnly ? dragging : 0.0f;
    setBit(target.Flag, Sub::kSelectFrameShadowColor, brushKindOnly && selectFrameShadowColor);
    if (brushKindOnly) {
        setBit(target.Flag2, Sub::kUseCurrentColor, fillCurrentColor);
    }
    target.InnerColor = brushKindOnly ? bodyColor : brelo::Color(255, 255, 255, 255);
    setBit(target.Flag, Sub::kAbsoluteFrameSize, brushKindOnly && absoluteFrameSize);
    target.FrameShadowSize = brushKindOnly ? frameSize : 0.0f;
    target.FrameShadowAngle = brushKindOnly ? frameShadowAngle : 0.0f;
    target.FrameShadowDistance = brushKindOnly ? frameDistance : 0.0f;
    setBit(target.Flag, Sub::kApplyTextureFrameShadow, !brushKindOnly || applyTextureFrameShadow);
    setBit(target.Flag, Sub::kComposeAtTouchUpCleared, brushKindOnly && !composeAtTouchUp);
    target.BlendingMode = brushKindOnly ? blendingMode : 0;
    setBit(target.Flag2, Sub::kIsAddVector, brushKindOnly && addVectorLayer);

    target.Opacity = opacity;
    setBit(target.Flag, Sub::kNewShapeFadeEnd, newShapeFadeEnd);
    resolvePatternMd5(blurringTextureNumber, blurringTextureMd5, blurringTextureTable, storeBlurringTextureMd5, target);
    target.BlurringTextureCustomNo = blurringTextureNumber.isCustom ? blurringTextureNumber.number : 0;
    target.BlurringTextureDegree = blurringTextureDegree;
    target.BlurringOfStart = blurringOfStart;
    target.BlurringOfMiddle = blurringOfMiddle;
    target.BlurringOfEnd = blurringOfEnd;
    target.JitterBlurring = jitterBlurring;
    resolvePatternMd5(brushPatternNumber, brushPatternMd5, brushPatternTable, storeBrushPatternMd5, target);
    target.BrushPatternCustomNo = brushPatternNumber.isCustom ? brushPatternNumber.number : 0;
    setBit(target.Flag, Sub::kAntialis, antiAliasing);
    target.Aspect = aspect;
    target.DiscreteRatio = discreteRatio;
    setBit(target.Flag, Sub::kConstantOpacity, constantOpacity);
    setBit(target.Flag, Sub::kThinSpacing, thinSpacing);
    setBit(target.Flag, Sub::kMultiSamplingAntialias, useAspect);
    setBit(target.Flag2, Sub::kIsUseIncorrectPatternRegion,
           brushId <= kLastIncorrectPatternRegionId && useAspect && std::fabs(aspect) >= kIncorrectPatternRegionAspect);
    setBit(target.Flag, Sub::kEndpointInvisible, false);
    setBit(target.Flag, Sub::kCentralBound, centralBound);
    setBit(target.Flag, Sub::kBillboard, billboard);
    setBit(target.Flag, Sub::kBillboardThickness, billboardThickness);
    setBit(target.Flag, Sub::kBillboardPerspective, billboardPerspective);
    setBit(target.Flag, Sub::kSpacingUpperLimit, spacingUpperLimit);
    target.JitterPosition = jitterPosition;
    target.JitterThickness = jitterThickness;
    target.JitterOpacity = jitterOpacity;
    target.JitterSpacing = jitterSpacing;
    setBit(target.Flag, Sub::kScatter, scatter);
    setBit(target.Flag, Sub::kAbsoluteParticleSize, absoluteParticleSize);
    target.ParticleSize = particle;
    target.ParticleDensity = particleDensity;
    target.ParticleDeviation = particleDeviation;
    setBit(target.Flag, Sub::kAngleBasedCenter, angleBasedCenter);
    resolvePatternMd5(texturePatternNumber, texturePatternMd5, texturePatternTable, storeTexturePatternMd5, target);
    target.TexturePatternCustomNo = texturePatternNumber.isCustom ? texturePatternNumber.number : 0;
    target.TextureOpacity = textureOpacity;
    target.TextureLowerLimit = textureLowerLimit;
    setBit(target.Flag, Sub::kAbsoluteTextureSize, absoluteTextureSize);
    target.TextureScale = textureScale;
    target.TextureAngle = textureAngle;
    target.TextureMoving = textureMoving;
    setBit(target.Flag, Sub::kTextureAntialiasing, textureAntialiasing);
    setBit(target.Flag, Sub::kTextureInvert, textureInvert);
    target.ThicknessToSpeed = speedThickness;
    target.OpacityToSpeed = speedOpacity;
    target.BlurringToSpeed = speedBlurring;
    target.setThicknessToPressure(pressureThickness);
    target.setOpacityToPressure(pressureOpacity);
    target.BlurringToPressure = pressureBlurring;
    setBit(target.Flag2, Sub::kIsUseThicknessPressureGraph, thicknessCurveEnabled);
    setBit(target.Flag2, Sub::kIsUseOpacityPressureGraph, opacityCurveEnabled);
    target.setThicknessPressureGraph(thicknessCurve);
    target.setOpacityPressureGraph(opacityCurve);
    target.MinThickness = minThickness;
    target.BrushId = brushId;
    target.OriginalBrushId = brushId;
    const BrushPatternTableEntry pattern = getBrushPatternEntry();
    setBit(target.Flag, Sub::kBrushPatternColor, pattern.isPatternColor);
    target.AveragePatternAlpha = pattern.averagePatternAlpha;
    setBit(target.Flag2, Sub::kThicknessPerParticle, thicknessPerParticle);
    setBit(target.Flag2, Sub::kJitterPositionRestrectedVertically, jitterPositionRestrictedVertically);
    setBit(target.Flag2, Sub::kWatercolorCorrect, watercolorCorrect);
}

}  // namespace veskpaint
