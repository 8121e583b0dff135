#include "brelo/gl/shader/QuarterAnnularShader.h"

#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/CircleDraw.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

QuarterAnnularShader::QuarterAnnularShader(const ShaderId& id)
    : QuarterRingShader(id), premultiplyColor(((id.getValue() >> kPremultiplyShift) & kVariantMask) == 1 ? 1 : 0) {}

bool QuarterAnnularShader::loadShader() {
    const std::string fragment =
        std::string("precision highp float;\nuniform vec2 u_center;\nuniform float u_radius;\nuniform float u_width;\n"
                    "uniform lowp vec4 u_color;\nvoid main() {\n"
                    "  float fromCenter = distance(gl_FragCoord.xy, u_center);\n"
                    "  float dist = abs(u_radius - fromCenter);\n"
                    "  float a = clamp(-dist + u_width * 0.5 + 0.5, 0.0, 1.0);\n") +
        (premultiplyColor == 1 ? " gl_FragColor = vec4(u_color.rgb * a, a) * u_color.a;" : " gl_FragColor = u_color * a;") +
        "\n}\n";
    return buildProgram(CircleDraw::getVertexSource(), fragment, {"a_position"},
                        {"u_center", "u_radius", "u_width", "u_color"});
}

void QuarterAnnularShader::drawRing(const Vector* quad, const Vector& center, float radius, float width,
                                    const Color& color) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorOneMinusSrcAlpha);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(quad, {}));
    setUniformVector(0, center, uniforms);
    setUniformFloat(1, radius, uniforms);
    setUniformFloat(2, width, uniforms);
    setUniformColor(3, color, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(GlState::kModeTriangleStrip, 4);
}

}  // namespace brelo
