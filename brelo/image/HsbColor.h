#pragma once

#include <cstdint>

namespace brelo {

struct Color;
class String;

// Hue, saturation and brightness, as colour pickers and the art's meta information keep a
// colour. A grey has no hue (-1).
class HsbColor {
public:
    static constexpr int16_t kNoHue = -1;

    HsbColor() = default;
    HsbColor(int16_t hue, float saturation, float brightness, float alpha)
        : hue(hue), saturation(saturation), brightness(brightness), alpha(alpha) {}
    explicit HsbColor(const Color& color);
    // The packed form stored in files: hue in the top 16 bits, saturation and brightness in
    // whole percent in the low two bytes.
    explicit HsbColor(int32_t packed);

    int32_t toInt() const;
    String toString() const;

    int16_t hue = kNoHue;
    float saturation = 0.0f;
    float brightness = 0.0f;
    float alpha = 1.0f;
};

}  // namespace brelo
