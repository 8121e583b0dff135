#include "brelo/gl/shader/VertexPCShader.h"

#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPCShader::VertexPCShader() : Shader(kKind) {}

bool VertexPCShader::loadShader() {
    const std::string fragment =
        "#version 100\n"
        "precision highp float;\n"
        "varying lowp vec4 v_color;"
        "void main() {\n"
        "  gl_FragColor = v_color;"
        "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({}, true), fragment, {"a_position", "a_color"},
                        {});
}

void VertexPCShader::setVertexAttributes(const Vector* positions, const Color* colors,
                                         std::vector<VertexAttribute>& list) const {
    addVertexAttribute(0, positions, list, true);
    addVertexAttribute(1, colors, list);
}

}  // namespace brelo
