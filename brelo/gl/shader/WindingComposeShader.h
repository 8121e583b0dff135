#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

class Texture;

// The colour pass of the winding fill: the fill colour where the counted winding number is
// not zero (kind 33) or in proportion to it (kind 34), its coverage added to the target's alpha.
class WindingComposeShader : public Shader {
public:
    static constexpr int32_t kClampedKind = 33;
    static constexpr int32_t kProportionalKind = 34;

    explicit WindingComposeShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "WindingComposeShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* counts, const Vector* texCoords, int32_t count,
                    const Color* color, float overlayWeight);
    // The weights of the antialiasing passes over a gridSize x gridSize grid of sub-pixel offsets.
    static std::vector<float> calculateSampleWeights(uint8_t sampleCount, int32_t* gridSize);
};

}  // namespace brelo
