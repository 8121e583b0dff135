#include "brelo/gl/shader/MaskShader.h"

#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

MaskShader::MaskShader(const ShaderId& id) : Shader(id), multiplyColor((id.getValue() & kAlphaOnlyBits) == 0) {}

bool MaskShader::loadShader() {
    const std::string vertex =
        "#version 100\nuniform mat4 u_projection;\nuniform mat4 u_matrix;\nattribute vec2 a_position;\n"
        "attribute vec2 a_texCoordSrc;\nattribute vec2 a_texCoordDst;\nattribute vec2 a_texCoordSrc2;\n"
        "varying vec2 v_texCoordSrc;\nvarying vec2 v_texCoordDst;\nvarying vec2 v_texCoordSrc2;\nvoid main() {\n"
        "  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n  v_texCoordSrc = a_texCoordSrc;\n"
        "  v_texCoordDst = a_texCoordDst;\n  v_texCoordSrc2 = a_texCoordSrc2;\n}\n";
    std::string fragment =
        "#version 100\nprecision highp float;\nuniform sampler2D u_textureSrc;\nuniform float u_dstAlpha;\n"
        "uniform sampler2D u_textureDst;\nuniform sampler2D u_textureSrc2;\nvarying vec2 v_texCoordSrc;\n"
        "varying vec2 v_texCoordDst;\nvarying vec2 v_texCoordSrc2;\nvoid main() {\n"
        "  vec4 dst = texture2D(u_textureDst, v_texCoordDst);\n  dst.a = dst.a * u_dstAlpha;\n"
        "  vec4 src = texture2D(u_textureSrc, v_texCoordSrc);\n"
        "  vec4 src2 = texture2D(u_textureSrc2, v_texCoordSrc2);\n";
    fragment += multiplyColor ? "  dst = dst * src.a;\n" : "  dst.a = dst.a * src.a;\n";
    fragment += "  if (src2.a == 0.0) { dst = vec4(0.0); }\n  gl_FragColor = dst;\n}\n";
    return buildProgram(vertex, fragment, {"a_position", "a_texCoordSrc", "a_texCoordDst", "a_texCoordSrc2"},
                        {"u_textureSrc", "u_dstAlpha", "u_textureDst", "u_textureSrc2"});
}

void MaskShader::drawArrays(int32_t mode, const Vector* positions, Texture* destination,
                            const Vector* destinationTexCoords, Texture* source, const Vector* sourceTexCoords,
                            Texture* source2, const Vector* source2TexCoords, int32_t count, float dstAlpha,
                            bool newMultiplyColor) {
    if (newMultiplyColor != multiplyColor) {
        multiplyColor = newMultiplyColor;
        resetProgram();
    }
    ShaderScope shaderScope(this);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(
        DrawSetup::texturedAttributes(positions, {sourceTexCoords, destinationTexCoords, source2TexCoords}));
    setUniformFloat(1, dstAlpha, uniforms);
    setUniformTexture(0, 1, uniforms);
    setUniformTexture(2, 0, uniforms);
    setUniformTexture(3, 2, uniforms);
    TextureScope textureScope(std::vector<TextureBindInfo>{
        {source, 1, Texture::Sample}, {destination, 0, Texture::Sample}, {source2, 2, Texture::Sample}});
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
