#include "brelo/gl/shader/VertexPTRIgnoreRgbShader.h"

#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

VertexPTRIgnoreRgbShader::VertexPTRIgnoreRgbShader(bool premultiplied)
    : VertexPTRShader(premultiplied, kPremultipliedKind) {}

bool VertexPTRIgnoreRgbShader::loadShader() {
    const bool premultiplied = (getShaderId().getKind() % 2) == 1;
    const std::string fragment = VertexFormatSource::buildRoundedFragmentSource(
        "uniform sampler2D u_texture;\n"
        "uniform lowp vec4 u_base_color;\n"
        "varying vec2 v_texCoord;\n", "  vec4 color = u_base_color;\n"
        "  color.a *= texture2D(u_texture, v_texCoord).a;\n", "color", premultiplied);
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false), fragment, {"a_position", "a_texCoord"},
                        {"u_texture", "u_base_color", "u_posList", "u_sizeList", "u_radiusList"});
}

}  // namespace brelo
