#pragma once

#include <cstdint>

namespace brelo {

// An RGB triple on the 0..255 scale for the non-separable blend modes (hue, saturation,
// colour, luminosity); values may leave that range while a blend is computed.
class IntRgb {
public:
    IntRgb() = default;
    IntRgb(int32_t r, int32_t g, int32_t b) : r(r), g(g), b(b) {}

    float getLuminosity() const;
    float getSaturation() const;
    void setLuminosity(float lum);
    void setSaturation(float sat);
    // Hue, saturation and lightness all in 0..1.
    static IntRgb fromHsl(float h, float s, float l);
    void toHsl(float& h, float& s, float& l) const;

    bool operator==(const IntRgb& other) const = default;

    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;
};

}  // namespace brelo
