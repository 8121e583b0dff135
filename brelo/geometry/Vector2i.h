#pragma once

#include <cstdint>

namespace brelo {

// A point or size in whole pixels.
struct Vector2i {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Vector2i() = default;
    constexpr Vector2i(int32_t xValue, int32_t yValue) : x(xValue), y(yValue) {}

    bool operator==(const Vector2i& other) const = default;
};

}  // namespace brelo
