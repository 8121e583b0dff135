#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Gives every fully transparent texel the colour white.
class NormalizeTransparentRgbShader : public Shader {
public:
    static constexpr int32_t kKind = 64;

    NormalizeTransparentRgbShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "NormalizeTransparentRgbShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* texture, const Vector* texCoords, int32_t count);
};

}  // namespace brelo
