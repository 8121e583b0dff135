#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

// The inverse of placing over white.
class UnplaceWhiteShader : public Shader {
public:
    static constexpr int32_t kKind = 58;

    UnplaceWhiteShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "UnplaceWhiteShader"; }
};

}  // namespace brelo
