#include "brelo/gl/shader/ExpandRgbComposeShader.h"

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

namespace brelo {

namespace {

constexpr int32_t kCoverageAlpha = 0;
constexpr int32_t kFillTexture = 0;
constexpr int32_t kFillMask = 1;
constexpr int32_t kFillSize = 2;

}  // namespace

ExpandRgbComposeShader::ExpandRgbComposeShader(const ShaderId& id) : Shader(id) {}

bool ExpandRgbComposeShader::loadShader() {
    if (getShaderId().getKind() == kCoverageKind) {
        return buildProgram(
            "attribute vec2 a_position;uniform mat4 u_projection;uniform mat4 u_matrix;\n"
            "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n}\n",
            "precision highp float;\nuniform float u_alpha;\n"
            "void main() {\n"
            "  gl_FragColor = gl_FrontFacing ? vec4(u_alpha, 0.0, 0.0, u_alpha) : vec4(0.0, 0.0, u_alpha, u_alpha);\n"
            "}\n",
            {"a_position"}, {"u_alpha"});
    }
    const bool placedBlack = (getShaderId().getValue() & kPlacedBlack) != 0;
    const std::string fragment =
        std::string(
            "precision highp float;\nvarying vec2 v_texCoordSrc;\nvarying vec2 v_texCoordMask;\n"
            "uniform sampler2D u_texture;\nuniform sampler2D u_mask;\nuniform vec2 u_size;\n"
            "void main() {\n  vec4 c = texture2D(u_texture, v_texCoordSrc);\n"
            "  vec4 m = texture2D(u_mask, v_texCoordMask);\n  float a = max(m.r, m.b);\n"
            "  if (m.r > 0.0 && m.b > 0.0) {\n    if (c.a == 0.0) {\n"
            "      c = texture2D(u_texture, v_texCoordSrc + vec2(0.0, -1.0) / u_size);\n"
            "      if (c.a == 0.0) { c = texture2D(u_texture, v_texCoordSrc + vec2(0.0, 1.0) / u_size); }\n"
            "      if (c.a == 0.0) { c = texture2D(u_texture, v_texCoordSrc + vec2(-1.0, 0.0) / u_size); }\n"
            "      if (c.a == 0.0) { c = texture2D(u_texture, v_texCoordSrc + vec2(1.0, 0.0) / u_size); }\n"
            "    }\n") +
        (placedBlack ? "    c = c * a;\n" : "    c.a = c.a * a;\n") +
        "  }\n  gl_FragColor = c.a == 0.0 ? vec4(0.0) : c;\n}\n";
    return buildProgram(
        "attribute vec2 a_position;attribute vec2 a_texCoordSrc;attribute vec2 a_texCoordMask;"
        "uniform mat4 u_projection;uniform mat4 u_matrix;varying vec2 v_texCoordSrc;varying vec2 v_texCoordMask;\n"
        "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
        "  v_texCoordSrc = a_texCoordSrc;\n  v_texCoordMask = a_texCoordMask;\n}\n",
        fragment, {"a_position", "a_texCoordSrc", "a_texCoordMask"}, {"u_texture", "u_mask", "u_size"});
}

void ExpandRgbComposeShader::drawCoverage(int32_t mode, const Vector* positions, float alpha, int32_t count) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorOne);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {}));
    setUniformFloat(kCoverageAlpha, alpha, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void ExpandRgbComposeShader::drawArrays(int32_t mode, const Vector* positions, Texture* texture,
                                        const Vector* texCoords, Texture* mask, const Vector* maskTexCoords,
                                        int32_t count) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords, maskTexCoords}));
    TextureScope textureScope({{texture, 0, Texture::Sample}, {mask, 1, Texture::Sample}});
    setUniformTexture(kFillTexture, 0, uniforms);
    setUniformTexture(kFillMask, 1, uniforms);
    setUniformVector(kFillSize, texture->getTextureSize(), uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
