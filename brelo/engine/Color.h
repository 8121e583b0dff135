#pragma once

#include <cstdint>

namespace brelo {

// A colour of four 8-bit components (straight alpha), in the byte order of an RGBA8bit
// pixel so that it copies as one word.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color() = default;
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}

    // From a packed 0xRRGGBBAA value.
    static constexpr Color fromRgba(uint32_t rgba) {
        return Color(static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 8),
                     static_cast<uint8_t>(rgba));
    }

    bool operator==(const Color& other) const = default;
};

}  // namespace brelo
