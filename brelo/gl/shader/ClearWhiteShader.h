#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Turns white into transparency.
class ClearWhiteShader : public Shader {
public:
    static constexpr int32_t kKind = 66;

    ClearWhiteShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "ClearWhiteShader"; }
    void drawArrays(int32_t mode, Texture* texture, const Vector* positions, const Vector* texCoords, int32_t count);
};

}  // namespace brelo
