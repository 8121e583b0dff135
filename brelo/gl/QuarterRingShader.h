#pragma once

#include "brelo/gl/Shader.h"

namespace brelo {

struct Color;

// The program that draws an antialiased ring segment around a centre in window pixels,
// clipped to the quad drawn. The curve drawer draws through it; the class itself lives
// with the drawing shaders.
class QuarterRingShader : public Shader {
public:
    using Shader::Shader;

    virtual void drawRing(const Vector* quad, const Vector& center, float radius, float width,
                          const Color& color) = 0;
};

}  // namespace brelo
