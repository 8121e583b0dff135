#include "brelo/gl/shader/WindingDrawShader.h"

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/shader/PositionOnlyDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

WindingDrawShader::WindingDrawShader(const ShaderId& id) : Shader(id) {}

bool WindingDrawShader::loadShader() {
    const bool swapped = getShaderId().getKind() == kSwappedKind;
    const std::string front = swapped ? "vec4(0.0, 0.0, 1.0 / 255.0, 0.0)" : "vec4(1.0 / 255.0, 0.0, 0.0, 0.0)";
    const std::string back = swapped ? "vec4(1.0 / 255.0, 0.0, 0.0, 0.0)" : "vec4(0.0, 0.0, 1.0 / 255.0, 0.0)";
    const std::string fragment = "#version 100\nprecision highp float;\nvoid main() {\n  gl_FragColor = gl_FrontFacing ? " +
                                 front + " : " + back + ";\n}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({}, false), fragment, {"a_position"}, {});
}

void WindingDrawShader::drawArrays(int32_t mode, const Vector* positions, int32_t count) {
    PositionOnlyDraw::draw(*this,
                           BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationAdd,
                                              BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOne,
                                              BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOne),
                           mode, positions, count);
}

}  // namespace brelo
