#include "brelo/gl/shader/OnionSkinShader.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdio>

#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/BoxTextureInfo.h"
#include "brelo/gl/BoxTextureScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"

namespace brelo {

namespace {

int32_t queryLimit(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

}  // namespace

OnionSkinShader::OnionSkinShader() : Shader(kKind) {}

int32_t OnionSkinShader::getMaxOnionSkinCount() {
    // One unit, one varying and one attribute more go to the current frame (and one
    // attribute to the positions); the GL state mirrors only its own units.
    return std::max(0, std::min({GlState::kTextureUnitCount - 1, queryLimit(GL_MAX_TEXTURE_IMAGE_UNITS) - 1,
                                 queryLimit(GL_MAX_VARYING_VECTORS) - 1, queryLimit(GL_MAX_VERTEX_ATTRIBS) - 2}));
}

bool OnionSkinShader::loadShader() {
    const int32_t n = textureCount;
    const int32_t m = alphaCount;
    std::string vertex = "#version 100\nattribute vec2 a_position;uniform mat4 u_projection;";
    std::string fragment = "#version 100\nprecision highp float;";
    for (int32_t i = 0; i <= n; ++i) {
        const std::string index = std::to_string(i);
        vertex += "attribute vec2 a_texCoordOnionSkin" + index + ";varying   vec2 v_texCoordOnionSkin" + index + ";";
        fragment += "varying vec2 v_texCoordOnionSkin" + index + ";uniform sampler2D u_textureOnionSkin" + index + ";";
    }
    vertex += "uniform mat4 u_matrix;\nvoid main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n";
    for (int32_t i = 0; i <= n; ++i) {
        const std::string index = std::to_string(i);
        vertex += "  v_texCoordOnionSkin" + index + " = a_texCoordOnionSkin" + index + ";\n";
    }
    vertex += "}\n";
    for (int32_t j = 0; j < m; ++j) {
        fragment += "uniform float u_onionSkinAlpha" + std::to_string(j) + ";";
    }
    fragment += "uniform vec4 u_color;\nvoid main() {\n  vec4 ret = vec4(1.0, 1.0, 1.0, 0.0);\n  float a;\n";
    for (int32_t j = 0; j < m; ++j) {
        const std::string k = std::to_string((j + 1) % (n + 1));
        fragment += "  a = u_onionSkinAlpha" + std::to_string(j) + " * texture2D(u_textureOnionSkin" + k +
                    ", v_texCoordOnionSkin" + k + ").a;\n"
                    "  ret.rgb = a * u_color.rgb + (1.0 - a) * ret.rgb;\n  ret.a = a + (1.0 - a) * ret.a;\n";
    }
    fragment += "  vec4 cur = texture2D(u_textureOnionSkin0, v_texCoordOnionSkin0);\n"
                "  gl_FragColor = vec4(mix(ret.rgb, cur.rgb, cur.a), (1.0 - cur.a) * ret.a);\n}\n";
    std::vector<std::string> attributeNames = {"a_position"};
    std::vector<std::string> uniformNames;
    for (int32_t i = 0; i <= n; ++i) {
        attributeNames.push_back("a_texCoordOnionSkin" + std::to_string(i));
        uniformNames.push_back("u_textureOnionSkin" + std::to_string(i));
    }
    for (int32_t j = 0; j < m; ++j) {
        uniformNames.push_back("u_onionSkinAlpha" + std::to_string(j));
    }
    uniformNames.push_back("u_color");
    std::vector<const char*> attributes;
    std::vector<const char*> uniforms;
    for (const std::string& name : attributeNames) {
        attributes.push_back(name.c_str());
    }
    for (const std::string& name : uniformNames) {
        uniforms.push_back(name.c_str());
    }
    return buildProgram(vertex, fragment, attributes, uniforms);
}

void OnionSkinShader::drawArrays(const BlendConfiguration& blend, float x, float y, float width, float height,
                                 float angle, Texture* current, const std::vector<Texture*>& onionSkins,
                                 const std::vector<float>& opacities, const Color& color) {
    std::vector<Texture*> frames = onionSkins;
    std::vector<float> alphas = opacities;
    const auto limit = static_cast<size_t>(getMaxOnionSkinCount());
    if (frames.size() > limit) {
        std::fprintf(stderr, "Onion skin: %zu frames, at most %zu drawn at once; the rest are left out\n",
                     frames.size(), limit);
        // Opacity j reads frame (j + 1) mod (n + 1), 0 being the current frame; the kept
        // opacities keep that pairing for the shortened list.
        const size_t cycle = frames.size() + 1;
        alphas.clear();
        for (size_t j = 0; j < opacities.size(); ++j) {
            const size_t k = (j + 1) % cycle;
            if (k <= limit) {
                alphas.push_back(opacities[j]);
            }
        }
        frames.resize(limit);
    }
    const auto n = static_cast<int32_t>(frames.size());
    const auto m = static_cast<int32_t>(alphas.size());
    if (n != textureCount || m != alphaCount) {
        textureCount = n;
        alphaCount = m;
        resetProgram();
    }
    GlState* state = GlState::getInstance();
    MatrixStackScope matrixScope;
    state->getMatrixStack()->translate(x, y);
    state->getMatrixStack()->rotate(angle);
    const Vector positions[4] = {Vector(0.0f, 0.0f), Vector(width, 0.0f), Vector(0.0f, height),
                                 Vector(width, height)};
    const Vector corners[4] = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};
    // Place 0 is the current frame's, places 1..n the onion frames'.
    std::vector<const Vector*> places(static_cast<size_t>(n) + 1, corners);
    const Vector* positionsPlace = positions;
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    for (int32_t i = 1; i <= n; ++i) {
        infos.emplace_back(BoxTextureInfoNoUniform(frames[static_cast<size_t>(i - 1)], &places[static_cast<size_t>(i)]));
    }
    infos.emplace_back(BoxTextureInfoNoUniform(current, &places[0]));
    BoxTextureScope boxScope(&positionsPlace, 4, std::move(infos), this, false, &uniforms);
    ShaderScope shaderScope(this);
    BlendScope blendScope(blend);
    setProjectionUniform(uniforms);
    setMatrixUniform(uniforms);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positionsPlace, attributes, true);
    for (int32_t i = 0; i <= n; ++i) {
        addVertexAttribute(i + 1, places[static_cast<size_t>(i)], attributes);
    }
    VertexAttributeScope attributeScope(std::move(attributes));
    TextureScope currentScope(current, 0, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    std::vector<TextureBindInfo> bindings;
    for (int32_t i = 1; i <= n; ++i) {
        bindings.push_back({frames[static_cast<size_t>(i - 1)], i, Texture::Sample});
        setUniformTexture(i, i, uniforms);
    }
    TextureScope framesScope(bindings);
    for (int32_t j = 0; j < m; ++j) {
        setUniformFloat(n + 1 + j, alphas[static_cast<size_t>(j)], uniforms);
    }
    setUniformColor(n + 1 + m, color, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    state->drawArrays(GlState::kModeTriangleStrip, 4);
}

}  // namespace brelo
