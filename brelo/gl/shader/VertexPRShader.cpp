#include "brelo/gl/shader/VertexPRShader.h"

#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPRShader::VertexPRShader(bool premultiplied) : RoundedClipShader(premultiplied ? kPremultipliedKind : kStraightKind) {}

bool VertexPRShader::loadShader() {
    const bool premultiplied = (getShaderId().getKind() % 2) == 1;
    const std::string fragment = VertexFormatSource::buildRoundedFragmentSource(
        "uniform lowp vec4 u_base_color;\n", "", "u_base_color", premultiplied);
    return buildProgram(VertexFormatSource::buildVertexSource({}, false), fragment, {"a_position"},
                        {"u_base_color", "u_posList", "u_sizeList", "u_radiusList"});
}

void VertexPRShader::drawArrays(int32_t mode, const Vector* positions, int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips) {
    if (clips.size() != 2 || color.a == 0) {
        return;
    }
    ShaderScope shaderScope(this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {}));
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    setUniformColor(0, color, uniforms);
    VertexFormatSource::setClipUniforms(*this, 1, clips, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void VertexPRShader::drawClipped(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords,
                         int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips) {
    drawArrays(mode, positions, count, color, clips);
}

}  // namespace brelo
