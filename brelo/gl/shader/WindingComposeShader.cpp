#include "brelo/gl/shader/WindingComposeShader.h"

#include <cmath>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

WindingComposeShader::WindingComposeShader(const ShaderId& id) : Shader(id) {}

bool WindingComposeShader::loadShader() {
    const std::string coverage = getShaderId().getKind() == kClampedKind ? "min(1.0, abs(c.r - c.b) * 255.0)"
                                                                         : "abs(c.r - c.b) * 255.0";
    const std::string fragment =
        "#version 100\nprecision highp float;\nuniform sampler2D u_texture;\nuniform lowp vec4 u_base_color;\n"
        "uniform float u_overlayWeight;\nvarying vec2 v_texCoord;\nvoid main() {\n"
        "  vec4 c = texture2D(u_texture, v_texCoord);\n"
        "  gl_FragColor = vec4(u_base_color.rgb, " +
        coverage + " * u_overlayWeight * u_base_color.a);\n}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false), fragment,
                        {"a_position", "a_texCoord"}, {"u_texture", "u_base_color", "u_overlayWeight"});
}

void WindingComposeShader::drawArrays(int32_t mode, const Vector* positions, Texture* counts, const Vector* texCoords,
                                      int32_t count, const Color* color, float overlayWeight) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kEquationAdd,
                                             BlendConfiguration::kFactorOne, BlendConfiguration::kFactorZero,
                                             BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOne));
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    setUniformColor(1, *color, uniforms);
    setUniformFloat(2, overlayWeight, uniforms);
    TextureScope countsScope(counts, 0, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

std::vector<float> WindingComposeShader::calculateSampleWeights(uint8_t sampleCount, int32_t* gridSize) {
    const int32_t n = sampleCount;
    const int32_t c = n <= 1 ? 1 : (n <= 3 ? 2 : (n <= 8 ? 3 : 4));
    *gridSize = c;
    std::vector<float> weights(static_cast<size_t>(c * c), 0.0f);
    if (n == 0) {
        return weights;
    }
    const float step = static_cast<float>(n) / static_cast<float>(c * c);
    float d = 0.0f;
    for (float& weight : weights) {
        const float e = d + step;
        weight = (std::round(e) - std::round(d)) / static_cast<float>(n);
        d = e;
    }
    return weights;
}

}  // namespace brelo
