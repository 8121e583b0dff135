#include "brelo/image/HslColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brelo/image/Color.h"

namespace brelo {

HslColor::HslColor(const Color& color) {
    const float r = static_cast<float>(color.r) / 255.0f;
    const float g = static_cast<float>(color.g) / 255.0f;
    const float b = static_cast<float>(color.b) / 255.0f;
    const float maximum = std::max({r, g, b});
    const float minimum = std::min({r, g, b});
    const float chroma = maximum - minimum;
    lightness = (maximum + minimum) / 2.0f;
    alpha = static_cast<float>(color.a) / 255.0f;
    if (maximum == minimum) {
        hue = std::numeric_limits<float>::quiet_NaN();
        saturation = 0.0f;
        return;
    }
    if (b == minimum) {
        hue = 60.0f * (g - r) / chroma + 60.0f;
    } else if (r == minimum) {
        hue = 60.0f * (b - g) / chroma + 180.0f;
    } else {
        hue = 60.0f * (r - b) / chroma + 300.0f;
    }
    saturation = std::min(chroma / (1.0f - std::fabs(maximum + minimum - 1.0f)), 1.0f);
}

Color HslColor::toColor() const {
    const float half = (1.0f - std::fabs(2.0f * lightness - 1.0f)) * saturation / 2.0f;
    const float hi = lightness + half;
    float r = hi;
    float g = hi;
    float b = hi;
    if (!std::isnan(hue)) {
        const float lo = lightness - half;
        const float d = hi - lo;
        const float h = hue;
        if (h < 60.0f) {
            r = hi; g = lo + d * h / 60.0f; b = lo;
        } else if (h < 120.0f) {
            r = lo + d * (120.0f - h) / 60.0f; g = hi; b = lo;
        } else if (h < 180.0f) {
            r = lo; g = hi; b = lo + d * (h - 120.0f) / 60.0f;
        } else if (h < 240.0f) {
            r = lo; g = lo + d * (240.0f - h) / 60.0f; b = hi;
        } else if (h < 300.0f) {
            r = lo + d * (h - 240.0f) / 60.0f; g = lo; b = hi;
        } else {
            r = hi; g = lo; b = lo + d * (360.0f - h) / 60.0f;
        }
    }
    const auto toByte = [](float value) {
        return static_cast<uint8_t>(std::clamp(std::lround(value * 255.0f), 0L, 255L));
    };
    return Color(toByte(r), toByte(g), toByte(b), toByte(alpha));
}

}  // namespace brelo
