#pragma once

#include <cstdint>
#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// The mesh transform's fold fill: a coverage pass marks front faces in red and back faces
// in blue (kind 31); a second pass fills transparent texels where both overlap from their
// neighbours (kind 32).
class ExpandRgbComposeShader : public Shader {
public:
    static constexpr int32_t kCoverageKind = 31;
    static constexpr int32_t kFillKind = 32;
    static constexpr uint64_t kPlacedBlack = 1ULL << 40;

    explicit ExpandRgbComposeShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "ExpandRgbComposeShader"; }

    // Overlapping faces add up.
    void drawCoverage(int32_t mode, const Vector* positions, float alpha, int32_t count);
    void drawArrays(int32_t mode, const Vector* positions, Texture* texture, const Vector* texCoords, Texture* mask,
                    const Vector* maskTexCoords, int32_t count);
};

}  // namespace brelo
