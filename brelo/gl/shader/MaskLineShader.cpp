#include "brelo/gl/shader/MaskLineShader.h"

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/ComposeSnippets.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

namespace {

bool isMaskLineFetchAvailable() {
    return (GlState::getInstance()->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
}

}  // namespace

MaskLineShader::MaskLineShader() : Shader(kKind) {}

bool MaskLineShader::loadShader() {
    GlState* state = GlState::getInstance();
    const std::string vertex =
        "#version 100\nuniform mat4 u_projection;\nuniform mat4 u_matrix;\nattribute vec2 a_position;\n"
        "attribute vec2 a_texCoordSrc;\nvarying vec2 v_texCoordSrc;\nvoid main() {\n"
        "  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n  v_texCoordSrc = a_texCoordSrc;\n}\n";
    const std::string common =
        "precision highp float;\nuniform sampler2D u_textureSrc;\nuniform float u_dstAlpha;\nvarying vec2 "
        "v_texCoordSrc;\n";
    std::string fragment = "#version 100\n";
    if (isMaskLineFetchAvailable()) {
        fragment += "#extension " + state->getFramebufferFetchExtension().toUtf8() +
                    " : require\nprecision highp float;\n" + ComposeSnippets::getHslFunctionsSource() + common +
                    "void main() {\n  vec4 src = texture2D(u_textureSrc, v_texCoordSrc);\n  vec4 dst = " +
                    state->getFramebufferFetchVariableName().toUtf8() +
                    ";\n  vec4 hsl = rgbToHsl(dst);\n  hsl.z = 0.65 - step(0.5, hsl.z) * 0.3;\n"
                    "  if (src.a == 0.0) {\n    gl_FragColor = vec4(dst.rgb, 0.0);\n  } else {\n"
                    "    vec4 buf = hslToRgb(hsl.xyz);\n    buf.a = buf.a * u_dstAlpha;\n    gl_FragColor = buf;\n"
                    "  }\n}\n";
    } else {
        fragment += common +
                    "void main() {\n  vec4 dst = vec4(1.0, 1.0, 1.0, u_dstAlpha);\n"
                    "  if (texture2D(u_textureSrc, v_texCoordSrc).a == 0.0) { dst.a = 0.0; }\n"
                    "  gl_FragColor = dst;\n}\n";
    }
    return buildProgram(vertex, fragment, {"a_position", "a_texCoordSrc"}, {"u_textureSrc", "u_dstAlpha"});
}

void MaskLineShader::drawArrays(int32_t mode, const Vector* positions, Texture* mask, const Vector* texCoords,
                                int32_t count, float dstAlpha) {
    ShaderScope shaderScope(this);
    const int32_t colorSource = isMaskLineFetchAvailable() ? BlendConfiguration::kFactorOne
                                                           : BlendConfiguration::kFactorOneMinusDstColor;
    BlendScope blendScope(BlendConfiguration::kEquationAdd, colorSource, BlendConfiguration::kFactorZero,
                          BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOneMinusSrcAlpha);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    setUniformFloat(1, dstAlpha, uniforms);
    setUniformTexture(0, 0, uniforms);
    TextureScope textureScope(mask, 0, Texture::Sample);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
