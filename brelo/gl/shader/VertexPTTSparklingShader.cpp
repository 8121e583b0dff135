#include "brelo/gl/shader/VertexPTTSparklingShader.h"

#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

namespace {

std::unique_ptr<TextureParameterScope> sparkleParameters(Texture* sparkle) {
    // Parameter 0 is the magnification filter, 1 the minification one.
    return std::make_unique<TextureParameterScope>(sparkle, 0, GlState::kParameterLinear, 1,
                                                   GlState::kParameterLinearMipmapLinear, 2,
                                                   GlState::kParameterClampToEdge, 3, GlState::kParameterClampToEdge);
}

}  // namespace

VertexPTTSparklingShader::VertexPTTSparklingShader(const ShaderId& id)
    : Shader(id), sparkleTextureCount(id.getKind() == kTwoSparklesKind ? 2 : 1) {}

bool VertexPTTSparklingShader::loadShader() {
    const bool two = sparkleTextureCount == 2;
    std::string vertex =
        "#version 100\nuniform mat4 u_projection;\nuniform mat4 u_matrix;\nattribute vec2 a_position;\n"
        "attribute vec2 a_centerCoord;\nattribute vec2 a_texCoord0;\nvarying vec2 v_centerCoord;\n"
        "varying vec2 v_texCoord0;\n";
    if (two) {
        vertex += "attribute vec2 a_texCoord1;\nvarying vec2 v_texCoord1;\n";
    }
    vertex += "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
              "  v_centerCoord = a_centerCoord;\n  v_texCoord0 = a_texCoord0;\n";
    if (two) {
        vertex += "  v_texCoord1 = a_texCoord1;\n";
    }
    vertex += "}\n";
    std::string fragment =
        "#version 100\nprecision highp float;\nuniform sampler2D u_textureSrc;\nuniform sampler2D u_texture0;\n"
        "varying vec2 v_centerCoord;\nvarying vec2 v_texCoord0;\n";
    fragment += two ? "uniform sampler2D u_texture1;\nvarying vec2 v_texCoord1;\n" : "uniform float u_grad_p;\n";
    // The hue of the centre texel, rebuilt at full saturation and the same lightness.
    fragment +=
        "void main() {\n  vec4 m = texture2D(u_textureSrc, v_centerCoord);\n"
        "  float cmin = min(min(m.r, m.g), m.b);\n  float cmax = max(max(m.r, m.g), m.b);\n"
        "  float lightness = (cmin + cmax) / 2.0;\n  float delta = cmax - cmin;\n  float hue = 0.0;\n"
        "  if (cmin != cmax) {\n"
        "    if (m.b == cmin) { hue = (m.g - m.r) / delta + 1.0; }\n"
        "    else if (m.r == cmin) { hue = (m.b - m.g) / delta + 3.0; }\n"
        "    else { hue = (m.r - m.b) / delta + 5.0; }\n  }\n"
        "  float del = 1.0 - abs(2.0 * lightness - 1.0);\n  float hi = lightness + del / 2.0;\n"
        "  float lo = lightness - del / 2.0;\n"
        "  if (hue < 1.0) { m.rgb = vec3(hi, lo + del * hue, lo); }\n"
        "  else if (hue < 2.0) { m.rgb = vec3(lo + del * (2.0 - hue), hi, lo); }\n"
        "  else if (hue < 3.0) { m.rgb = vec3(lo, hi, lo + del * (hue - 2.0)); }\n"
        "  else if (hue < 4.0) { m.rgb = vec3(lo, lo + del * (4.0 - hue), hi); }\n"
        "  else if (hue < 5.0) { m.rgb = vec3(lo + del * (hue - 4.0), lo, hi); }\n"
        "  else { m.rgb = vec3(hi, lo, lo + del * (6.0 - hue)); }\n"
        "  m = clamp(vec4(m.rgb, 1.0), 0.0, 1.0);\n";
    if (two) {
        // Where neither sparkle covers the fragment nothing is drawn, not a division by 0.
        fragment +=
            "  float ta0 = texture2D(u_texture0, v_texCoord0).a;\n  float ta1 = texture2D(u_texture1, v_texCoord1).a;\n"
            "  m.a = ta0;\n  vec4 tex1 = vec4(1.0, 1.0, 1.0, ta1);\n  vec4 mi = clamp(m + tex1, 0.0, 1.0);\n"
            "  float sa = 1.0 - (1.0 - ta0) * (1.0 - ta1);\n"
            "  if (sa == 0.0) {\n    gl_FragColor = vec4(0.0);\n  } else {\n"
            "    vec3 c = clamp((mi.rgb * ta0 * ta1 + m.rgb * ta0 * (1.0 - ta1) + tex1.rgb * ta1 * (1.0 - ta0)) / sa, "
            "0.0, 1.0);\n    gl_FragColor = vec4(c, sa);\n  }\n}\n";
        return buildProgram(vertex, fragment, {"a_position", "a_centerCoord", "a_texCoord0", "a_texCoord1"},
                            {"u_textureSrc", "u_texture0", "u_texture1"});
    }
    fragment += "  float a = texture2D(u_texture0, v_texCoord0).a;\n"
                "  vec4 c = a < u_grad_p ? m : mix(m, vec4(1.0), (a - u_grad_p) / (1.0 - u_grad_p));\n"
                "  gl_FragColor = vec4(c.rgb, a);\n}\n";
    return buildProgram(vertex, fragment, {"a_position", "a_centerCoord", "a_texCoord0"},
                        {"u_textureSrc", "u_texture0", "u_grad_p"});
}

void VertexPTTSparklingShader::draw(int32_t mode, Texture* source, const Vector* positions,
                                    const Vector* centerCoords, Texture* sparkle0, const Vector* texCoords0,
                                    Texture* sparkle1, const Vector* texCoords1, float gradientPoint,
                                    int32_t count) {
    const bool two = sparkleTextureCount == 2;
    ShaderScope shaderScope(this);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(
        two ? DrawSetup::texturedAttributes(positions, {centerCoords, texCoords0, texCoords1})
            : DrawSetup::texturedAttributes(positions, {centerCoords, texCoords0}));
    std::vector<std::unique_ptr<TextureParameterScope>> parameterScopes;
    std::vector<TextureBindInfo> textures = {{sparkle0, 1, Texture::Sample}};
    parameterScopes.push_back(sparkleParameters(sparkle0));
    setUniformTexture(1, 1, uniforms);
    if (two) {
        parameterScopes.push_back(sparkleParameters(sparkle1));
        textures.push_back({sparkle1, 2, Texture::Sample});
        setUniformTexture(2, 2, uniforms);
    } else {
        setUniformFloat(2, gradientPoint, uniforms);
    }
    textures.push_back({source, 0, Texture::Sample});
    setUniformTexture(0, 0, uniforms);
    TextureScope textureScope(textures);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void VertexPTTSparklingShader::drawArrays(int32_t mode, Texture* source, const Vector* positions,
                                          const Vector* centerCoords, Texture* sparkle0, const Vector* texCoords0,
                                          Texture* sparkle1, const Vector* texCoords1, int32_t count) {
    draw(mode, source, positions, centerCoords, sparkle0, texCoords0, sparkle1, texCoords1, 0.0f, count);
}

void VertexPTTSparklingShader::drawArraysWithGradient(int32_t mode, Texture* source, const Vector* positions,
                                                      const Vector* centerCoords, Texture* sparkle0,
                                                      const Vector* texCoords0, float gradientPoint, int32_t count) {
    draw(mode, source, positions, centerCoords, sparkle0, texCoords0, nullptr, nullptr, gradientPoint, count);
}

}  // namespace brelo
