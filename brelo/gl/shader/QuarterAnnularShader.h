#pragma once

#include <string>

#include "brelo/gl/QuarterRingShader.h"
#include "brelo/image/Color.h"

namespace brelo {

// A ring of a line width around a centre in window pixels, antialiased on both edges and
// clipped to the quad drawn. Bit 28 of the key marks a straight colour to premultiply.
class QuarterAnnularShader : public QuarterRingShader {
public:
    static constexpr int32_t kKind = 68;
    static constexpr int32_t kPremultiplyShift = 28;
    static constexpr uint64_t kVariantMask = 0x1FULL;

    explicit QuarterAnnularShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "QuarterAnnularShader"; }
    void drawRing(const Vector* quad, const Vector& center, float radius, float width, const Color& color) override;

private:
    int32_t premultiplyColor = 0;
};

}  // namespace brelo
