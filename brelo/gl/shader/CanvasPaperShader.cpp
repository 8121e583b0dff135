#include "brelo/gl/shader/CanvasPaperShader.h"

#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/ComposeSnippets.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

namespace {

bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

CanvasPaperShader::CanvasPaperShader() : Shader(kKind) {}

bool CanvasPaperShader::loadShader() {
    GlState* state = GlState::getInstance();
    const bool fetch = (state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
    std::string vertex =
        "attribute vec2 a_position;uniform mat4 u_projection;uniform mat4 u_matrix;attribute vec2 a_texCoordSrc;"
        "varying vec2 v_texCoordSrc;";
    if (!fetch) {
        vertex += "attribute vec2 a_texCoordDst;varying vec2 v_texCoordDst;";
    }
    vertex += "\nvoid main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
              "  v_texCoordSrc = a_texCoordSrc;\n";
    if (!fetch) {
        vertex += "  v_texCoordDst = a_texCoordDst;\n";
    }
    vertex += "}\n";
    std::string fragment;
    if (fetch) {
        fragment = "#extension " + state->getFramebufferFetchExtension().toUtf8() + " : require\n";
    }
    fragment += "precision highp float;uniform vec4 u_color;uniform vec4 u_color2;varying vec2      v_texCoordSrc;"
                "uniform sampler2D u_textureSrc;";
    if (!fetch) {
        fragment += "varying vec2      v_texCoordDst;uniform sampler2D u_textureDst;";
    }
    fragment += "uniform float u_dstAlpha;\n";
    if (ComposeSnippets::isHslBlendType(blendMode1) || ComposeSnippets::isHslBlendType(blendMode2)) {
        fragment += ComposeSnippets::getHslFunctionsSource();
    }
    if (ComposeSnippets::isLuminosityBlendType(blendMode1) || ComposeSnippets::isLuminosityBlendType(blendMode2)) {
        fragment += ComposeSnippets::getLuminosityFunctionsSource();
    }
    if (ComposeSnippets::isSaturationBlendType(blendMode1) || ComposeSnippets::isSaturationBlendType(blendMode2)) {
        fragment += ComposeSnippets::getSaturationFunctionsSource();
    }
    fragment += "void main() {\n  vec4 dst, ret, one, v1, v2, v3;float flag, sat, a0, a1, a2, a3, sa, da;\n";
    fragment += fetch ? "  dst = " + state->getFramebufferFetchVariableName().toUtf8() + ";\n"
                      : std::string("  dst = texture2D(u_textureDst, v_texCoordDst);\n");
    fragment += "  vec4 paper = texture2D(u_textureSrc, v_texCoordSrc);\n"
                "  vec4 src = paper;\n  if (src.a != 0.0) { src *= u_color; }\n"
                "  dst.a *= u_dstAlpha;\n" +
                ComposeSnippets::getBlendSnippet(blendMode1, alphaLock, true) +
                "  src = vec4(mix(dst, ret, src.a).rgb, dst.a);\n  dst = src;\n"
                "  src = paper;\n  if (src.a != 0.0) { src *= u_color2; }\n" +
                ComposeSnippets::getBlendSnippet(blendMode2, alphaLock, true) +
                "  src = vec4(mix(dst, ret, src.a).rgb, dst.a);\n  gl_FragColor = src;\n}\n";
    if (fetch) {
        return buildProgram(vertex, fragment, {"a_position", "a_texCoordSrc"},
                            {"u_textureSrc", "u_color", "u_color2", "u_dstAlpha"});
    }
    return buildProgram(vertex, fragment, {"a_position", "a_texCoordSrc", "a_texCoordDst"},
                        {"u_textureSrc", "u_color", "u_color2", "u_dstAlpha", "u_textureDst"});
}

void CanvasPaperShader::draw(int32_t mode, const Vector* positions, Texture* destination,
                             const Vector* destinationTexCoords, Texture* paper, const Vector* paperTexCoords,
                             int32_t count, float dstAlpha, int32_t newBlendMode1, const Color& newColor1,
                             int32_t newBlendMode2, const Color& newColor2) {
    if (newBlendMode1 != blendMode1 || newBlendMode2 != blendMode2 || !sameColor(newColor1, color1) ||
        !sameColor(newColor2, color2)) {
        blendMode1 = newBlendMode1;
        blendMode2 = newBlendMode2;
        color1 = newColor1;
        color2 = newColor2;
        resetProgram();
    }
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    std::vector<VertexAttribute> attributes;
    addVertexAttribute(0, positions, attributes, true);
    addVertexAttribute(1, paperTexCoords, attributes);
    if (destination != nullptr) {
        addVertexAttribute(2, destinationTexCoords, attributes);
    }
    VertexAttributeScope attributeScope(std::move(attributes));
    setUniformColor(1, color1, uniforms);
    setUniformColor(2, color2, uniforms);
    setUniformFloat(3, dstAlpha, uniforms);
    std::vector<TextureBindInfo> bindings;
    if (destination != nullptr) {
        bindings.push_back({paper, 1, Texture::Sample});
        bindings.push_back({destination, 0, Texture::Sample});
        setUniformTexture(0, 1, uniforms);
        setUniformTexture(4, 0, uniforms);
    } else {
        bindings.push_back({paper, 0, Texture::Sample});
        setUniformTexture(0, 0, uniforms);
    }
    TextureScope textureScope(bindings);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void CanvasPaperShader::drawArrays(int32_t mode, const Vector* positions, Texture* destination,
                                   const Vector* destinationTexCoords, Texture* paper, const Vector* paperTexCoords,
                                   int32_t count, float dstAlpha, int32_t newBlendMode1, const Color& newColor1,
                                   int32_t newBlendMode2, const Color& newColor2) {
    draw(mode, positions, destination, destinationTexCoords, paper, paperTexCoords, count, dstAlpha, newBlendMode1,
         newColor1, newBlendMode2, newColor2);
}

void CanvasPaperShader::drawArraysWithFramebufferFetch(int32_t mode, const Vector* positions, Texture* paper,
                                                       const Vector* paperTexCoords, int32_t count, float dstAlpha,
                                                       int32_t newBlendMode1, const Color& newColor1,
                                                       int32_t newBlendMode2, const Color& newColor2) {
    draw(mode, positions, nullptr, nullptr, paper, paperTexCoords, count, dstAlpha, newBlendMode1, newColor1,
         newBlendMode2, newColor2);
}

}  // namespace brelo
