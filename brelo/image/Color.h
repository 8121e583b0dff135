#pragma once

#include <cstdint>

namespace brelo {

class HsbColor;
class String;

// A colour of four bytes in the order of an RGBA8bit pixel, so that it copies as one word.
struct Color {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color() = default;
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}
    explicit Color(const HsbColor& color);

    // The fully saturated, fully bright colour of a hue in degrees, opaque.
    static Color fromHue(float hue);
    // "0xrrggbbaa (r, g, b, a)", as the chunk dumps print colours.
    String toString() const;
    // "#RRGGBB" (alpha left out), the hash only when asked for.
    String toHexString(bool withHash) const;

    bool operator==(const Color& other) const = default;
};

// One byte of an RGBA8bit pixel, by its index.
enum class ColorElementType : int32_t {
    R = 0,
    G = 1,
    B = 2,
    A = 3,
};

}  // namespace brelo
