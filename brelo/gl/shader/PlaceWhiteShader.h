#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

// Straight colour composited over white, alpha kept.
class PlaceWhiteShader : public Shader {
public:
    static constexpr int32_t kKind = 57;

    PlaceWhiteShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "PlaceWhiteShader"; }
};

}  // namespace brelo
