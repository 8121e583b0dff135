#pragma once

#include <cstdint>
#include <string>

#include "brelo/geometry/Vector3.h"
#include "brelo/gl/Shader.h"

namespace brelo {

struct Color;
class Texture;
class Vector;
class Vector4;

// What the fragment stage of a brush program makes of the tip texture.
enum BrushTipMode : int32_t {
    TipModeMask = 0,
    TipModeColor = 1,
    TipModeOffsetPair = 2,
    TipModeWeightedColor = 3,
    TipModeColorTexture = 4,
};

// The dabs of a brush stroke: one quad of a triangle strip per dab, textured with the tip.
// Both sources are written from the variant bits of the key, so a variant pays only for
// the features it uses; the subclasses choose the vertex stage and how the tip is sampled.
class BrushBaseShader : public Shader {
public:
    static constexpr int32_t kBrushKind = 47;
    static constexpr int32_t kBrush3dKind = 48;
    static constexpr int32_t kMs16FlatKind = 49;
    static constexpr int32_t kMs16PerspectiveKind = 50;
    static constexpr int32_t kMs4FlatKind = 51;
    static constexpr int32_t kMs4PerspectiveKind = 52;

    // Fields of the key.
    static constexpr int32_t kBlendModeShift = 10;
    static constexpr uint64_t kBlendModeMask = 0x7FULL << kBlendModeShift;
    static constexpr int32_t kTipModeShift = 24;
    static constexpr uint64_t kTipModeMask = 0xFULL << kTipModeShift;
    static constexpr uint64_t kPremultipliedOutput = 1ULL << 40;
    static constexpr uint64_t kWhiteBackgroundOutput = 1ULL << 41;
    static constexpr uint64_t kPairToBlueAlpha = 1ULL << 42;
    static constexpr uint64_t kPairFrameForm = 1ULL << 44;
    static constexpr uint64_t kUseBlurTexture = 1ULL << 45;
    static constexpr uint64_t kUsePaperTexture = 1ULL << 46;
    static constexpr uint64_t kPaperNativeScale = 1ULL << 47;
    static constexpr uint64_t kPaperSubpixel = 1ULL << 48;
    static constexpr uint64_t kPaperInverted = 1ULL << 49;
    static constexpr uint64_t kGrayTipTint = 1ULL << 50;
    static constexpr uint64_t kFramebufferFetch = 1ULL << 51;
    static constexpr uint64_t kAdditiveFetchAlpha = 1ULL << 53;
    static constexpr uint64_t kExtendedAlphaOutput = 1ULL << 55;
    static constexpr uint64_t kSquaredAlpha = 1ULL << 56;
    // Without framebuffer fetch these two blend modes split the dab into quadrant pairs.
    static constexpr int32_t kQuadrantPassA = 37;
    static constexpr int32_t kQuadrantPassB = 38;

    // Uniform indices of the location table.
    enum Uniform : int32_t {
        kTexture = 0,
        kTexturePaper = 1,
        kTextureBlur = 2,
        kFrame = 3,
        kAngle = 4,
        kDistance = 5,
        kInitAng = 6,
        kPaperOpacity = 7,
        kPaperOpFs = 8,
        kPaperLowerLimit = 9,
        kPaperScale = 10,
        kPaperAngle = 11,
        kPaperMoving = 12,
        kTexSize = 13,
        kCanvasSize = 14,
        kScaleFactor = 15,
        kBlurDegree = 16,
    };

    explicit BrushBaseShader(const ShaderId& id);

    bool loadShader() override;
    virtual void writeVertexSampleCoords(std::string& out) const = 0;
    virtual void writeFragmentSource(std::string& out) const;
    virtual void writeSampleFilters(std::string& out) const;
    virtual void writeColorSamples(std::string& out) const;
    virtual void writeAlphaSamples(std::string& out) const;

    // Unused arrays and textures of the variant may be null; the others hold count elements.
    virtual void drawArrays(int32_t mode, const Vector* positions, Texture* tipTexture, const Vector* texCoords,
                            int32_t count, const Vector4* units, const Color* colors, float frame,
                            const Vector3* blurCoords, Texture* blurTexture, const Vector* blurTexCoords,
                            float blurDegree, Texture* paperTexture, float paperScale, float paperAngle,
                            float paperOpacity, float paperMoving, const Vector* paperTextureSize,
                            const Vector* canvasSize, float scaleFactor, float angle, float distance,
                            float initialAngle, float paperLowerLimit, bool paperFollowsOpacity);
    // The same with three floats per position, projected by the current perspective matrix.
    void drawArrays3d(int32_t mode, const Vector3* positions, Texture* tipTexture, const Vector* texCoords,
                      int32_t count, const Vector4* units, const Color* colors, float frame,
                      const Vector3* blurCoords, Texture* blurTexture, const Vector* blurTexCoords, float blurDegree,
                      Texture* paperTexture, float paperScale, float paperAngle, float paperOpacity,
                      float paperMoving, const Vector* paperTextureSize, const Vector* canvasSize, float scaleFactor,
                      float angle, float distance, float initialAngle, float paperLowerLimit,
                      bool paperFollowsOpacity);

    static int32_t getBlendMode(uint64_t key) {
        return static_cast<int32_t>((key & kBlendModeMask) >> kBlendModeShift);
    }
    // Modes 5 to 15 draw as the mask mode.
    static int32_t getTipMode(uint64_t key);

protected:
    uint64_t key() const { return getShaderId().getValue(); }
    bool has(uint64_t bit) const { return (key() & bit) != 0; }
    bool isMultisampled() const;
    bool isPerspective() const;
    bool isTexCoord0Needed() const;
    bool isUnitUsed() const;

private:
    struct DrawValues;

    std::string writeVertexSource() const;
    void writeTipAlpha(std::string& out) const;
    void writeBlurErosion(std::string& out, const char* value) const;
    void writePaperSample(std::string& out) const;
    void writeQuadrantMask(std::string& out, const char* alpha) const;
    void writeColorSource(std::string& out) const;
    void writeColorOutput(std::string& out) const;
    void writeFetchBlend(std::string& out, const char* transparentColor) const;
    void writeColorTextureOutput(std::string& out) const;
    void writeOffsetPairOutput(std::string& out) const;
    void draw(const DrawValues& values);
};

}  // namespace brelo
