#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

// A mark that stays visible on any background: with framebuffer fetch the destination's
// lightness is set to 0.35 on light and 0.65 on dark colours; without it white, which the
// blend turns into the inverted destination.
class EmphasisShader : public Shader {
public:
    static constexpr int32_t kKind = 29;

    EmphasisShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "EmphasisShader"; }
    void drawArrays(int32_t mode, const Vector* positions, int32_t count);
};

}  // namespace brelo
