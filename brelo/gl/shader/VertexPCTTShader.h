#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class VertexPCTTShader : public Shader {
public:
    static constexpr int32_t kKind = 10;

    VertexPCTTShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPCTTShader"; }
};

}  // namespace brelo
