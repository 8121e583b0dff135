#include "brelo/gl/shader/VertexPCRShader.h"

#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPCRShader::VertexPCRShader(bool premultiplied) : RoundedClipShader(premultiplied ? kPremultipliedKind : kStraightKind) {}

bool VertexPCRShader::loadShader() {
    const bool premultiplied = (getShaderId().getKind() % 2) == 1;
    const std::string fragment = VertexFormatSource::buildRoundedFragmentSource(
        "varying lowp vec4 v_color;\n", "", "v_color", premultiplied);
    return buildProgram(VertexFormatSource::buildVertexSource({}, true), fragment, {"a_position", "a_color"},
                        {"u_posList", "u_sizeList", "u_radiusList"});
}

void VertexPCRShader::drawArrays(int32_t mode, const Vector* positions, const Color* colors, int32_t count, const std::vector<RoundedRectangle>& clips) {
    if (clips.size() != 2) {
        return;
    }
    ShaderScope shaderScope(this);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positions, attributes, true);
    addVertexAttribute(1, colors, attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexFormatSource::setClipUniforms(*this, 0, clips, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void VertexPCRShader::drawClipped(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords,
                         int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips) {
    drawArrays(mode, positions, colors, count, clips);
}

}  // namespace brelo
