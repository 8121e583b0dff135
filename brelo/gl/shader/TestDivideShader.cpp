#include "brelo/gl/shader/TestDivideShader.h"

#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

TestDivideShader::TestDivideShader() : Shader(kKind) {}

bool TestDivideShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        "#version 100\nprecision highp float;\nuniform sampler2D u_texture;\n"
                        "uniform vec2 u_textureSize1;\nuniform vec2 u_textureSize2;\nvarying vec2 v_texCoord;\n"
                        "void main() {\n"
                        "  vec2 p = floor(v_texCoord * u_textureSize1) + vec2(0.5, 0.5);\n"
                        "  gl_FragColor = texture2D(u_texture, p / u_textureSize2);\n"
                        "}\n",
                        {"a_position", "a_texCoord"}, {"u_texture", "u_textureSize1", "u_textureSize2"});
}

void TestDivideShader::drawArrays(int32_t mode, Texture* texture, const Vector* positions, const Vector* texCoords,
                                  int32_t count) {
    TextureParameterScope parameters(texture, TextureParameterMap::createNearestClamp());
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    TextureScope textureScope(texture, 0, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    setUniformVector(1, texture->getSize(), uniforms);
    setUniformVector(2, texture->getSize(), uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
