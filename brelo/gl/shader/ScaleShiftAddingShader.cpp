#include "brelo/gl/shader/ScaleShiftAddingShader.h"

#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

namespace {

std::string scaledAndShifted(const char* name, const char* suffix, bool scaleFirst) {
    const std::string scale = std::string("u_scaleSrc") + suffix;
    const std::string shift = std::string("u_shiftSrc") + suffix;
    return std::string("  ") + name + " = " +
           (scaleFirst ? name + (" * " + scale + " + " + shift) : "(" + std::string(name) + " + " + shift + ") * " + scale) +
           ";\n";
}

}  // namespace

ScaleShiftAddingShader::ScaleShiftAddingShader() : Shader(kKind) {}

bool ScaleShiftAddingShader::loadShader() {
    const std::string fragment =
        "#version 100\nprecision highp float;\nuniform sampler2D u_textureSrc1;\nuniform sampler2D u_textureSrc2;\n"
        "uniform vec4 u_scaleSrc1;\nuniform vec4 u_shiftSrc1;\nuniform vec4 u_scaleSrc2;\nuniform vec4 u_shiftSrc2;\n"
        "varying vec2 v_texCoordSrc1;\nvarying vec2 v_texCoordSrc2;\n"
        "void main() {\n"
        "  vec4 c1 = texture2D(u_textureSrc1, v_texCoordSrc1);\n"
        "  vec4 c2 = texture2D(u_textureSrc2, v_texCoordSrc2);\n" +
        scaledAndShifted("c1", "1", scaleFirst1) + scaledAndShifted("c2", "2", scaleFirst2) +
        "  gl_FragColor = clamp(c1 + c2, 0.0, 1.0);\n}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoordSrc1", "texCoordSrc2"}, false), fragment,
                        {"a_position", "a_texCoordSrc1", "a_texCoordSrc2"},
                        {"u_textureSrc1", "u_textureSrc2", "u_scaleSrc1", "u_shiftSrc1", "u_scaleSrc2", "u_shiftSrc2"});
}

void ScaleShiftAddingShader::drawArrays(int32_t mode, int32_t count, const Vector* positions, Texture* texture1,
                                        const Vector* texCoords1, Texture* texture2, const Vector* texCoords2) {
    ShaderScope shaderScope(this);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords1, texCoords2}));
    TextureScope scope1(texture1, 0, Texture::Sample);
    TextureScope scope2(texture2, 1, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    setUniformTexture(1, 1, uniforms);
    setUniformVector4(2, scale1, uniforms);
    setUniformVector4(3, shift1, uniforms);
    setUniformVector4(4, scale2, uniforms);
    setUniformVector4(5, shift2, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
