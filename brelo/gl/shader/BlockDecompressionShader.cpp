#include "brelo/gl/shader/BlockDecompressionShader.h"

#include <vector>

#include "brelo/gl/BoxTextureInfo.h"
#include "brelo/gl/BoxTextureScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/BoxTexture.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

BlockDecompressionShader::BlockDecompressionShader() : Shader(kKind) {}

std::string BlockDecompressionShader::getDecompressionFunctionSource(const char* prefix, const char* functionName) {
    const std::string u = std::string("u_") + prefix;
    return "vec4 " + std::string(functionName) + "(in vec2 texCoord) {\n" +
           "  vec2 dstPos = floor(texCoord * " + u + "RawSize) + 0.5;\n" +
           "  vec2 posBufPos = dstPos / " + u + "BlockSize + 1.0;\n" +
           "  vec4 col = texture2D(" + u + "Pos, posBufPos / " + u + "PosSize);\n" +
           "  if (col.a == 0.0 && col.rgb != vec3(1.0,1.0,1.0)) {\n" +
           "    vec4 c = floor(col * 255.0 + 0.5);\n" +
           "    float idx = c.r * 256.0 * 256.0 + c.g * 256.0 + c.b + 0.5;\n" +
           "    float blockBaseH = floor(idx / " + u + "BlockWidthCount);\n" +
           "    float blockBaseW = floor(idx - " + u + "BlockWidthCount * blockBaseH);\n" +
           "    vec2 relativePosInBlock = clamp(mod(dstPos, " + u + "BlockSize), vec2(0.55), " + u +
           "BlockSize - 0.55);\n" +
           "    vec2 imgBufPos = vec2(blockBaseW, blockBaseH) * " + u + "BlockSize + relativePosInBlock;\n" +
           "    col = texture2D(" + u + "Img, imgBufPos / " + u + "ImgSize);\n" +
           "  }\n  return col;\n}\n";
}

bool BlockDecompressionShader::loadShader() {
    const std::string fragment =
        "#version 100\nprecision highp float;\nuniform vec4 u_base_color;\nuniform sampler2D u_texturePos;\n"
        "uniform sampler2D u_textureImg;\nuniform vec2 u_textureRawSize;\nuniform vec2 u_texturePosSize;\n"
        "uniform vec2 u_textureImgSize;\nuniform vec2 u_textureBlockSize;\nuniform float u_textureBlockWidthCount;\n"
        "varying vec2 v_texCoord;\n" +
        getDecompressionFunctionSource("texture", "getTextureColor") +
        "void main() { gl_FragColor = u_base_color * getTextureColor(v_texCoord); }\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false), fragment,
                        {"a_position", "a_texCoord"},
                        {"u_base_color", "u_texturePos", "u_textureImg", "u_textureRawSize", "u_texturePosSize",
                         "u_textureImgSize", "u_textureBlockSize", "u_textureBlockWidthCount"});
}

void BlockDecompressionShader::drawArrays(int32_t mode, const BoxTexture* source, const Vector* positions,
                                          const Vector* texCoords, int32_t count, int32_t filter) {
    drawArraysWithColor(mode, source, positions, texCoords, count, Color(255, 255, 255, 255), filter);
}

void BlockDecompressionShader::drawArraysWithColor(int32_t mode, const BoxTexture* source, const Vector* positions,
                                                   const Vector* texCoords, int32_t count, const Color& baseColor,
                                                   int32_t filter) {
    const Vector* positionsPlace = positions;
    const Vector* coordinatesPlace = texCoords;
    UniformVariableMap uniforms;
    std::vector<BoxTextureInfo> infos;
    infos.emplace_back(BoxTextureInfoNoUniform(source->rawTexture, &coordinatesPlace));
    BoxTextureScope boxScope(&positionsPlace, count, std::move(infos), this, false, &uniforms);
    if (boxScope.isNothingToDraw()) {
        return;
    }
    ShaderScope shaderScope(this);
    setProjectionUniform(uniforms);
    setMatrixUniform(uniforms);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positionsPlace, {coordinatesPlace}));
    TextureParameterScope positionParameters(source->positionTexture, TextureParameterMap::createNearestClamp());
    TextureParameterScope imageParameters(source->imageTexture, TextureParameterMap::createWithFilter(filter));
    TextureScope positionScope(source->positionTexture, 0, Texture::Sample);
    TextureScope imageScope(source->imageTexture, 1, Texture::Sample);
    setUniformColor(0, baseColor, uniforms);
    setUniformTexture(1, 0, uniforms);
    setUniformTexture(2, 1, uniforms);
    setUniformVector(3, Vector(source->rawRectangle.width, source->rawRectangle.height), uniforms);
    setUniformVector(4, source->positionTexture->getSize(), uniforms);
    setUniformVector(5, source->imageTexture->getSize(), uniforms);
    setUniformVector(6, source->blockSize, uniforms);
    setUniformFloat(7, static_cast<float>(source->blockWidthCount), uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
