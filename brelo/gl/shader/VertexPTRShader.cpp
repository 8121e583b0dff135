#include "brelo/gl/shader/VertexPTRShader.h"

#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPTRShader::VertexPTRShader(bool premultiplied) : VertexPTRShader(premultiplied, kPremultipliedKind) {}

VertexPTRShader::VertexPTRShader(bool premultiplied, int32_t premultipliedKind)
    : RoundedClipShader(premultiplied ? premultipliedKind : premultipliedKind + 1) {}

bool VertexPTRShader::loadShader() {
    const bool premultiplied = (getShaderId().getKind() % 2) == 1;
    const std::string fragment = VertexFormatSource::buildRoundedFragmentSource(
        "uniform sampler2D u_texture;\n"
        "uniform lowp vec4 u_base_color;\n"
        "varying vec2 v_texCoord;\n", "  vec4 texColor = u_base_color * texture2D(u_texture, v_texCoord);\n", "texColor", premultiplied);
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false), fragment, {"a_position", "a_texCoord"},
                        {"u_texture", "u_base_color", "u_posList", "u_sizeList", "u_radiusList"});
}

void VertexPTRShader::drawArrays(int32_t mode, const Vector* positions, const Vector* texCoords, int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips) {
    if (clips.size() != 2 || color.a == 0) {
        return;
    }
    ShaderScope shaderScope(this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    setUniformColor(1, color, uniforms);
    VertexFormatSource::setClipUniforms(*this, 2, clips, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void VertexPTRShader::drawClipped(int32_t mode, const Vector* positions, const Color* colors, const Vector* texCoords,
                         int32_t count, const Color& color, const std::vector<RoundedRectangle>& clips) {
    drawArrays(mode, positions, texCoords, count, color, clips);
}

}  // namespace brelo
