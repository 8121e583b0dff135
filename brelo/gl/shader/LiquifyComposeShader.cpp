#include "brelo/gl/shader/LiquifyComposeShader.h"

#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/LiquifyDrawShader.h"

namespace brelo {

namespace {

constexpr int32_t kComposeTexture = 0;
constexpr int32_t kComposeImage = 1;
constexpr int32_t kComposeImageSize = 2;
constexpr int32_t kComposeStrength = 3;
constexpr int32_t kComposeMapSize = 4;
constexpr int32_t kComposeResolution = 5;
constexpr int32_t kIdentitySize = 0;
constexpr int32_t kIdentityResolution = 1;

}  // namespace

LiquifyComposeShader::LiquifyComposeShader(const ShaderId& id)
    : Shader(id), mapEncoding(LiquifyDrawShader::readEncoding(id)) {}

bool LiquifyComposeShader::loadShader() {
    const bool positions = LiquifyDrawShader::isPositionEncoding(mapEncoding);
    if (getShaderId().getKind() == kIdentityKind) {
        const std::string vertex =
            "attribute vec2 a_position;attribute vec2 a_texCoord;uniform mat4 u_projection;uniform mat4 u_matrix;"
            "varying vec2 v_texCoord;\n"
            "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
            "  v_texCoord = a_texCoord;\n}\n";
        const std::string fragment =
            "precision highp float;\nvarying vec2 v_texCoord;\nuniform vec2 u_size;\n"
            "uniform vec2 u_resolution;\n" +
            LiquifyDrawShader::writeEncodingFunctions(mapEncoding) +
            "void main() {\n  gl_FragColor = toInner(floor(v_texCoord * u_size) + 0.5);\n}\n";
        return buildProgram(vertex, fragment, {"a_position", "a_texCoord"}, {"u_size", "u_resolution"});
    }
    const bool selection = getUsesSelection();
    std::string vertex =
        "attribute vec2 a_position;attribute vec2 a_texCoord;attribute vec2 a_texCoordDst;uniform mat4 u_projection;"
        "uniform mat4 u_matrix;varying vec2 v_texCoord;varying vec2 v_texCoordDst;";
    if (selection) {
        vertex += "attribute vec2 a_texCoordSel;varying vec2 v_texCoordSel;";
    }
    vertex +=
        "\nvoid main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
        "  v_texCoord = a_texCoord;\n  v_texCoordDst = a_texCoordDst;\n";
    if (selection) {
        vertex += "  v_texCoordSel = a_texCoordSel;\n";
    }
    vertex += "}\n";
    std::string fragment =
        "precision highp float;\nvarying vec2 v_texCoord;\nvarying vec2 v_texCoordDst;\n"
        "uniform sampler2D u_texture;\nuniform sampler2D u_textureDst;\nuniform vec2 u_sizeDst;\n"
        "uniform float u_strength;\n";
    if (positions) {
        fragment += "uniform vec2 u_size;\nuniform vec2 u_resolution;\n";
    }
    if (selection) {
        fragment += "varying vec2 v_texCoordSel;\nuniform sampler2D u_textureSel;\n";
    }
    fragment += LiquifyDrawShader::writeEncodingFunctions(mapEncoding);
    fragment +=
        "vec4 pickDst(vec2 offset) {\n  vec4 c = texture2D(u_textureDst, v_texCoordDst + offset / u_sizeDst);\n"
        "  c.rgb *= c.a;\n  return c;\n}\n"
        "void main() {\n  vec2 now = fromInner(floor(texture2D(u_texture, v_texCoord) * 255.0 + 0.5));\n";
    if (positions) {
        fragment += "  now -= floor(v_texCoord * u_size) + vec2(0.5);\n";
    }
    fragment += "  now *= u_strength;\n";
    if (selection) {
        fragment += "  now *= texture2D(u_textureSel, v_texCoordSel).a;\n";
    }
    fragment +=
        "  vec2 r = fract(now);\n"
        "  vec4 result = pickDst(floor(now)) * (1.0 - r.x) * (1.0 - r.y)"
        " + pickDst(vec2(ceil(now.x), floor(now.y))) * r.x * (1.0 - r.y)"
        " + pickDst(vec2(floor(now.x), ceil(now.y))) * (1.0 - r.x) * r.y"
        " + pickDst(ceil(now)) * r.x * r.y;\n"
        "  if (result.a == 0.0) {\n    gl_FragColor = vec4(1.0, 1.0, 1.0, 0.0);\n  } else {\n"
        "    gl_FragColor = vec4(result.rgb / result.a, result.a);\n  }\n}\n";
    std::vector<const char*> attributes = {"a_position", "a_texCoord", "a_texCoordDst"};
    if (selection) {
        attributes.push_back("a_texCoordSel");
    }
    std::vector<const char*> uniforms = {"u_texture", "u_textureDst", "u_sizeDst", "u_strength"};
    if (positions) {
        uniforms.push_back("u_size");
        uniforms.push_back("u_resolution");
    }
    if (selection) {
        uniforms.push_back("u_textureSel");
    }
    return buildProgram(vertex, fragment, attributes, uniforms);
}

void LiquifyComposeShader::drawArrays(int32_t mode, const Vector* positions, Texture* map, const Vector* mapTexCoords,
                                      Texture* image, const Vector* imageTexCoords, Texture* selection,
                                      const Vector* selectionTexCoords, int32_t count, const Vector* mapSize,
                                      const Vector* imageSize, float strength) {
    const bool useSelection = getUsesSelection();
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(
        useSelection ? DrawSetup::texturedAttributes(positions, {mapTexCoords, imageTexCoords, selectionTexCoords})
                     : DrawSetup::texturedAttributes(positions, {mapTexCoords, imageTexCoords}));
    std::vector<TextureBindInfo> bindings = {{map, 0, Texture::Sample}, {image, 1, Texture::Sample}};
    if (useSelection) {
        bindings.push_back({selection, 2, Texture::Sample});
    }
    TextureScope textureScope(bindings);
    setUniformTexture(kComposeTexture, 0, uniforms);
    setUniformTexture(kComposeImage, 1, uniforms);
    setUniformVector(kComposeImageSize, *imageSize, uniforms);
    setUniformFloat(kComposeStrength, strength, uniforms);
    int32_t next = kComposeStrength + 1;
    if (LiquifyDrawShader::isPositionEncoding(mapEncoding)) {
        setUniformVector(kComposeMapSize, *mapSize, uniforms);
        setUniformVector(kComposeResolution, LiquifyDrawShader::calculateResolution(mapEncoding, *mapSize), uniforms);
        next = kComposeResolution + 1;
    }
    if (useSelection) {
        setUniformTexture(next, 2, uniforms);
    }
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

void LiquifyComposeShader::drawIdentity(int32_t mode, const Vector* positions, const Vector* texCoords, int32_t count,
                                        const Vector* size) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    setUniformVector(kIdentitySize, *size, uniforms);
    if (LiquifyDrawShader::isPositionEncoding(mapEncoding)) {
        setUniformVector(kIdentityResolution, LiquifyDrawShader::calculateResolution(mapEncoding, *size), uniforms);
    }
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
