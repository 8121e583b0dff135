#include "brelo/gl/shader/VertexPShader.h"

#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPShader::VertexPShader() : Shader(kKind) {}

bool VertexPShader::loadShader() {
    const std::string fragment =
        "#version 100\n"
        "precision highp float;\n"
        "uniform lowp vec4 u_base_color;"
        "void main() {\n"
        "  gl_FragColor = u_base_color;"
        "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({}, false), fragment, {"a_position"},
                        {"u_base_color"});
}

void VertexPShader::setVertexAttributes(const Vector* positions, std::vector<VertexAttribute>& list) const {
    addVertexAttribute(0, positions, list, true);
}

void VertexPShader::setBaseColorUniform(const Color& color, UniformVariableMap& map) const {
    setUniformColor(0, color, map);
}

}  // namespace brelo
