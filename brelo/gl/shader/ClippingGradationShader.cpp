#include "brelo/gl/shader/ClippingGradationShader.h"

#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/image/Color.h"

namespace brelo {

namespace {

constexpr int32_t kClipTexture = 0;
constexpr int32_t kClipStartColor = 1;
constexpr int32_t kClipEndColor = 2;
constexpr int32_t kClipAlpha = 3;

}  // namespace

ClippingGradationShader::ClippingGradationShader(const ShaderId& id)
    : Shader(id), straightColor(((id.getValue() & kColorFormMask) >> kColorFormShift) == 1) {}

bool ClippingGradationShader::loadShader() {
    std::string fragment =
        "precision highp float;\nvarying vec2 v_texCoord;\nvarying float v_colorPos;\nuniform sampler2D u_texture;\n"
        "uniform vec4 u_startColor;\nuniform vec4 u_endColor;\nuniform float u_alpha;\n"
        "void main() {\n  vec4 dst = texture2D(u_texture, v_texCoord);\n"
        "  if (dst.a == 0.0) {\n    gl_FragColor = dst;\n    return;\n  }\n"
        "  vec4 src = mix(u_startColor, u_endColor, v_colorPos);\n  vec4 ret;\n";
    fragment += straightColor ? "  ret.rgb = src.rgb * src.a + dst.rgb * (1.0 - src.a);\n  ret.a = dst.a * u_alpha;\n"
                              : "  ret = src + dst * (1.0 - src.a);\n  ret.rgb = ret.rgb / ret.a;\n"
                                "  ret.a = dst.a * u_alpha;\n  ret.rgb = ret.rgb * ret.a;\n";
    fragment += "  gl_FragColor = ret;\n}\n";
    return buildProgram(
        "attribute vec2 a_position;attribute vec2 a_texCoord;attribute float a_colorPos;uniform mat4 u_projection;"
        "uniform mat4 u_matrix;varying vec2 v_texCoord;varying float v_colorPos;\n"
        "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
        "  v_texCoord = a_texCoord;\n  v_colorPos = a_colorPos;\n}\n",
        fragment, {"a_position", "a_texCoord", "a_colorPos"}, {"u_texture", "u_startColor", "u_endColor", "u_alpha"});
}

void ClippingGradationShader::drawArrays(int32_t mode, Texture* texture, const Vector* positions,
                                         const Vector* texCoords, const float* colorPositions, const Color& startColor,
                                         const Color& endColor, float alpha, int32_t count) {
    ShaderScope shaderScope(this);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    std::vector<VertexAttribute> attributes = DrawSetup::texturedAttributes(positions, {texCoords});
    addVertexAttribute(2, colorPositions, attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    TextureScope textureScope(texture, 0, Texture::Sample);
    setUniformTexture(kClipTexture, 0, uniforms);
    setUniformColor(kClipStartColor, startColor, uniforms);
    setUniformColor(kClipEndColor, endColor, uniforms);
    setUniformFloat(kClipAlpha, alpha, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
