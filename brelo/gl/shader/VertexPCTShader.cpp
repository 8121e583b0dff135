#include "brelo/gl/shader/VertexPCTShader.h"

#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPCTShader::VertexPCTShader() : Shader(kKind) {}

bool VertexPCTShader::loadShader() {
    const std::string fragment =
        "#version 100\n"
        "precision highp float;\n"
        "uniform sampler2D u_texture;\n"
    "varying vec2 v_texCoord;\n"
    "varying lowp vec4 v_color;"
        "void main() {\n"
        "  gl_FragColor = v_color * texture2D(u_texture, v_texCoord);"
        "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, true), fragment, {"a_position", "a_texCoord", "a_color"},
                        {"u_texture"});
}

void VertexPCTShader::setVertexAttributes(const Vector* positions, const Vector* texCoords, const Color* colors,
                                          std::vector<VertexAttribute>& list) {
    addVertexAttribute(0, positions, list, true);
    addVertexAttribute(1, texCoords, list);
    addVertexAttribute(2, colors, list);
}

}  // namespace brelo
