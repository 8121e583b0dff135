#include "brelo/gl/shader/EmphasisShader.h"

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/ComposeSnippets.h"
#include "brelo/gl/shader/PositionOnlyDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

namespace {

bool hasFramebufferFetch() {
    return (GlState::getInstance()->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
}

}  // namespace

EmphasisShader::EmphasisShader() : Shader(kKind) {}

bool EmphasisShader::loadShader() {
    GlState* state = GlState::getInstance();
    std::string fragment = "#version 100\n";
    if (hasFramebufferFetch()) {
        fragment += "#extension " + state->getFramebufferFetchExtension().toUtf8() +
                    " : require\nprecision highp float;\n" + ComposeSnippets::getHslFunctionsSource() +
                    "void main() {\n  vec4 dst = " + state->getFramebufferFetchVariableName().toUtf8() +
                    ";\n  vec4 hsl = rgbToHsl(dst);\n  hsl.z = 0.65 - step(0.5, hsl.z) * 0.3;\n"
                    "  gl_FragColor = hslToRgb(hsl.rgb);\n}\n";
    } else {
        fragment += "precision highp float;\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    }
    return buildProgram(VertexFormatSource::buildVertexSource({}, false), fragment, {"a_position"}, {});
}

void EmphasisShader::drawArrays(int32_t mode, const Vector* positions, int32_t count) {
    BlendConfiguration blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationAdd,
                             hasFramebufferFetch() ? BlendConfiguration::kFactorOne
                                                   : BlendConfiguration::kFactorOneMinusDstColor,
                             BlendConfiguration::kFactorZero, BlendConfiguration::kFactorOne,
                             BlendConfiguration::kFactorOneMinusSrcAlpha);
    PositionOnlyDraw::draw(*this, blend, mode, positions, count);
}

}  // namespace brelo
