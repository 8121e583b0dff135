#include "brelo/gl/shader/GradationComposeShader.h"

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

namespace brelo {

GradationComposeShader::GradationComposeShader(const ShaderId& id) : Shader(id) {}

bool GradationComposeShader::loadShader() {
    return buildProgram(
        "attribute vec2 a_position;attribute vec2 a_texCoordSrc;attribute vec2 a_texCoordDst;"
        "attribute vec2 a_texCoordSel;uniform mat4 u_projection;uniform mat4 u_matrix;varying vec2 v_texCoordSrc;"
        "varying vec2 v_texCoordDst;varying vec2 v_texCoordSel;\n"
        "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
        "  v_texCoordSrc = a_texCoordSrc;\n  v_texCoordDst = a_texCoordDst;\n  v_texCoordSel = a_texCoordSel;\n}\n",
        "precision highp float;\nvarying vec2 v_texCoordSrc;\nvarying vec2 v_texCoordDst;\nvarying vec2 "
        "v_texCoordSel;\n"
        "uniform sampler2D u_textureSrc;\nuniform sampler2D u_textureDst;\nuniform sampler2D u_textureSel;\n"
        "void main() {\n  vec4 src = texture2D(u_textureSrc, v_texCoordSrc);\n"
        "  float selA = texture2D(u_textureSel, v_texCoordSel).a;\n"
        "  vec4 ret = texture2D(u_textureDst, v_texCoordDst);\n  src.rgb *= src.a;\n  ret.rgb *= ret.a;\n"
        "  ret = mix(ret, src, selA);\n"
        "  if (ret.a > 0.0) { ret.rgb /= ret.a; } else { ret.rgb = vec3(1.0, 1.0, 1.0); }\n"
        "  gl_FragColor = ret;\n}\n",
        {"a_position", "a_texCoordSrc", "a_texCoordDst", "a_texCoordSel"},
        {"u_textureSrc", "u_textureDst", "u_textureSel"});
}

void GradationComposeShader::drawArrays(int32_t mode, const Vector* positions, Texture* source,
                                        const Vector* sourceTexCoords, Texture* destination,
                                        const Vector* destinationTexCoords, Texture* selection,
                                        const Vector* selectionTexCoords, int32_t count) {
    const Vector* positionsPlace = positions;
    const Vector* sourcePlace = sourceTexCoords;
    const Vector* destinationPlace = destinationTexCoords;
    const Vector* selectionPlace = selectionTexCoords;
    // The box scope only remaps coordinates here; the program is not loaded yet.
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    infos.push_back(BoxTextureInfoNoUniform(source, &sourcePlace));
    infos.push_back(BoxTextureInfoNoUniform(destination, &destinationPlace));
    infos.push_back(BoxTextureInfoNoUniform(selection, &selectionPlace));
    BoxTextureScope boxScope(&positionsPlace, count, std::move(infos), this, false, &uniforms);
    if (boxScope.isNothingToDraw()) {
        return;
    }
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap drawUniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(
        DrawSetup::texturedAttributes(positionsPlace, {sourcePlace, destinationPlace, selectionPlace}));
    TextureScope textureScope(
        {{source, 0, Texture::Sample}, {destination, 1, Texture::Sample}, {selection, 2, Texture::Sample}});
    setUniformTexture(0, 0, drawUniforms);
    setUniformTexture(1, 1, drawUniforms);
    setUniformTexture(2, 2, drawUniforms);
    UniformVariablesScope uniformScope(std::move(drawUniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
