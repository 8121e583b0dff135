#include "brelo/gl/shader/BlockCompressionImageShader.h"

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
#include "brelo/gl/shader/BlockCompressionPositionShader.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

BlockCompressionImageShader::BlockCompressionImageShader(const ShaderId& id)
    : Shader(id),
      blockSizeVariant(static_cast<int32_t>((id.getValue() >> BlockCompressionPositionShader::kBlockSizeVariantShift) &
                                            BlockCompressionPositionShader::kBlockSizeVariantMask)) {}

bool BlockCompressionImageShader::loadShader() {
    const std::string fragment =
        std::string("#version 100\nprecision highp float;\nuniform sampler2D u_textureCompression;\n"
                    "uniform vec2 u_texCompressionSize;\nuniform sampler2D u_textureBlockPos;\n"
                    "uniform vec2 u_texBlockPosSize;\nuniform vec2 u_upperLeftPosition;\nuniform vec2 u_texDstSize;\n"
                    "varying vec2 v_texCoord;\n") +
        BlockCompressionPositionShader::getBlockSizeLine(blockSizeVariant, "const ") +
        BlockCompressionPositionShader::getNormalizeFunctionSource() +
        "vec2 decodePosition(vec4 color) {\n"
        "  vec4 c = floor(color * 255.0 + 0.5);\n"
        "  return floor(vec2(c.r * 256.0 + c.g, c.b * 256.0 + c.a) + 0.5);\n"
        "}\n"
        "void main() {\n"
        "  vec2 dstPos = floor(v_texCoord * u_texDstSize) + 0.5;\n"
        "  vec4 blockPosColor = texture2D(u_textureBlockPos, dstPos / (blockSize * u_texBlockPosSize));\n"
        "  vec2 block = decodePosition(blockPosColor);\n"
        "  vec2 refPos = u_upperLeftPosition + block * blockSize + mod(dstPos, blockSize);\n"
        "  gl_FragColor = normalizeTexture2D(u_textureCompression, refPos, u_texCompressionSize);\n"
        "}\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false), fragment,
                        {"a_position", "a_texCoord"},
                        {"u_textureCompression", "u_texCompressionSize", "u_textureBlockPos", "u_texBlockPosSize",
                         "u_upperLeftPosition", "u_texDstSize"});
}

void BlockCompressionImageShader::drawArrays(int32_t mode, Texture* source, Texture* blockPositions,
                                             const Vector& upperLeftPosition, const Vector& destinationSize,
                                             const Vector* positions, const Vector* texCoords, int32_t count) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    TextureParameterScope sourceParameters(source, TextureParameterMap::createNearestClamp());
    TextureParameterScope blockParameters(blockPositions, TextureParameterMap::createNearestClamp());
    TextureScope sourceScope(source, 0, Texture::Sample);
    TextureScope blockScope(blockPositions, 1, Texture::Sample);
    setUniformTexture(0, 0, uniforms);
    setUniformVector(1, source->getSize(), uniforms);
    setUniformTexture(2, 1, uniforms);
    setUniformVector(3, blockPositions->getSize(), uniforms);
    setUniformVector(4, upperLeftPosition, uniforms);
    setUniformVector(5, destinationSize, uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
