#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;
class Vector;

// Drags colour along a stroke: each fragment becomes the average of the 15 texels that
// lie one to fifteen steps of the drag direction away from it. Blending stays off, so the
// result replaces the target pixel.
class SmudgeShader : public Shader {
public:
    static constexpr int32_t kKind = 23;
    static constexpr uint64_t kPreserveAlpha = 1ULL << 35;
    static constexpr uint64_t kAlphaWeightedMix = 1ULL << 54;
    static constexpr int32_t kSampleCount = 15;

    explicit SmudgeShader(const ShaderId& id);

    // The average is fixed when the program is generated: the legacy compatibility bit
    // selects the plain mean, otherwise the alpha-weighted one.
    bool loadShader() override;
    std::string getShaderName() const override { return "SmudgeShader"; }
    void drawArrays(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords, int32_t count,
                    const Vector* direction);

    bool getPreserveAlpha() const { return preserveAlpha; }

private:
    bool preserveAlpha = false;
};

}  // namespace brelo
