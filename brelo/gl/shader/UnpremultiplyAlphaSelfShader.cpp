#include "brelo/gl/shader/UnpremultiplyAlphaSelfShader.h"

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/PositionOnlyDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

UnpremultiplyAlphaSelfShader::UnpremultiplyAlphaSelfShader() : Shader(kKind) {}

bool UnpremultiplyAlphaSelfShader::loadShader() {
    GlState* state = GlState::getInstance();
    const std::string fragment = "#version 100\n#extension " + state->getFramebufferFetchExtension().toUtf8() +
                                 " : require\nprecision highp float;\nvoid main() {\n  vec4 s = " +
                                 state->getFramebufferFetchVariableName().toUtf8() +
                                 ";\n  gl_FragColor = s.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : vec4(s.rgb / s.a, "
                                 "s.a);\n}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({}, false), fragment, {"a_position"}, {});
}

void UnpremultiplyAlphaSelfShader::drawArrays(int32_t mode, const Vector* positions, int32_t count) {
    PositionOnlyDraw::draw(*this, BlendConfiguration(), mode, positions, count);
}

}  // namespace brelo
