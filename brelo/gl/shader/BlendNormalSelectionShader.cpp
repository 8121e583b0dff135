#include "brelo/gl/shader/BlendNormalSelectionShader.h"

#include <vector>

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
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

BlendNormalSelectionShader::BlendNormalSelectionShader(const ShaderId& id) : BlendNormalShader(id) {}

bool BlendNormalSelectionShader::loadShader() {
    const std::string fragment =
        "#version 100\nprecision highp float;\n"
        "uniform sampler2D u_texture0;\nuniform sampler2D u_texture1;\nuniform sampler2D u_texture2;\n"
        "uniform sampler2D u_texture3;\nuniform vec4 u_color;\n"
        "varying vec2 v_texCoord0;\nvarying vec2 v_texCoord1;\nvarying vec2 v_texCoord2;\nvarying vec2 v_texCoord3;\n"
        "void main() {\n"
        "  vec4 t0 = texture2D(u_texture0, v_texCoord0);\n"
        "  vec4 t1 = texture2D(u_texture1, v_texCoord1);\n"
        "  vec4 t2 = texture2D(u_texture2, v_texCoord2);\n"
        "  vec4 t3 = texture2D(u_texture3, v_texCoord3);\n"
        "  float f = t1.a * t3.a * u_color.a;\n" +
        buildMixStatement() + "}\n";
    return buildProgram(
        VertexFormatSource::buildVertexSource({"texCoord0", "texCoord1", "texCoord2", "texCoord3"}, false), fragment,
        {"a_position", "a_texCoord0", "a_texCoord1", "a_texCoord2", "a_texCoord3"},
        {"u_texture0", "u_texture1", "u_texture2", "u_texture3", "u_color"});
}

void BlendNormalSelectionShader::drawArrays(int32_t mode, const Vector* positions, Texture* base,
                                            const Vector* baseTexCoords, Texture* mask, const Vector* maskTexCoords,
                                            Texture* paint, const Vector* paintTexCoords, Texture* selection,
                                            const Vector* selectionTexCoords, int32_t count, const Color& color) {
    const Vector* positionsPlace = positions;
    const Vector* places[4] = {baseTexCoords, maskTexCoords, paintTexCoords, selectionTexCoords};
    Texture* textures[4] = {base, mask, paint, selection};
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    for (int32_t i = 0; i < 4; ++i) {
        infos.emplace_back(textures[i], &places[i], -1);
    }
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
        DrawSetup::texturedAttributes(positionsPlace, {places[0], places[1], places[2], places[3]}));
    setUniformColor(4, color, uniforms);
    std::vector<TextureBindInfo> bindings;
    for (int32_t i = 0; i < 4; ++i) {
        bindings.push_back({textures[i], i, Texture::Sample});
        setUniformTexture(i, i, uniforms);
    }
    TextureScope textureScope(bindings);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
