#pragma once

#include <cstdint>

namespace brelo {

class HsbColor;
class String;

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

    // The conversions and text forms below are defined by the image library, which owns the
    // other colour models; only code linking it may call them.
    explicit Color(const HsbColor& color);
    // The fully saturated, fully bright colour of a hue in degrees, opaque.
    static Color fromHue(float hue);
    // "0xrrggbbaa (r, g, b, a)", as the chunk dumps print colours.
    String toString() const;
    // "#RRGGBB" (alpha left out), the hash only when asked for.
    String toHexString(bool withHash) const;

    bool operator==(const Color& other) const = default;
};

}  // namespace brelo
