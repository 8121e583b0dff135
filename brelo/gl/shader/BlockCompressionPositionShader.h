#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// The first compression pass: one texel per block, the block's colour where all its
// pixels are equal, (0, 0, 0, 0) where they are not.
class BlockCompressionPositionShader : public Shader {
public:
    static constexpr int32_t kKind = 211;
    static constexpr int32_t kBlockSizeVariantShift = 28;
    static constexpr uint64_t kBlockSizeVariantMask = 0x1FULL;

    explicit BlockCompressionPositionShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "BlockCompressionPositionShader"; }
    void drawArrays(int32_t mode, Texture* source, const Vector& upperLeftPosition, const Vector& positionBufferSize,
                    const Vector* positions, const Vector* texCoords, int32_t count);

    // "\tvec2 blockSize = ...;" of a variant (0: 4 x 4, 1: 8 x 8; empty otherwise), with
    // the qualifier given.
    static std::string getBlockSizeLine(int32_t variant, const char* qualifier);
    // "normalizeTexture2D": the texel at a pixel position, fully transparent ones as
    // transparent white.
    static const char* getNormalizeFunctionSource();

private:
    int32_t blockSizeVariant = 0;
};

}  // namespace brelo
