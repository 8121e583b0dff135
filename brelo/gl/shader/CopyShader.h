#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Copies a texture into the target, blending off.
class CopyShader : public Shader {
public:
    static constexpr int32_t kKind = 53;

    CopyShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "CopyShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* texture, const Vector* texCoords, int32_t count);
};

}  // namespace brelo
