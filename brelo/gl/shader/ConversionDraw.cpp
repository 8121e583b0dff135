#include "brelo/gl/shader/ConversionDraw.h"

#include <memory>
#include <optional>
#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/BoxTextureInfo.h"
#include "brelo/gl/BoxTextureScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Shader.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

std::string ConversionDraw::buildFlatFragment(const std::string& declarations, const std::string& body) {
    return "#version 100\nprecision highp float;\nuniform sampler2D u_texture;\nvarying vec2 v_texCoord;\n" +
           declarations + "void main() {\n  vec4 s = texture2D(u_texture, v_texCoord);\n" + body + "}\n";
}

void ConversionDraw::drawFlat(Shader& shader, int32_t mode, const Vector* positions, Texture* texture,
                              const Vector* texCoords, int32_t count, int32_t bindMode, bool boxConversion,
                              bool blendingOff, UniformVariableMap&& extraUniforms) {
    const Vector* positionsPlace = positions;
    const Vector* coordinatesPlace = texCoords;
    UniformVariableMap uniforms = std::move(extraUniforms);
    std::optional<BoxTextureScope> boxScope;
    if (boxConversion) {
        std::vector<BoxTextureInfo> infos;
        infos.emplace_back(BoxTextureInfoNoUniform(texture, &coordinatesPlace));
        boxScope.emplace(&positionsPlace, count, std::move(infos), &shader, false, &uniforms);
        if (boxScope->isNothingToDraw()) {
            return;
        }
    }
    ShaderScope shaderScope(&shader);
    std::optional<BlendScope> blendScope;
    if (blendingOff) {
        blendScope.emplace(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                           BlendConfiguration::kFactorZero);
    }
    shader.setProjectionUniform(uniforms);
    shader.setMatrixUniform(uniforms);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positionsPlace, {coordinatesPlace}));
    TextureScope textureScope(texture, 0, bindMode);
    shader.setUniformTexture(0, 0, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
