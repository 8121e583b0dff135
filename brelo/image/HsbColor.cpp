#include "brelo/image/HsbColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "brelo/engine/String.h"
#include "brelo/image/Color.h"

namespace brelo {

HsbColor::HsbColor(const Color& color) {
    const int maximum = std::max({color.r, color.g, color.b});
    const int minimum = std::min({color.r, color.g, color.b});
    const int d = maximum - minimum;
    saturation = maximum == 0 ? 0.0f : static_cast<float>(d) / static_cast<float>(maximum);
    brightness = static_cast<float>(maximum) / 255.0f;
    alpha = static_cast<float>(color.a) / 255.0f;
    if (maximum == minimum) {
        hue = kNoHue;
        return;
    }
    const float delta = static_cast<float>(d);
    float degrees = 0.0f;
    if (color.r == maximum) {
        degrees = std::trunc(static_cast<float>(color.g - color.b) * 60.0f / delta);
    } else if (color.g == maximum) {
        degrees = std::trunc(static_cast<float>(color.b - color.r) * 60.0f / delta + 120.0f);
    } else {
        degrees = std::trunc(static_cast<float>(color.r - color.g) * 60.0f / delta + 240.0f);
    }
    if (degrees < 0.0f) {
        degrees += 360.0f;
    }
    hue = static_cast<int16_t>(degrees);
}

HsbColor::HsbColor(int32_t packed)
    : hue(static_cast<int16_t>(packed >> 16)),
      saturation(static_cast<float>((packed >> 8) & 0xFF) / 100.0f),
      brightness(static_cast<float>(packed & 0xFF) / 100.0f),
      alpha(1.0f) {}

int32_t HsbColor::toInt() const {
    const auto percent = [](float value) { return static_cast<uint32_t>(static_cast<int32_t>(std::trunc(value * 100.0f))) & 0xFFu; };
    const uint32_t packed = (static_cast<uint32_t>(static_cast<uint16_t>(hue)) << 16) | (percent(saturation) << 8) |
                            percent(brightness);
    return static_cast<int32_t>(packed);
}

String HsbColor::toString() const {
    char text[128];
    std::snprintf(text, sizeof(text), "H:%hu S:%g B:%g Alpha:%g", static_cast<unsigned short>(hue),
                  static_cast<double>(saturation), static_cast<double>(brightness), static_cast<double>(alpha));
    return String(text);
}

}  // namespace brelo
