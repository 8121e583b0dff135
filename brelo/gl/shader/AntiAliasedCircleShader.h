#pragma once

#include <string>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

// A filled disc with a border ring, its edges antialiased from the distance to a centre in
// window pixels; the output is premultiplied.
class AntiAliasedCircleShader : public Shader {
public:
    static constexpr int32_t kKind = 67;

    AntiAliasedCircleShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "AntiAliasedCircleShader"; }
    void drawCircle(const Vector* quad, const Vector& center, const Color& baseColor, float radius,
                    const Color& borderColor, float borderWidth);
};

}  // namespace brelo
