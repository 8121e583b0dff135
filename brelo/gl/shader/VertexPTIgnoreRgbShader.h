#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class VertexPTIgnoreRgbShader : public Shader {
public:
    static constexpr int32_t kKind = 6;

    VertexPTIgnoreRgbShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPTIgnoreRgbShader"; }
};

}  // namespace brelo
