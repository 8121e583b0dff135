#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

// The union of a source's alpha (scaled by "u_alpha") with the destination's, written as
// white; callers bind and draw it themselves.
class OverlayNormalAlphaShader : public Shader {
public:
    static constexpr int32_t kKind = 26;

    OverlayNormalAlphaShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "OverlayNormalAlphaShader"; }
    bool getIsFramebufferFetch() const { return isFramebufferFetch; }

private:
    bool isFramebufferFetch = false;
};

}  // namespace brelo
