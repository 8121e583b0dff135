#include "brelo/gl/shader/VertexFormatSource.h"

#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/Shader.h"

namespace brelo {

namespace {

// Coverage of the two innermost rounded clips at this fragment, in window pixels.
constexpr char kRoundedClipFunction[] =
    "uniform vec2 u_posList[2];\n"
    "uniform vec2 u_sizeList[2];\n"
    "uniform float u_radiusList[2];\n"
    "float roundedClipAlpha() {\n"
    "  vec2 p = gl_FragCoord.xy;\n"
    "  float alpha = 1.0;\n"
    "  for (int i = 0; i < 2; i++) {\n"
    "    float r = u_radiusList[i];\n"
    "    if (r == 0.0) break;\n"
    "    vec2 o = u_posList[i];\n"
    "    vec2 s = u_sizeList[i];\n"
    "    if (p.x < o.x || p.x > o.x + s.x || p.y < o.y || p.y > o.y + s.y) { alpha = 0.0; break; }\n"
    "    if ((o.x + r <= p.x && p.x <= o.x + s.x - r) || (o.y + r <= p.y && p.y <= o.y + s.y - r)) continue;\n"
    "    vec2 c = vec2(p.x <= o.x + r ? o.x + r : o.x + s.x - r, p.y <= o.y + r ? o.y + r : o.y + s.y - r);\n"
    "    alpha = min(alpha, clamp(r - distance(p, c) + 0.5, 0.0, 1.0));\n"
    "    if (alpha == 0.0) break;\n"
    "  }\n"
    "  return alpha;\n"
    "}\n";

}  // namespace

std::string VertexFormatSource::buildVertexSource(const std::vector<const char*>& texCoordNames, bool hasColor) {
    std::string source =
        "#version 100\n"
        "attribute vec2 a_position;\n"
        "uniform mat4 u_projection;\n"
        "uniform mat4 u_matrix;\n";
    for (const char* name : texCoordNames) {
        source += std::string("attribute vec2 a_") + name + ";\nvarying vec2 v_" + name + ";\n";
    }
    if (hasColor) {
        source += "attribute vec4 a_color;\nvarying lowp vec4 v_color;\n";
    }
    source += "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n";
    for (const char* name : texCoordNames) {
        source += std::string("  v_") + name + " = a_" + name + ";\n";
    }
    if (hasColor) {
        source += "  v_color = a_color / 255.0;\n";
    }
    return source + "}\n";
}

std::string VertexFormatSource::buildRoundedFragmentSource(const std::string& declarations,
                                                           const std::string& colorLines, const char* colorName,
                                                           bool premultiplied) {
    std::string source = "#version 100\nprecision highp float;\n" + declarations + kRoundedClipFunction +
                         "void main() {\n  float alpha = roundedClipAlpha();\n" + colorLines;
    if (premultiplied) {
        source += std::string("  gl_FragColor = ") + colorName + " * alpha;\n";
    } else {
        source += std::string("  gl_FragColor = vec4(") + colorName + ".rgb, " + colorName + ".a * alpha);\n";
    }
    return source + "}\n";
}

void VertexFormatSource::setClipUniforms(const Shader& shader, int32_t firstIndex,
                                         const std::vector<RoundedRectangle>& clips, UniformVariableMap& map) {
    std::vector<Vector> positions;
    std::vector<Vector> sizes;
    std::vector<float> radii;
    for (const RoundedRectangle& clip : clips) {
        positions.push_back(clip.getPosition());
        sizes.push_back(clip.getSize());
        radii.push_back(clip.getRadius());
    }
    shader.setUniformVectorArray(firstIndex, positions, map);
    shader.setUniformVectorArray(firstIndex + 1, sizes, map);
    shader.setUniformFloatArray(firstIndex + 2, radii, map);
}

}  // namespace brelo
