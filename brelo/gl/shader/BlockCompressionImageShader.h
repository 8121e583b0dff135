#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// The second compression pass: copies every non-uniform block into its place in the image
// texture, the source block read from the block-position texture.
class BlockCompressionImageShader : public Shader {
public:
    static constexpr int32_t kKind = 212;

    explicit BlockCompressionImageShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "BlockCompressionImageShader"; }
    void drawArrays(int32_t mode, Texture* source, Texture* blockPositions, const Vector& upperLeftPosition,
                    const Vector& destinationSize, const Vector* positions, const Vector* texCoords, int32_t count);

private:
    int32_t blockSizeVariant = 0;
};

}  // namespace brelo
