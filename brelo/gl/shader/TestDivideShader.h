#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Samples every fragment at the centre of the texel that contains it.
class TestDivideShader : public Shader {
public:
    static constexpr int32_t kKind = 214;

    TestDivideShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "TestDivideShader"; }
    void drawArrays(int32_t mode, Texture* texture, const Vector* positions, const Vector* texCoords, int32_t count);
};

}  // namespace brelo
