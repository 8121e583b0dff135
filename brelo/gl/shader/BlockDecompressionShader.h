#pragma once

#include <string>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

struct BoxTexture;

// Draws block-compressed content as if it were the uncompressed texture.
class BlockDecompressionShader : public Shader {
public:
    static constexpr int32_t kKind = 213;

    BlockDecompressionShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "BlockDecompressionShader"; }
    // In white, under the current blending.
    void drawArrays(int32_t mode, const BoxTexture* source, const Vector* positions, const Vector* texCoords,
                    int32_t count, int32_t filter);
    void drawArraysWithColor(int32_t mode, const BoxTexture* source, const Vector* positions, const Vector* texCoords,
                             int32_t count, const Color& baseColor, int32_t filter);

    // "vec4 functionName(in vec2 texCoord)" reading the uniforms "u_" + prefix + "Pos",
    // "Img", "RawSize", "PosSize", "ImgSize", "BlockSize" and "BlockWidthCount", which the
    // caller declares.
    static std::string getDecompressionFunctionSource(const char* prefix, const char* functionName);
};

}  // namespace brelo
