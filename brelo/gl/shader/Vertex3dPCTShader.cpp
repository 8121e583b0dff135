#include "brelo/gl/shader/Vertex3dPCTShader.h"

#include "brelo/engine/String.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"

namespace brelo {

Vertex3dPCTShader::Vertex3dPCTShader(const ShaderId& id) : Shader(id) {}

void Vertex3dPCTShader::writeVertexSource(std::ostringstream& out) {
    out << "#version 100\n"
           "attribute vec3 a_position;\n"
           "attribute vec2 a_texCoord;\n"
           "attribute vec4 a_color;\n"
           "uniform mat4 u_perspective;\n"
           "varying vec2 v_texCoord;\n"
           "varying lowp vec4 v_color;\n"
           "void main() {\n"
           "  gl_Position = -(u_perspective * vec4(a_position, 1.0));\n"
           "  gl_Position.z = 0.0;\n"
           "  v_texCoord = a_texCoord;\n"
           "  v_color = a_color / 255.0;\n"
           "}\n";
}

void Vertex3dPCTShader::writeFragmentSource(std::ostringstream& out) {
    const bool fetch = getShaderId().getKind() == kFramebufferFetchKind;
    out << "#version 100\n";
    GlState* state = GlState::getInstance();
    if (fetch) {
        out << "#extension " << state->getFramebufferFetchExtension().toUtf8() << " : require\n";
    }
    out << "precision highp float;\n"
           "uniform sampler2D u_texture;\n"
           "varying vec2 v_texCoord;\n"
           "varying lowp vec4 v_color;\n"
           "void main() {\n";
    if (fetch) {
        out << "  vec4 dst = " << state->getFramebufferFetchVariableName().toUtf8() << ";\n"
            << "  vec4 src = v_color * texture2D(u_texture, v_texCoord);\n"
               "  float sat = src.a + (1.0 - src.a) * dst.a;\n"
               "  gl_FragColor = vec4(mix(dst.rgb, src.rgb, src.a / sat), sat);\n";
    } else {
        out << "  gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n";
    }
    out << "}\n";
}

bool Vertex3dPCTShader::loadShader() {
    std::ostringstream vertex;
    std::ostringstream fragment;
    writeVertexSource(vertex);
    writeFragmentSource(fragment);
    return buildProgram(vertex.str(), fragment.str(), {"a_position", "a_texCoord", "a_color"}, {"u_texture"});
}

void Vertex3dPCTShader::setVertexAttributes(const Vector3* positions, const Vector* texCoords, const Color* colors,
                                            std::vector<VertexAttribute>& list) {
    addVertexAttribute(0, positions, list);
    addVertexAttribute(1, texCoords, list);
    addVertexAttribute(2, colors, list);
}

void Vertex3dPCTShader::drawArrays(int32_t mode, const Vector3* positions, const Color* colors,
                                   const Vector* texCoords, int32_t count) {
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    ShaderScope shaderScope(this);
    std::vector<VertexAttribute> attributes;
    setVertexAttributes(positions, texCoords, colors, attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms;
    setPerspectiveUniform(uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
