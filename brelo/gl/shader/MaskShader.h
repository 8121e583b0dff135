#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;
class Vector;

// Draws an image whose alpha, or whole colour, is multiplied by a mask and cut to nothing
// where a second mask is empty. Blending is the caller's.
class MaskShader : public Shader {
public:
    static constexpr int32_t kKind = 198;
    // Colour multiplication is the default: these key bits all clear select it.
    static constexpr uint64_t kAlphaOnlyBits = 0x1FULL << 28;

    explicit MaskShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "MaskShader"; }
    // A multiplyColor other than the program's regenerates the program on this use.
    void drawArrays(int32_t mode, const Vector* positions, Texture* destination, const Vector* destinationTexCoords,
                    Texture* source, const Vector* sourceTexCoords, Texture* source2, const Vector* source2TexCoords,
                    int32_t count, float dstAlpha, bool multiplyColor);

    bool getMultiplyColor() const { return multiplyColor; }

private:
    bool multiplyColor = true;
};

}  // namespace brelo
