#include "brelo/gl/shader/VertexPCTRShader.h"

#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPCTRShader::VertexPCTRShader(bool premultiplied) : RoundedClipShader(premultiplied ? kPremultipliedKind : kStraightKind) {}

bool VertexPCTRShader::loadShader() {
    const bool premultiplied = (getShaderId().getKind() % 2) == 1;
    const std::string fragment = VertexFormatSource::buildRoundedFragmentSource(
        "uniform sampler2D u_texture;\n"
        "varying vec2 v_texCoord;\n"
        "varying lowp vec4 v_color;\n", "  vec4 texColor = v_color * texture2D(u_texture, v_texCoord);\n", "texColor", premultiplied);
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, true), fragment, {"a_position", "a_texCoord", "a_color"},
                        {"u_texture", "u_posList", "u_sizeList", "u_radiusList"});
}

void VertexPCTRShader::drawArrays(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords, int32_t count, const std::vector<RoundedRectangle>& clips) {
    if (clips.size() != 2) {
        return;
    }
    ShaderScope shaderScope(this);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positions, attributes, true);
    addVertexAttribute(1, texCoords, attributes);
    addVertexAttribute(2, colors, attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexFormatSource::setClipUniforms(*this, 1, clips, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void VertexPCTRShader::drawClipped(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords,
                         int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips) {
    drawArrays(mode, positions, colors, texCoords, count, clips);
}

}  // namespace brelo
