#include "brelo/gl/shader/AntiAliasedCircleShader.h"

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

AntiAliasedCircleShader::AntiAliasedCircleShader() : Shader(kKind) {}

bool AntiAliasedCircleShader::loadShader() {
    return buildProgram(CircleDraw::getVertexSource(),
                        "precision highp float;\nuniform vec2 u_center;\nuniform lowp vec4 u_base_color;\n"
                        "uniform float u_radius;\nuniform lowp vec4 u_border_color;\nuniform float u_border_width;\n"
                        "void main() {\n"
                        "  float d = distance(gl_FragCoord.xy, u_center);\n"
                        "  float a1 = clamp(-d + u_radius + 0.5, 0.0, 1.0);\n"
                        "  float a2 = clamp(-d + u_radius + u_border_width + 0.5, 0.0, 1.0);\n"
                        "  vec4 c1 = vec4(u_base_color.rgb * a1, a1);\n"
                        "  vec4 c2 = vec4(u_border_color.rgb * a2, a2);\n"
                        "  gl_FragColor = (c1 + (1.0 - a1) * c2) * u_base_color.a;\n"
                        "}\n",
                        {"a_position"}, {"u_center", "u_base_color", "u_radius", "u_border_color", "u_border_width"});
}

void AntiAliasedCircleShader::drawCircle(const Vector* quad, const Vector& center, const Color& baseColor,
                                         float radius, const Color& borderColor, float borderWidth) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorOneMinusSrcAlpha);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(quad, {}));
    setUniformVector(0, center, uniforms);
    setUniformColor(1, baseColor, uniforms);
    setUniformFloat(2, radius, uniforms);
    setUniformColor(3, borderColor, uniforms);
    setUniformFloat(4, borderWidth, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(GlState::kModeTriangleStrip, 4);
}

}  // namespace brelo
