#include "brelo/gl/shader/OverlayNormalShader.h"

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

OverlayNormalShader::OverlayNormalShader(const ShaderId& id)
    : TextureOverlayShader(id), isAlphaLocked((id.getValue() & ComposeKey::kIsAlphaLocked) != 0) {}

void OverlayNormalShader::chooseFramebufferFetch() {
    isFramebufferFetch = getShaderId().getKind() == kFetchKind &&
                         (GlState::getInstance()->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
}

std::string OverlayNormalShader::buildFragmentSource(const std::string& selectionDeclarations,
                                                     const std::string& selectionLines) const {
    GlState* state = GlState::getInstance();
    std::string s = "#version 100\n";
    if (isFramebufferFetch) {
        s += "#extension " + state->getFramebufferFetchExtension().toUtf8() + " : require\n";
    }
    s += "precision highp float;\nuniform sampler2D u_textureSrc;\nuniform vec4 u_color;\n"
         "varying vec2 v_texCoordSrc;\n" +
         selectionDeclarations;
    if (!isFramebufferFetch) {
        s += "uniform sampler2D u_textureDst;\nvarying vec2 v_texCoordDst;\n";
    }
    s += "void main() {\n  vec4 src = texture2D(u_textureSrc, v_texCoordSrc) * u_color;\n" + selectionLines;
    s += isFramebufferFetch ? "  vec4 d = " + state->getFramebufferFetchVariableName().toUtf8() + ";\n"
                            : std::string("  vec4 d = texture2D(u_textureDst, v_texCoordDst);\n");
    s += "  float sat = 1.0 - (1.0 - d.a) * (1.0 - src.a);\n  if (sat == 0.0) discard;\n";
    if (isAlphaLocked) {
        s += "  gl_FragColor = vec4(mix(d, src, src.a).rgb, d.a);\n";
    } else {
        s += "  gl_FragColor = vec4(mix(d, src, src.a / sat).rgb, sat);\n";
    }
    return s + "}\n";
}

bool OverlayNormalShader::loadShader() {
    chooseFramebufferFetch();
    if (isFramebufferFetch) {
        return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc"}, false),
                            buildFragmentSource("", ""), {"a_position", "a_texCoordSrc"},
                            {"u_textureSrc", "u_color"});
    }
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc", "texCoordDst"}, false),
                        buildFragmentSource("", ""), {"a_position", "a_texCoordSrc", "a_texCoordDst"},
                        {"u_textureSrc", "u_color", "u_textureDst"});
}

void OverlayNormalShader::drawArrays(int32_t mode, const Vector* positions, Texture* destination,
                                     const Vector* destinationTexCoords, Texture* source,
                                     const Vector* sourceTexCoords, int32_t count, const Color& color) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(
        DrawSetup::texturedAttributes(positions, {sourceTexCoords, destinationTexCoords}));
    setUniformColor(1, color, uniforms);
    TextureScope destinationScope(destination, 0, Texture::Sample);
    TextureScope sourceScope(source, 1, Texture::Sample);
    setUniformTexture(2, 0, uniforms);
    setUniformTexture(0, 1, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void OverlayNormalShader::drawArraysFramebufferFetch(int32_t mode, const Vector* positions, Texture* source,
                                                     const Vector* sourceTexCoords, int32_t count,
                                                     const Color& color) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {sourceTexCoords}));
    setUniformColor(1, color, uniforms);
    TextureScope sourceScope(source, 0, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
