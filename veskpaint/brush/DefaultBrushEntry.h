#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/brush/BrushTextureTables.h"
#include "veskpaint/brush/PatternNumber.h"

namespace veskpaint {

class BrushParameterSubChunk;

// Thickness or opacity at the start and at the end of a stroke.
struct FadePair {
    float start = 1.0f;
    float end = 1.0f;
};

// Brush kinds, the index of the four brush arrays.
constexpr int16_t kBrushKindBrush = 0;
constexpr int16_t kBrushKindEraser = 1;
constexpr int16_t kBrushKindSmudge = 2;
constexpr int16_t kBrushKindBlur = 3;

// One built-in brush: every parameter a brush of the row starts from. Kind arrays index by
// brush kind; two-element arrays hold the brush/blur value first and the eraser/smudge value
// second, except maxThickness (brush/eraser, then smudge/blur). A row with brush values only
// holds kAbsent in the eraser thickness and converts as a brush for every kind.
struct DefaultBrushEntry {
    static constexpr float kAbsent = -2.0f;

    int32_t brushId = 0;
    int32_t brushType = 9;
    float thickness[4] = {0.12f, 0.12f, 0.072f, 0.024f};
    float opacity = 1.0f;
    FadePair thicknessFade[2];
    FadePair opacityFade[4];
    bool newShapeFadeEnd = false;
    PatternNumber blurringTextureNumber;
    const uint8_t* blurringTextureMd5 = nullptr;
    float blurringTextureDegree = 0.0f;
    float blurringOfStart = 0.0f;
    float blurringOfMiddle = 0.0f;
    float blurringOfEnd = 0.0f;
    float jitterBlurring = 0.0f;
    PatternNumber brushPatternNumber;
    const uint8_t* brushPatternMd5 = nullptr;
    float spacing[4] = {1.2f, 1.2f, 1.2f, 1.2f};
    float patternOpacity[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    bool opacitySaturation = true;
    bool decreaseOpacity = false;
    float initialAngle[2] = {0.0f, 0.0f};
    bool rotation[2] = {false, false};
    float aspect = 0.0f;
    bool antiAliasing = true;
    float discreteRatio = 0.0f;
    bool addOpacity = false;
    bool constantOpacity = true;
    bool thinSpacing = false;
    bool useAspect = true;
    bool centralBound = false;
    bool billboard = false;
    bool billboardThickness = false;
    bool billboardPerspective = false;
    bool spacingUpperLimit = false;
    float jitterPosition = 0.0f;
    bool jitterPositionRestrictedVertically = false;
    float jitterThickness = 0.0f;
    float jitterOpacity = 0.0f;
    float jitterSpacing = 0.0f;
    float jitterAngle[2] = {0.0f, 0.0f};
    int32_t jitterColor = 0;
    float jitterHue = 0.0f;
    float jitterSaturation = 0.0f;
    float jitterBrightness = 0.0f;
    bool perParticle = false;
    bool scatter = false;
    bool absoluteParticleSize = false;
    float particleSize = 0.05f;
    float particleDensity = 5.0f;
    float particleDeviation = 0.0f;
    bool angleBasedCenter = false;
    bool thicknessPerParticle = false;
    int16_t brushAlgorithm = 0;
    bool applyTextureFrameShadow = true;
    bool composeAtTouchUp = true;
    float colorMix = 0.0f;
    float wetness = 0.0f;
    float dragging = 0.0f;
    bool watercolorCorrect = false;
    bool selectFrameShadowColor = false;
    bool fillCurrentColor = false;
    brelo::Color bodyColor{255, 255, 255, 255};
    bool absoluteFrameSize = false;
    float frameShadowSize = 0.5f;
    float frameShadowAngle = 0.0f;
    float frameShadowDistance = 0.0f;
    PatternNumber texturePatternNumber;
    const uint8_t* texturePatternMd5 = nullptr;
    float textureOpacity = 0.0f;
    float textureLowerLimit = 0.0f;
    bool absoluteTextureSize = false;
    float textureScale = 1.0f;
    float textureAngle = 0.0f;
    float textureMoving = 0.0f;
    bool textureAntialiasing = true;
    bool textureInvert = false;
    float speedThickness = 0.0f;
    float speedOpacity = 0.0f;
    float speedBlurring = 0.0f;
    float pressureThickness = 0.0f;
    float pressureOpacity = 0.0f;
    float pressureBlurring = 0.0f;
    bool thicknessCurveEnabled = false;
    std::vector<brelo::Vector> thicknessCurve;
    bool opacityCurveEnabled = false;
    std::vector<brelo::Vector> opacityCurve;
    float minThickness = 1.0f;
    float maxThickness[2] = {1.0f, 1.0f};
    const char32_t* nameKey = U"";
    int32_t blendingMode = 0;
    bool addVectorLayer = false;

    // Whether the row holds values for the eraser, smudge and blur kinds.
    bool hasKindValues() const { return thickness[kBrushKindEraser] != kAbsent; }
    // Fills target for the brush kind, sizes in pixels (and independent of the canvas size)
    // when inPixels, else in ratio units. Fields the row does not seed stay as they were.
    void toBrushParameter(int16_t brushKind, bool inPixels, BrushParameterSubChunk& target) const;
    // The table entry of the brush pattern by its key; an online-like default when unknown.
    BrushPatternTableEntry getBrushPatternEntry() const;
    // Whether the brush list of the kind offers this brush.
    bool isAvailableForBrushKind(int16_t brushKind) const;
};

// Finds the texture a reference names in one table (by key, then by number) and stores its
// key into target; calls nothing when neither finds it.
using PatternMd5Store = void (*)(BrushParameterSubChunk& target, const uint8_t* md5);
void resolvePatternMd5(const PatternNumber& number, const uint8_t* md5, const TextureTable& table, PatternMd5Store store,
                       BrushParameterSubChunk& target);
void resolvePatternMd5(const PatternNumber& number, const uint8_t* md5, const BrushPatternTable& table,
                       PatternMd5Store store, BrushParameterSubChunk& target);
// Store the 16 bytes into the parameter's key; null empties it.
void storeBrushPatternMd5(BrushParameterSubChunk& target, const uint8_t* md5);
void storeTexturePatternMd5(BrushParameterSubChunk& target, const uint8_t* md5);
void storeBlurringTextureMd5(BrushParameterSubChunk& target, const uint8_t* md5);

}  // namespace veskpaint
