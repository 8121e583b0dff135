#include "brelo/gl/shader/VertexPTIgnoreRgbShader.h"

#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPTIgnoreRgbShader::VertexPTIgnoreRgbShader() : Shader(kKind) {}

bool VertexPTIgnoreRgbShader::loadShader() {
    const std::string fragment =
        "#version 100\n"
        "precision highp float;\n"
        "uniform sampler2D u_texture;\n"
    "uniform lowp vec4 u_base_color;\n"
    "varying vec2 v_texCoord;"
        "void main() {\n"
        "  vec4 color = u_base_color;\n"
    "  color.a *= texture2D(u_texture, v_texCoord).a;\n"
    "  gl_FragColor = color;"
        "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false), fragment, {"a_position", "a_texCoord"},
                        {"u_texture", "u_base_color"});
}

}  // namespace brelo
