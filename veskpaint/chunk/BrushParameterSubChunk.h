#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

class BrushCatalog;

enum class BrushAlgorithmType : int16_t {
    Single = 0,
    Water = 1,
    Double = 2,
    Color = 3,
};

enum class BrushThicknessType : int32_t {
    Unknown = 0,
    Pixel = 1,
    Ratio = 2,
};

// The kind of a built-in brush.
enum class BrushType : int32_t {
    GPen = 0,
    Pen = 1,
    DigitalPen = 2,
    AirBrush = 3,
    Circle = 4,
    Flat = 5,
    GPenHard = 6,
    Water = 7,
    Net = 8,
    Stamp = 9,
    Pencil = 10,
    Oil = 11,
    Oriental = 12,
    Chalk = 13,
};

// The complete parameter set of one brush, as the brush model works with it and as every
// stored brush keeps it. Records of the first layout (ChunkVersion 0) keep that layout.
class BrushParameterSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000202;
    static constexpr int16_t kCurrentChunkVersion = 2;
    static constexpr int32_t kFirstUserBrushId = 10000;
    static constexpr int32_t kMd5Length = 16;
    // The MD5 under which the built-in texture tables list their one-dot images: no texture.
    static constexpr uint8_t kOneDotTextureMd5[kMd5Length] = {0xa5, 0x4f, 0x00, 0x41, 0xa9, 0xe1, 0x5b, 0x05,
                                                              0x0f, 0x25, 0xc4, 0x63, 0xf1, 0xdb, 0x74, 0x49};
    // Rows of the brush parameter editor.
    static constexpr int32_t kParameterParticleSize = 24;
    static constexpr int32_t kParameterFrameShadowSize = 43;
    static constexpr int32_t kParameterFrameShadowDistance = 45;

    // Flag bits.
    static constexpr uint32_t kAntialis = 1u << 0;
    static constexpr uint32_t kRotation = 1u << 1;
    static constexpr uint32_t kUseSaturation = 1u << 2;
    static constexpr uint32_t kThinSpacing = 1u << 3;
    static constexpr uint32_t kMultiSamplingAntialias = 1u << 4;
    static constexpr uint32_t kEndpointInvisible = 1u << 5;
    static constexpr uint32_t kCentralBound = 1u << 6;
    static constexpr uint32_t kBillboard = 1u << 7;
    static constexpr uint32_t kBillboardPerspective = 1u << 8;
    static constexpr uint32_t kSpacingUpperLimit = 1u << 9;
    static constexpr int32_t kJitterColorShift = 10;
    static constexpr uint32_t kJitterColorMask = 3u << kJitterColorShift;
    static constexpr uint32_t kSettingBrushName = 1u << 12;
    static constexpr uint32_t kDefaultParameter = 1u << 13;
    static constexpr uint32_t kFbfBrushBlend = 1u << 14;
    // Stored inverted: the bit is clear while strokes compose at touch-up.
    static constexpr uint32_t kComposeAtTouchUpCleared = 1u << 15;
    static constexpr uint32_t kScatter = 1u << 16;
    static constexpr uint32_t kAngleBasedCenter = 1u << 17;
    static constexpr uint32_t kPerParticle = 1u << 18;
    static constexpr uint32_t kAbsoluteParticleSize = 1u << 19;
    static constexpr uint32_t kAbsoluteTextureSize = 1u << 20;
    static constexpr uint32_t kTextureAntialiasing = 1u << 21;
    static constexpr uint32_t kTextureInvert = 1u << 22;
    static constexpr uint32_t kBrushPatternColor = 1u << 23;
    static constexpr uint32_t kAbsoluteFrameSize = 1u << 24;
    static constexpr uint32_t kSelectFrameShadowColor = 1u << 25;
    static constexpr uint32_t kBillboardThickness = 1u << 26;
    static constexpr uint32_t kConstantOpacity = 1u << 27;
    static constexpr uint32_t kNewShapeFadeEnd = 1u << 28;
    static constexpr uint32_t kApplyTextureFrameShadow = 1u << 29;
    static constexpr uint32_t kEraserBlendAdd = 1u << 30;
    // Stored inverted: the bit is clear while absolute sizes follow the canvas size.
    static constexpr uint32_t kDependsOnCanvasSizeCleared = 1u << 31;
    // Flag2 bits.
    static constexpr uint32_t kDecreaseOpacity = 1u << 0;
    static constexpr uint32_t kUseEquationMinMax = 1u << 1;
    static constexpr uint32_t kThicknessPerParticle = 1u << 2;
    static constexpr uint32_t kJitterPositionRestrectedVertically = 1u << 3;
    static constexpr uint32_t kWatercolorCorrect = 1u << 4;
    static constexpr uint32_t kUseCurrentColor = 1u << 5;
    static constexpr uint32_t kIsAddVector = 1u << 6;
    static constexpr uint32_t kIsUseIncorrectPatternRegion = 1u << 7;
    static constexpr uint32_t kIsUseBarrelRoll = 1u << 8;
    static constexpr uint32_t kIsCurvePendingMigrationApplied = 1u << 9;
    static constexpr uint32_t kIsUseThicknessPressureGraph = 1u << 10;
    static constexpr uint32_t kIsUseOpacityPressureGraph = 1u << 11;
    static constexpr uint32_t kIsParametersLocked = 1u << 12;

    BrushParameterSubChunk();
    explicit BrushParameterSubChunk(int32_t thicknessType);
    BrushParameterSubChunk(const BrushParameterSubChunk& source);
    BrushParameterSubChunk& operator=(const BrushParameterSubChunk& source);
    ~BrushParameterSubChunk() override = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Copies every parameter; the base fields and the runtime flags stay. Without
    // withLockedParameter the copy is unlocked.
    void copyParameters(const BrushParameterSubChunk& source, bool withOriginalParameter, bool withLockedParameter);
    bool operator==(const BrushParameterSubChunk& other) const;
    bool operator!=(const BrushParameterSubChunk& other) const { return !(*this == other); }
    // Whether both draw alike: the identity, the size limits and the lock are left out.
    bool equalsDrawingParameters(const BrushParameterSubChunk& other) const;

    brelo::String getDisplayName() const;
    brelo::String getDisplayNameWithBlendingMode(bool withoutBlendingMode) const;
    int32_t getBrushType() const;
    int32_t getBrushCategory() const;
    int32_t getThicknessType() const { return ThicknessType; }
    void setThicknessType(int32_t type) { ThicknessType = type; }

    // Values out of range, NaN included, are ignored.
    void setThickness(float value) { Thickness = value; }
    void setMaxThickness(float value);
    void setThicknessOfStart(float value);
    void setThicknessOfEnd(float value);
    void setAlphaOfStart(float value);
    void setAlphaOfEnd(float value);
    void setInitialAngle(float value);
    void setSpacing(float value);
    void setPatternAlpha(float value);
    void setThicknessToPressure(float value);
    void setOpacityToPressure(float value);

    float getFrameShadowSizeFor(float thickness, float canvasScale) const;
    float getFrameShadowDistanceFor(float thickness, float canvasScale) const;
    float getParticleSizeFor(float thickness, float canvasScale) const;
    void setFrameShadowSize(float value, float canvasScale);
    void setFrameShadowDistance(float value, float canvasScale);
    void setParticleSize(float value, float canvasScale);
    float getParticleCountFor(float thickness) const;
    void scaleAbsoluteSizes(float factor);
    static float roundToParameterRange(float value, int32_t parameterId);
    void setFrameShadowSizeAbsolute(bool absolute, float thickness, float canvasScale);
    void setParticleSizeAbsolute(bool absolute, float thickness, float canvasScale);

    void setBrushPatternMd5(const uint8_t* md5);
    static void setMd5(const uint8_t* md5, Binary& target);
    static void copyMd5(const Binary& source, Binary& target);
    void setThicknessPressureGraph(const std::vector<brelo::Vector>& points);
    void setOpacityPressureGraph(const std::vector<brelo::Vector>& points);

    bool hasBlurring() const;
    bool hasColorJitter() const;
    bool hasTexture() const;
    bool isFramebufferFetchBlend() const;
    bool isMinMaxBlend() const;
    int32_t getCompositeBlendMode() const;
    int32_t getLayerBlendMode() const;
    bool isDirectBlendCompatible(int32_t size, bool allowed) const;
    bool needsSeparateComposition(int32_t size, bool allowPlainWater) const;
    bool usesWaterMixing(int32_t size, bool allowPlainWater) const;
    bool selectCompositionPath(int32_t size, bool forceForSingle, bool allowPlainWater, bool* useFramebufferFetch,
                               bool* useMinMax) const;

    void clampThicknessRange();
    void applyCurvePendingMigration(bool clearComposeBit);
    void restoreLockedParameter();
    // 32 lower-case hex digits of the MD5 of the whole serialized record.
    std::string getParameterHash() const;

    bool isParametersLocked() const { return (Flag2 & kIsParametersLocked) != 0; }
    bool isComposeAtTouchUp() const { return (Flag & kComposeAtTouchUpCleared) == 0; }
    bool isDependsOnCanvasSize() const { return (Flag & kDependsOnCanvasSizeCleared) == 0; }
    bool isNewShapeFadeEnd() const { return (Flag & kNewShapeFadeEnd) != 0 && ChunkVersion >= 1; }
    int32_t getJitterColor() const { return static_cast<int32_t>((Flag & kJitterColorMask) >> kJitterColorShift); }

    static brelo::String getBrushAlgorithmName(int32_t algorithm);
    static brelo::String getThicknessTypeName(int32_t type);
    static brelo::String getJitterColorName(int32_t jitterColor);
    static brelo::String getBrushTypeName(int32_t type);
    static bool isOneDotTexture(const Binary& md5);

    int32_t OldBrushType = 0;
    int32_t OldBrushPatternIndex = 0;
    int16_t ChunkVersion = kCurrentChunkVersion;
    int16_t BrushAlgorithm = 0;
    int32_t BrushId = 0;
    int32_t OriginalBrushId = 0;
    float Thickness = 1.0f;
    float MaxThickness = 16384.0f;
    int32_t ThicknessType = 0;
    float ThicknessOfStart = 0.0f;
    float ThicknessOfEnd = 0.0f;
    float AlphaOfStart = 2.0f;
    float AlphaOfEnd = 2.0f;
    float InitialAngle = 0.0f;
    float Spacing = 0.0f;
    float PatternAlpha = 1.0f;
    uint32_t Flag = kAntialis | kUseSaturation;
    uint32_t Flag2 = kIsCurvePendingMigrationApplied;
    float ThicknessToPressure = -2.0f;
    float OpacityToPressure = -2.0f;
    float JitterRotation = 0.0f;
    float JitterOpacity = 0.0f;
    float JitterThickness = 0.0f;
    std::vector<std::unique_ptr<BrushParameterSubChunk>> OriginalParameter;
    float Opacity = 1.0f;
    float JitterPosition = 0.0f;
    float JitterSpacing = 0.0f;
    float JitterHue = 0.0f;
    float JitterSaturation = 0.0f;
    float JitterBrightness = 0.0f;
    float ColorMix = 0.0f;
    float Wetness = 0.0f;
    float Dragging = 0.0f;
    float ThicknessToSpeed = 0.0f;
    float OpacityToSpeed = 0.0f;
    float BlurringToSpeed = 0.0f;
    float BlurringToPressure = 0.0f;
    float TextureScale = 1.0f;
    float TextureAngle = 0.0f;
    float TextureOpacity = 0.0f;
    float TextureMoving = 0.0f;
    float MinThickness = 0.3f;
    Binary BrushPatternMd5;
    Binary TexturePatternMd5;
    brelo::String BrushName;
    int32_t BlendingMode = 0;
    brelo::Color InnerColor{255, 255, 255, 255};
    float FrameShadowSize = 0.2f;
    float ParticleSize = 0.05f;
    float ParticleDensity = 5.0f;
    float ParticleDeviation = 0.0f;
    float BlurringOfStart = 0.0f;
    float BlurringOfMiddle = 0.0f;
    float BlurringOfEnd = 0.0f;
    Binary BlurringTextureMd5;
    float BlurringTextureDegree = 0.0f;
    float JitterBlurring = 0.0f;
    float FrameShadowAngle = 0.0f;
    float FrameShadowDistance = 0.0f;
    float Aspect = 0.0f;
    float AveragePatternAlpha = 0.0f;
    float DiscreteRatio = 0.0f;
    float TextureLowerLimit = 0.0f;
    int32_t BrushPatternCustomNo = 0;
    int32_t TexturePatternCustomNo = 0;
    int32_t BlurringTextureCustomNo = 0;
    std::vector<brelo::Vector> ThicknessPressureGraph = defaultPressureGraph();
    std::vector<brelo::Vector> OpacityPressureGraph = defaultPressureGraph();
    std::unique_ptr<BrushParameterSubChunk> LockedParameter;

    bool isFramebufferFetchAvailable = false;
    bool isBlendMinMaxAvailable = false;
    bool isRecentUsePending = true;
    bool isThicknessGraphChanged = true;
    bool isOpacityGraphChanged = true;

private:
    static std::vector<brelo::Vector> defaultPressureGraph() { return {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 0.0f)}; }
    void refreshPatternInfo(const BrushCatalog* catalog);
    std::unique_ptr<BrushParameterSubChunk> readNested(ChunkInputStream& in) const;
    int32_t getEffectiveAlgorithm() const;
    bool holdsWaterCondition(int32_t size, bool allowPlainWater) const;
    static float sizeFor(float value, bool absolute, bool dependsOnCanvas, float thickness, float canvasScale);
};

}  // namespace veskpaint
