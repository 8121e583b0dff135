#include "brelo/gl/shader/VertexPCTTShader.h"

#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPCTTShader::VertexPCTTShader() : Shader(kKind) {}

bool VertexPCTTShader::loadShader() {
    const std::string fragment =
        "#version 100\n"
        "precision highp float;\n"
        "uniform sampler2D u_texture0;\n"
    "uniform sampler2D u_texture1;\n"
    "uniform lowp vec4 u_color;\n"
    "varying vec2 v_texCoord0;\n"
    "varying vec2 v_texCoord1;"
        "void main() {\n"
        "  gl_FragColor = texture2D(u_texture1, v_texCoord1) * texture2D(u_texture0, v_texCoord0) * u_color.a;"
        "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord0", "texCoord1"}, false), fragment, {"a_position", "a_texCoord0", "a_texCoord1"},
                        {"u_texture0", "u_texture1", "u_color"});
}

}  // namespace brelo
