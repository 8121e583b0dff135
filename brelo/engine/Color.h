#pragma once

#include <cstdint>

namespace brelo {

// A colour as four 8-bit components, straight (not premultiplied) alpha.
struct Color {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    // From a packed 0xRRGGBBAA value.
    static Color fromRgba(uint32_t rgba) {
        return Color{static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                     static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
    }

    bool operator==(const Color& other) const = default;
};

}  // namespace brelo
