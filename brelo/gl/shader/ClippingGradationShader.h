#pragma once

#include <cstdint>
#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;
struct Color;

// Paints a two-colour gradient over a texture, clipped to the texture's alpha (the alpha
// slider of the colour panel). The caller's blending applies.
class ClippingGradationShader : public Shader {
public:
    static constexpr int32_t kKind = 210;
    static constexpr int32_t kColorFormShift = 28;
    static constexpr uint64_t kColorFormMask = 0x1FULL << kColorFormShift;

    explicit ClippingGradationShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "ClippingGradationShader"; }
    bool getIsStraightColor() const { return straightColor; }

    // colorPositions: one float per vertex, 0 at the start colour and 1 at the end colour.
    void drawArrays(int32_t mode, Texture* texture, const Vector* positions, const Vector* texCoords,
                    const float* colorPositions, const Color& startColor, const Color& endColor, float alpha,
                    int32_t count);

private:
    bool straightColor = false;
};

}  // namespace brelo
