#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "brelo/gl/MeshResamplingShader.h"
#include "brelo/gl/Shader.h"

namespace brelo {

class BlendConfiguration;
class BoxTextureScope;
class Matrix;
class Matrix4;
class Rectangle;
class Texture;
struct Color;
struct ScalingImplementInfo;

// The variant fields of a resampling program's key (bits 0-9 hold kind 30).
struct ResamplingKey {
    static constexpr int32_t kImplementShift = 28;
    static constexpr uint64_t kImplementMask = 0x1FULL << kImplementShift;
    static constexpr uint64_t kClipOutside = 1ULL << 33;
    static constexpr uint64_t kRepeat = 1ULL << 34;
    static constexpr uint64_t kRepeatToHorizon = 1ULL << 35;
    static constexpr uint64_t kAlphaOnly = 1ULL << 36;
    static constexpr uint64_t kPerspective = 1ULL << 37;
    static constexpr uint64_t kFramebufferFetch = 1ULL << 38;
    static constexpr uint64_t kAnisotropy = 1ULL << 39;
    static constexpr uint64_t kPremultiplied = 1ULL << 40;
    static constexpr uint64_t kTintColor = 1ULL << 41;
    static constexpr uint64_t kBoxTexture = 1ULL << 42;
    static constexpr uint64_t kDebugHalfAlpha = 1ULL << 43;
    static constexpr uint64_t kDebugMarkEmpty = 1ULL << 44;

    static int32_t getImplement(uint64_t key) {
        return static_cast<int32_t>((key & kImplementMask) >> kImplementShift);
    }
    // The id of kind 30 with the given implementation and options.
    static uint64_t make(int32_t implement, uint64_t options);
};

// Draws a source texture through an arbitrary mapping from target positions back to
// source texels (affine, projective or per-vertex linear), filtering in the fragment stage
// with one of the scaling implementations; the texture itself is read with nearest
// filtering, so the result does not depend on the driver's filtering.
class ResamplingShader : public MeshResamplingShader {
public:
    static constexpr int32_t kKind = 30;
    // The GL state trait of devices that get the cheaper implementations.
    static constexpr uint64_t kCapabilityReducedQuality = 1ULL << 26;

    explicit ResamplingShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "ResamplingShader"; }

    // The GLSL texts the program is built from (also what loadShader compiles).
    std::string writeVertexSource() const;
    std::string writeFragmentSource() const;

    bool usesDensity() const;
    bool usesAngle() const;

    // fragCoords are window pixels with the origin at the bottom left; inverse maps them
    // to source texels. angle in degrees.
    void drawArrays(const BlendConfiguration& blend, int32_t mode, const Vector* positions, const Vector* fragCoords,
                    const Matrix& inverse, Texture* source, const Vector& density, float angle, int32_t count,
                    const Color& color);
    // positions go through the projection stack's matrix; fragCoords are window pixels
    // with the origin at the top left and inverse is projective.
    void drawPerspectiveArrays(const BlendConfiguration& blend, int32_t mode, const Vector3* positions,
                               const Vector* fragCoords, const Matrix4& inverse, Texture* source,
                               const Vector& windowMinimum, const Vector& windowMaximum, int32_t count,
                               const Color& color);
    // texCoords run 0 to 1 over the source; anisotropy is read only when the
    // implementation is not nearest neighbour.
    void drawMeshArrays(const BlendConfiguration& blend, int32_t mode, const Vector* positions, const Vector* texCoords,
                        const Vector4* anisotropy, Texture* source, const Vector& windowMinimum,
                        const Vector& windowMaximum, int32_t count, const Color& color) override;
    void drawTextureRectangle(const BlendConfiguration& blend, const Rectangle& rect, float angle, Texture* source,
                              const Color& color);

    // With the reduced-quality trait the costly reductions give way to their cheap forms.
    static int32_t substituteLowQualityImplement(int32_t implement);
    static bool hasReducedQualityTrait();
    // The table row of an implementation; std::out_of_range for a number without one.
    static const ScalingImplementInfo& getImplementInfo(int32_t implement);
    // Window coordinates (origin bottom left) of unit[4] mapped through the texture size
    // and model, and the matrix from window coordinates back to texels.
    static void calculateResamplingCoordinates(const Vector& viewportSize, Texture* source, const Matrix& model,
                                               const Matrix& inverseModel, const Vector unit[4], Vector fragCoords[4],
                                               Matrix* inverse);

private:
    struct Traits;
    Traits readTraits() const;
    // Sets "u_size" and the box uniforms; answers the index of "u_texture".
    int32_t setSourceTextureUniforms(Texture* source, std::unique_ptr<BoxTextureScope>& boxScope,
                                     UniformVariableMap& uniforms);
    void setWindowUniforms(int32_t index, Texture* source, const Vector& windowMinimum, const Vector& windowMaximum,
                           UniformVariableMap& uniforms) const;
    // The index after "u_invMat" and the optional density and angle uniforms.
    int32_t getWindowUniformIndex(int32_t textureIndex) const;
};

}  // namespace brelo
