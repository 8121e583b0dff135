#include "brelo/gl/shader/CopyWithSelectionShader.h"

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

CopyWithSelectionShader::CopyWithSelectionShader() : Shader(kKind) {}

bool CopyWithSelectionShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord0", "texCoord1"}, false),
                        "#version 100\nprecision highp float;\nuniform sampler2D u_texture0;\n"
                        "uniform sampler2D u_texture1;\nuniform int u_isInvertAlpha;\n"
                        "varying vec2 v_texCoord0;\nvarying vec2 v_texCoord1;\n"
                        "void main() {\n"
                        "  vec4 t0 = texture2D(u_texture0, v_texCoord0);\n"
                        "  float selected = texture2D(u_texture1, v_texCoord1).a;\n"
                        "  if (u_isInvertAlpha != 0) { selected = 1.0 - selected; }\n"
                        "  gl_FragColor = vec4(t0.rgb, t0.a * selected);\n"
                        "}\n",
                        {"a_position", "a_texCoord0", "a_texCoord1"}, {"u_texture0", "u_texture1", "u_isInvertAlpha"});
}

void CopyWithSelectionShader::drawArrays(int32_t mode, const Vector* positions, Texture* texture,
                                         const Vector* texCoords, Texture* selection,
                                         const Vector* selectionTexCoords, bool invert, int32_t count) {
    const Vector* positionsPlace = positions;
    const Vector* places[2] = {texCoords, selectionTexCoords};
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    infos.emplace_back(BoxTextureInfoNoUniform(texture, &places[0]));
    infos.emplace_back(BoxTextureInfoNoUniform(selection, &places[1]));
    BoxTextureScope boxScope(&positionsPlace, count, std::move(infos), this, false, &uniforms);
    if (boxScope.isNothingToDraw()) {
        return;
    }
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    setProjectionUniform(uniforms);
    setMatrixUniform(uniforms);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positionsPlace, {places[0], places[1]}));
    TextureScope selectionScope(selection, 1, Texture::Sample);
    TextureScope textureScope(texture, 0, Texture::Sample);
    setUniformInt(2, invert ? 1 : 0, uniforms);
    setUniformTexture(1, 1, uniforms);
    setUniformTexture(0, 0, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
