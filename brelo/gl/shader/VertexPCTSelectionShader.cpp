#include "brelo/gl/shader/VertexPCTSelectionShader.h"

#include "brelo/gl/BoxTextureInfo.h"
#include "brelo/gl/BoxTextureScope.h"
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

constexpr int32_t kSelectionBoxUniform = 3;
constexpr int32_t kSourceBoxUniform = 5;

}  // namespace

VertexPCTSelectionShader::VertexPCTSelectionShader(const ShaderId& id)
    : Shader(id), keepSourceAlpha((id.getValue() & kKeepSourceAlpha) != 0) {}

bool VertexPCTSelectionShader::loadShader() {
    const std::string vertex =
        "#version 100\nuniform mat4 u_projection;\nuniform mat4 u_matrix;\nattribute vec2 a_position;\n"
        "attribute vec2 a_texCoord;\nattribute vec4 a_color;\nvarying vec2 v_texCoord;\nvarying lowp vec4 v_color;\n"
        "void main() {\n  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
        "  v_texCoord = a_texCoord;\n  v_color = a_color / 255.0;\n}\n";
    std::string fragment =
        "#version 100\nprecision highp float;\nuniform sampler2D u_texture;\nuniform sampler2D u_textureSel;\n"
        "uniform sampler2D u_textureSrc;\nuniform vec2 u_texSelPos;\nuniform vec2 u_texSelSize;\n"
        "uniform vec2 u_texSrcPos;\nuniform vec2 u_texSrcSize;\nvarying vec2 v_texCoord;\n"
        "varying lowp vec4 v_color;\nvoid main() {\n"
        "  float selA = texture2D(u_textureSel, (gl_FragCoord.xy - u_texSelPos) / u_texSelSize).a;\n"
        "  vec4 src = texture2D(u_textureSrc, (gl_FragCoord.xy - u_texSrcPos) / u_texSrcSize);\n"
        "  vec4 texCol = texture2D(u_texture, v_texCoord);\n  texCol.a = 1.0 - step(1.0, 1.0 - texCol.a);\n"
        "  vec4 ret = v_color * texCol;\n  float cut = selA > 0.0 ? 1.0 : 0.0;\n";
    fragment += keepSourceAlpha
                    ? "  gl_FragColor = vec4(mix(src, ret, ret.a * selA).rgb, texCol.a * src.a * cut);\n}\n"
                    : "  src = mix(src, vec4(ret.rgb, src.a), step(src.a, 0.0));\n"
                      "  gl_FragColor = vec4(mix(src, ret, ret.a * selA).rgb, ret.a * cut);\n}\n";
    return buildProgram(vertex, fragment, {"a_position", "a_texCoord", "a_color"},
                        {"u_texture", "u_textureSel", "u_textureSrc", "u_texSelPos", "u_texSelSize", "u_texSrcPos",
                         "u_texSrcSize"});
}

void VertexPCTSelectionShader::setVertexAttributes(const Vector* positions, const Vector* texCoords,
                                                   const Color* colors, std::vector<VertexAttribute>& list) {
    addVertexAttribute(0, positions, list, true);
    addVertexAttribute(1, texCoords, list);
    addVertexAttribute(2, colors, list);
}

void VertexPCTSelectionShader::drawArrays(int32_t mode, const Vector* positions, const Color* colors,
                                          const Vector* texCoords, Texture* texture, Texture* selection,
                                          Texture* source, int32_t count) {
    ShaderScope shaderScope(this);
    std::vector<VertexAttribute> attributes;
    setVertexAttributes(positions, texCoords, colors, attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    std::vector<BoxTextureInfo> infos;
    infos.emplace_back(BoxTextureInfoUniformNoCoord(selection, kSelectionBoxUniform));
    infos.emplace_back(BoxTextureInfoUniformNoCoord(source, kSourceBoxUniform));
    BoxTextureScope boxScope(std::move(infos), this, &uniforms);
    setUniformTexture(2, 2, uniforms);
    setUniformTexture(1, 1, uniforms);
    setUniformTexture(0, 0, uniforms);
    // Parameter 0 is the magnification filter, 1 the minification one.
    TextureParameterScope parameterScope(texture, 0, GlState::kParameterLinear, 1,
                                         GlState::kParameterLinearMipmapLinear, 2, GlState::kParameterClampToEdge, 3,
                                         GlState::kParameterClampToEdge);
    TextureScope textureScope(std::vector<TextureBindInfo>{
        {source, 2, Texture::Sample}, {selection, 1, Texture::Sample}, {texture, 0, Texture::Sample}});
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
