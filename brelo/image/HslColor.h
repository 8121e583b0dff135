#pragma once

namespace brelo {

struct Color;

// Hue, saturation and lightness, as the brush colour jitter varies a colour. A grey has a
// NaN hue.
class HslColor {
public:
    HslColor() = default;
    explicit HslColor(const Color& color);

    Color toColor() const;

    float hue = 0.0f;
    float saturation = 0.0f;
    float lightness = 0.0f;
    float alpha = 1.0f;
};

}  // namespace brelo
