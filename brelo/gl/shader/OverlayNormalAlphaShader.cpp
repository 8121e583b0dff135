#include "brelo/gl/shader/OverlayNormalAlphaShader.h"

#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

OverlayNormalAlphaShader::OverlayNormalAlphaShader() : Shader(kKind) {}

bool OverlayNormalAlphaShader::loadShader() {
    GlState* state = GlState::getInstance();
    isFramebufferFetch = (state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
    std::string s = "#version 100\n";
    if (isFramebufferFetch) {
        s += "#extension " + state->getFramebufferFetchExtension().toUtf8() + " : require\n";
    }
    s += "precision highp float;\nuniform sampler2D u_textureSrc;\nuniform float u_alpha;\n"
         "varying vec2 v_texCoordSrc;\n";
    if (isFramebufferFetch) {
        s += "void main() {\n  float a = texture2D(u_textureSrc, v_texCoordSrc).a * u_alpha;\n"
             "  if (a <= 0.0) discard;\n  float da = " +
             state->getFramebufferFetchVariableName().toUtf8() + ".a;\n";
    } else {
        s += "uniform sampler2D u_textureDst;\nvarying vec2 v_texCoordDst;\n"
             "void main() {\n  float a = texture2D(u_textureSrc, v_texCoordSrc).a * u_alpha;\n"
             "  float da = texture2D(u_textureDst, v_texCoordDst).a;\n  if (a <= 0.0 && da <= 0.0) discard;\n";
    }
    s += "  gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0 - (1.0 - da) * (1.0 - a));\n}\n";
    if (isFramebufferFetch) {
        return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc"}, false), s,
                            {"a_position", "a_texCoordSrc"}, {"u_textureSrc", "u_alpha"});
    }
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc", "texCoordDst"}, false), s,
                        {"a_position", "a_texCoordSrc", "a_texCoordDst"}, {"u_textureSrc", "u_alpha", "u_textureDst"});
}

}  // namespace brelo
