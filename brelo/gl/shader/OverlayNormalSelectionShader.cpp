#include "brelo/gl/shader/OverlayNormalSelectionShader.h"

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
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

OverlayNormalSelectionShader::OverlayNormalSelectionShader(const ShaderId& id) : OverlayNormalShader(id) {}

bool OverlayNormalSelectionShader::loadShader() {
    chooseFramebufferFetch();
    std::string lines = "  float l = texture2D(u_textureSel, v_texCoordSel).a;\n";
    if ((getShaderId().getValue() & ComposeKey::kEmptySelectionIsFull) != 0) {
        lines += "  if (l == 0.0) { l = 1.0; }\n";
    }
    lines += "  src.a *= l;\n";
    const std::string fragment =
        buildFragmentSource("uniform sampler2D u_textureSel;\nvarying vec2 v_texCoordSel;\n", lines);
    if (isFramebufferFetch) {
        return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc", "texCoordSel"}, false), fragment,
                            {"a_position", "a_texCoordSrc", "a_texCoordSel"},
                            {"u_textureSrc", "u_textureSel", "u_color"});
    }
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc", "texCoordSel", "texCoordDst"}, false),
                        fragment, {"a_position", "a_texCoordSrc", "a_texCoordSel", "a_texCoordDst"},
                        {"u_textureSrc", "u_textureSel", "u_color", "u_textureDst"});
}

void OverlayNormalSelectionShader::draw(int32_t mode, const Vector* positions, Texture* destination,
                                        const Vector* destinationTexCoords, Texture* source,
                                        const Vector* sourceTexCoords, Texture* selection,
                                        const Vector* selectionTexCoords, int32_t count, const Color& color) {
    const bool fetch = destination == nullptr;
    const Vector* positionsPlace = positions;
    const Vector* destinationPlace = destinationTexCoords;
    const Vector* sourcePlace = sourceTexCoords;
    const Vector* selectionPlace = selectionTexCoords;
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    if (!fetch) {
        infos.emplace_back(destination, &destinationPlace, -1);
    }
    infos.emplace_back(source, &sourcePlace, -1);
    infos.emplace_back(selection, &selectionPlace, -1);
    BoxTextureScope boxScope(&positionsPlace, count, std::move(infos), this, false, &uniforms);
    if (boxScope.isNothingToDraw()) {
        return;
    }
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    setProjectionUniform(uniforms);
    setMatrixUniform(uniforms);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positionsPlace, attributes, true);
    addVertexAttribute(1, sourcePlace, attributes);
    addVertexAttribute(2, selectionPlace, attributes);
    if (!fetch) {
        addVertexAttribute(3, destinationPlace, attributes);
    }
    VertexAttributeScope attributeScope(std::move(attributes));
    setUniformColor(2, color, uniforms);
    std::vector<TextureBindInfo> bindings;
    int32_t unit = 0;
    if (!fetch) {
        bindings.push_back({destination, unit, Texture::Sample});
        setUniformTexture(3, unit++, uniforms);
    }
    bindings.push_back({source, unit, Texture::Sample});
    setUniformTexture(0, unit++, uniforms);
    bindings.push_back({selection, unit, Texture::Sample});
    setUniformTexture(1, unit, uniforms);
    TextureScope textureScope(bindings);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void OverlayNormalSelectionShader::drawArrays(int32_t mode, const Vector* positions, Texture* destination,
                                              const Vector* destinationTexCoords, Texture* source,
                                              const Vector* sourceTexCoords, Texture* selection,
                                              const Vector* selectionTexCoords, int32_t count, const Color& color) {
    draw(mode, positions, destination, destinationTexCoords, source, sourceTexCoords, selection, selectionTexCoords,
         count, color);
}

void OverlayNormalSelectionShader::drawArraysFramebufferFetch(int32_t mode, const Vector* positions, Texture* source,
                                                              const Vector* sourceTexCoords, Texture* selection,
                                                              const Vector* selectionTexCoords, int32_t count,
                                                              const Color& color) {
    draw(mode, positions, nullptr, nullptr, source, sourceTexCoords, selection, selectionTexCoords, count, color);
}

}  // namespace brelo
