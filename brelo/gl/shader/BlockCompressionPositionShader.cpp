#include "brelo/gl/shader/BlockCompressionPositionShader.h"

#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

BlockCompressionPositionShader::BlockCompressionPositionShader(const ShaderId& id)
    : Shader(id),
      blockSizeVariant(static_cast<int32_t>((id.getValue() >> kBlockSizeVariantShift) & kBlockSizeVariantMask)) {}

std::string BlockCompressionPositionShader::getBlockSizeLine(int32_t variant, const char* qualifier) {
    if (variant == 0) {
        return std::string("\t") + qualifier + "vec2 blockSize = vec2(4.0,4.0);\n";
    }
    if (variant == 1) {
        return std::string("\t") + qualifier + "vec2 blockSize = vec2(8.0,8.0);\n";
    }
    return std::string();
}

const char* BlockCompressionPositionShader::getNormalizeFunctionSource() {
    return "vec4 normalizeTexture2D(sampler2D s, vec2 position, vec2 size) {\n"
           "  vec4 c = texture2D(s, position / size);\n"
           "  return c.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : c;\n"
           "}\n";
}

bool BlockCompressionPositionShader::loadShader() {
    const std::string last = blockSizeVariant == 1 ? "7.0" : "3.0";
    const std::string fragment =
        std::string("#version 100\nprecision highp float;\nuniform sampler2D u_texture;\nuniform vec2 u_texSize;\n"
                    "uniform vec2 u_upperLeftPosition;\nuniform vec2 u_posBufSize;\nvarying vec2 v_texCoord;\n") +
        getNormalizeFunctionSource() + "void main() {\n" + getBlockSizeLine(blockSizeVariant, "") +
        "  vec2 dstPos = floor(v_texCoord * u_posBufSize);\n"
        "  vec2 texBasePos = u_upperLeftPosition + floor(dstPos * blockSize + 0.5) + 0.5;\n"
        "  vec4 basePosColor = normalizeTexture2D(u_texture, texBasePos, u_texSize);\n"
        "  bool isUniform = true;\n"
        "  for (float w = " + last + "; w >= 0.0; w -= 1.0) {\n"
        "    for (float h = " + last + "; h >= 0.0; h -= 1.0) {\n"
        "      if (any(notEqual(normalizeTexture2D(u_texture, texBasePos + vec2(w, h), u_texSize), basePosColor))) {\n"
        "        isUniform = false;\n        break;\n      }\n    }\n"
        "    if (!isUniform) break;\n  }\n"
        "  gl_FragColor = isUniform ? basePosColor : vec4(0.0);\n}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false), fragment,
                        {"a_position", "a_texCoord"}, {"u_texture", "u_texSize", "u_upperLeftPosition", "u_posBufSize"});
}

void BlockCompressionPositionShader::drawArrays(int32_t mode, Texture* source, const Vector& upperLeftPosition,
                                                const Vector& positionBufferSize, const Vector* positions,
                                                const Vector* texCoords, int32_t count) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    TextureParameterScope parameters(source, TextureParameterMap::createNearestClamp());
    TextureScope sourceScope(source, 0, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    setUniformVector(1, source->getSize(), uniforms);
    setUniformVector(2, upperLeftPosition, uniforms);
    setUniformVector(3, positionBufferSize, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
