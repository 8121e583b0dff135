#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/gl/UniformValue.h"

namespace brelo {

class RoundedRectangle;
class Shader;

// The GLSL text shared by the vertex-format programs: their vertex stages and the
// per-fragment rounded-clip coverage.
class VertexFormatSource {
public:
    // A 2-D vertex stage; texCoordNames are the varyings' suffixes ("texCoord", ...).
    static std::string buildVertexSource(const std::vector<const char*>& texCoordNames, bool hasColor);
    // Fragment stage of a rounded-clip program: colourLines compute colourName, which is
    // written scaled by the coverage (all four channels when premultiplied, else alpha).
    static std::string buildRoundedFragmentSource(const std::string& declarations, const std::string& colorLines,
                                                  const char* colorName, bool premultiplied);
    // The positions, sizes and radii of the two clips into three consecutive uniform indices.
    static void setClipUniforms(const Shader& shader, int32_t firstIndex, const std::vector<RoundedRectangle>& clips,
                                UniformVariableMap& map);
};

}  // namespace brelo
