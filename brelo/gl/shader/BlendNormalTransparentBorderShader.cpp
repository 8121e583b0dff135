#include "brelo/gl/shader/BlendNormalTransparentBorderShader.h"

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

BlendNormalTransparentBorderShader::BlendNormalTransparentBorderShader() : Shader(kKind) {}

bool BlendNormalTransparentBorderShader::loadShader() {
    const std::string fragment =
        "#version 100\nprecision highp float;\n"
        "uniform sampler2D u_textureSrc;\nuniform sampler2D u_textureDst;\n"
        "varying vec2 v_texCoordSrc;\nvarying vec2 v_texCoordDst;\n"
        "void main() {\n"
        "  vec4 d = texture2D(u_textureDst, v_texCoordDst);\n"
        "  vec4 src = vec4(1.0, 1.0, 1.0, 0.0);\n"
        "  if (all(greaterThanEqual(v_texCoordSrc, vec2(0.0))) && all(lessThanEqual(v_texCoordSrc, vec2(1.0)))) {\n"
        "    src = texture2D(u_textureSrc, v_texCoordSrc);\n"
        "  }\n"
        "  float sat = src.a + d.a * (1.0 - src.a);\n"
        // A transparent result is written as transparent white.
        "  gl_FragColor = sat == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : vec4(mix(d.rgb, src.rgb, src.a / sat), sat);\n"
        "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc", "texCoordDst"}, false), fragment,
                        {"a_position", "a_texCoordSrc", "a_texCoordDst"}, {"u_textureSrc", "u_textureDst"});
}

void BlendNormalTransparentBorderShader::drawArrays(int32_t mode, const Vector* positions, Texture* destination,
                                                    const Vector* destinationTexCoords, Texture* source,
                                                    const Vector* sourceTexCoords, int32_t count) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(
        DrawSetup::texturedAttributes(positions, {sourceTexCoords, destinationTexCoords}));
    TextureScope sourceScope(source, 0, Texture::Sample);
    TextureScope destinationScope(destination, 1, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    setUniformTexture(1, 1, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
