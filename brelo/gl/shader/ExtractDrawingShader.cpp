#include "brelo/gl/shader/ExtractDrawingShader.h"

#include <vector>

#include "brelo/gl/BlendConfiguration.h"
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

ExtractDrawingShader::ExtractDrawingShader(const ShaderId& id) : Shader(id) {}

bool ExtractDrawingShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc", "texCoordSel"}, false),
                        "#version 100\nprecision highp float;\nuniform sampler2D u_textureSrc;\n"
                        "uniform sampler2D u_textureSel;\nuniform float u_paramL;\nuniform float u_paramH;\n"
                        "uniform float u_paramM;\nvarying vec2 v_texCoordSrc;\nvarying vec2 v_texCoordSel;\n"
                        "void main() {\n"
                        "  vec4 s = texture2D(u_textureSrc, v_texCoordSrc);\n"
                        "  float a = texture2D(u_textureSel, v_texCoordSel).a;\n"
                        "  float g = dot(s, vec4(0.298912, 0.586611, 0.114478, 0.0));\n"
                        "  g = g * s.a + 1.0 - s.a;\n"
                        "  float t = (g - u_paramL) / (u_paramH - u_paramL);\n"
                        "  if (g <= u_paramL) { g = 0.0; }\n"
                        "  else if (g <= u_paramL + (u_paramH - u_paramL) * u_paramM) {\n"
                        "    g = t * (1.0 - u_paramM) / u_paramM;\n"
                        "  } else if (g < u_paramH) { g = 1.0 - (1.0 - t) * u_paramM / (1.0 - u_paramM); }\n"
                        "  else { g = 1.0; }\n"
                        "  gl_FragColor = vec4(mix(s.rgb, s.rgb + g, a), s.a);\n"
                        "}\n",
                        {"a_position", "a_texCoordSrc", "a_texCoordSel"},
                        {"u_textureSrc", "u_textureSel", "u_paramL", "u_paramH", "u_paramM"});
}

void ExtractDrawingShader::drawArrays(int32_t mode, Texture* source, const Vector* positions,
                                      const Vector* sourceTexCoords, Texture* selection,
                                      const Vector* selectionTexCoords, float low, float middle, float high,
                                      int32_t count) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(
        DrawSetup::texturedAttributes(positions, {sourceTexCoords, selectionTexCoords}));
    TextureScope sourceScope(source, 0, Texture::Sample);
    TextureScope selectionScope(selection, 1, Texture::Sample);
    setUniformFloat(2, low, uniforms);
    setUniformFloat(3, high, uniforms);
    setUniformFloat(4, middle, uniforms);
    setUniformTexture(0, 0, uniforms);
    setUniformTexture(1, 1, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
