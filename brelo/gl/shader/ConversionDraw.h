#pragma once

#include <cstdint>
#include <string>

#include "brelo/gl/UniformValue.h"

namespace brelo {

class Shader;
class Texture;

// The draw shared by the copy and conversion programs of the flat stage ("a_position",
// "a_texCoord"; sampler "u_texture" at uniform index 0): the texture on unit 0, optionally
// its box conversion and blending off, then the caller's extra uniform values.
class ConversionDraw {
public:
    // The fragment source of a flat program: s is the texel; body writes gl_FragColor.
    static std::string buildFlatFragment(const std::string& declarations, const std::string& body);
    static void drawFlat(Shader& shader, int32_t mode, const Vector* positions, Texture* texture,
                         const Vector* texCoords, int32_t count, int32_t bindMode, bool boxConversion,
                         bool blendingOff, UniformVariableMap&& extraUniforms);
};

}  // namespace brelo
