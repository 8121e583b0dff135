#include "brelo/gl/shader/VertexPTShader.h"

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPTShader::VertexPTShader() : Shader(kKind) {}

bool VertexPTShader::loadShader() {
    const std::string fragment =
        "#version 100\n"
        "precision highp float;\n"
        "uniform sampler2D u_texture;\n"
    "uniform lowp vec4 u_base_color;\n"
    "varying vec2 v_texCoord;"
        "void main() {\n"
        "  gl_FragColor = u_base_color * texture2D(u_texture, v_texCoord);"
        "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false), fragment, {"a_position", "a_texCoord"},
                        {"u_texture", "u_base_color"});
}

void VertexPTShader::setVertexAttributes(const Vector* positions, const Vector* texCoords,
                                         std::vector<VertexAttribute>& list) {
    addVertexAttribute(0, positions, list, true);
    addVertexAttribute(1, texCoords, list);
}

void VertexPTShader::setBaseColorUniform(const Shader& shader, const Color& color, UniformVariableMap& map) {
    shader.setUniformColor(1, color, map);
}

void VertexPTShader::setBaseColorUniform(const Color& color, UniformVariableMap& map) const {
    setBaseColorUniform(*this, color, map);
}

void VertexPTShader::drawTexture(const BlendConfiguration& blend, int32_t mode, Texture* texture,
                                 const Vector* positions, const Vector* texCoords, int32_t count, const Color& color) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(blend);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    std::vector<VertexAttribute> attributes;
    setVertexAttributes(positions, texCoords, attributes);
    setBaseColorUniform(color, uniforms);
    TextureScope textureScope(texture, 0, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
