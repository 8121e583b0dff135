#pragma once

#include <string>

#include "brelo/gl/TextureGrayScaleShader.h"

namespace brelo {

class BlendConfiguration;
class Texture;

// White with the grey value as alpha: g (60), g x alpha (61), 1 - g (62), (1 - g) x alpha
// (63); bit 50 of the key unpremultiplies the source first.
class GrayScaleShader : public TextureGrayScaleShader {
public:
    static constexpr int32_t kFirstKind = 60;
    static constexpr int32_t kLastKind = 63;
    static constexpr uint64_t kUnpremultiplySource = 1ULL << 50;

    explicit GrayScaleShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "GrayScaleShader"; }
    void drawArrays(const BlendConfiguration& blend, int32_t mode, Texture* texture, const Vector* positions,
                    const Vector* texCoords, int32_t count, int32_t bindMode);
    void drawArrays(int32_t mode, Texture* texture, const Vector* positions, const Vector* texCoords,
                    int32_t count) override;
};

}  // namespace brelo
