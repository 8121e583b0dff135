#include "brelo/gl/shader/BlendNormalShader.h"

#include <vector>

#include "brelo/geometry/CompatibilityFlags.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/BoxTextureInfo.h"
#include "brelo/gl/BoxTextureScope.h"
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

BlendNormalShader::BlendNormalShader(const ShaderId& id)
    : Shader(id), isAlphaLocked((id.getValue() & ComposeKey::kIsAlphaLocked) != 0) {}

std::string BlendNormalShader::buildMixStatement() const {
    if (isAlphaLocked) {
        return "  gl_FragColor = vec4(mix(t0, t2, f).rgb, t0.a);\n";
    }
    if ((CompatibilityFlags::getInstance().load() & CompatibilityFlags::kLegacy) != 0) {
        return "  gl_FragColor = mix(t0, t2, f);\n";
    }
    // Mixed premultiplied; a transparent result is written as transparent white.
    return "  vec4 an = mix(vec4(t0.rgb * t0.a, t0.a), vec4(t2.rgb * t2.a, t2.a), f);\n"
           "  gl_FragColor = an.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : vec4(an.rgb / an.a, an.a);\n";
}

bool BlendNormalShader::loadShader() {
    const std::string fragment =
        "#version 100\nprecision highp float;\n"
        "uniform sampler2D u_texture0;\nuniform sampler2D u_texture1;\nuniform sampler2D u_texture2;\n"
        "uniform vec4 u_color;\n"
        "varying vec2 v_texCoord0;\nvarying vec2 v_texCoord1;\nvarying vec2 v_texCoord2;\n"
        "void main() {\n"
        "  vec4 t0 = texture2D(u_texture0, v_texCoord0);\n"
        "  vec4 t1 = texture2D(u_texture1, v_texCoord1);\n"
        "  vec4 t2 = texture2D(u_texture2, v_texCoord2);\n"
        "  float f = t1.a * u_color.a;\n" +
        buildMixStatement() + "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord0", "texCoord1", "texCoord2"}, false),
                        fragment, {"a_position", "a_texCoord0", "a_texCoord1", "a_texCoord2"},
                        {"u_texture0", "u_texture1", "u_texture2", "u_color"});
}

void BlendNormalShader::drawArrays(int32_t mode, const Vector* positions, Texture* base, const Vector* baseTexCoords,
                                   Texture* mask, const Vector* maskTexCoords, Texture* paint,
                                   const Vector* paintTexCoords, int32_t count, const Color& color) {
    const Vector* positionsPlace = positions;
    const Vector* places[3] = {baseTexCoords, maskTexCoords, paintTexCoords};
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    infos.emplace_back(base, &places[0], -1);
    infos.emplace_back(mask, &places[1], -1);
    infos.emplace_back(paint, &places[2], -1);
    BoxTextureScope boxScope(&positionsPlace, count, std::move(infos), this, false, &uniforms);
    if (boxScope.isNothingToDraw()) {
        return;
    }
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    setProjectionUniform(uniforms);
    setMatrixUniform(uniforms);
    VertexAttributeScope attributeScope(
        DrawSetup::texturedAttributes(positionsPlace, {places[0], places[1], places[2]}));
    setUniformColor(3, color, uniforms);
    TextureScope baseScope(base, 0, Texture::Sample);
    TextureScope maskScope(mask, 1, Texture::Sample);
    TextureScope paintScope(paint, 2, Texture::Sample);
    for (int32_t i = 0; i < 3; ++i) {
        setUniformTexture(i, i, uniforms);
    }
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
