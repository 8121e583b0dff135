#pragma once

#include <cstdint>
#include <vector>

#include "brelo/gl/Shader.h"

namespace brelo {

struct Color;
class RoundedRectangle;

// A vertex-format program that clips each fragment to up to two rounded rectangles. The
// GL state's draw operations hand whole draws to it while a rounded clip is in force; the
// classes themselves live with the drawing shaders.
class RoundedClipShader : public Shader {
public:
    using Shader::Shader;

    // Arrays the class does not read may be null; clips must hold two entries (innermost
    // first), else nothing is drawn.
    virtual void drawClipped(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords,
                             int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips) = 0;
};

}  // namespace brelo
