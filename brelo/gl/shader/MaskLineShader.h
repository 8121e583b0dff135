#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;
class Vector;

// Lines that stay visible on any background where a mask is set: with framebuffer fetch
// they take the destination's hue at a contrasting lightness, without it they invert the
// destination colour.
class MaskLineShader : public Shader {
public:
    static constexpr int32_t kKind = 199;

    MaskLineShader();

    // The form (fetch or inverting) is fixed when the program is generated.
    bool loadShader() override;
    std::string getShaderName() const override { return "MaskLineShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* mask, const Vector* texCoords, int32_t count,
                    float dstAlpha);
};

}  // namespace brelo
