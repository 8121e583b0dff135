#pragma once

#include <cstdint>

namespace brelo {

// A colour as four bytes red, green, blue, alpha. GL receives the bytes divided by 255.
class Color {
public:
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    constexpr Color() = default;
    constexpr Color(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) : r(red), g(green), b(blue), a(alpha) {}

    bool operator==(const Color& other) const = default;
};

}  // namespace brelo
