#pragma once

#include <cstdint>

namespace brelo {

// A colour of four signed channels for per-pixel arithmetic: blend results may leave 0..255
// while they are computed. The colour-model operations never touch a.
struct IntColor {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
    int32_t a = 0;

    float getLuminosity() const;
    float getSaturation() const;
    void setLuminosity(float luminosity);
    void setSaturation(float saturation);
    void toHsl(float& hue, float& saturationOut, float& lightness) const;
    static void fromHsl(float hue, float saturation, float lightness, IntColor& out);

    // Source-over of source onto this backdrop, with blended as the blend result of the
    // overlapping part.
    void compose(const IntColor& source, const IntColor& blended);
};

}  // namespace brelo
