#include "brelo/image/Color.h"

#include <cmath>
#include <cstdio>

#include "brelo/engine/String.h"
#include "brelo/image/HsbColor.h"

namespace brelo {

namespace {

constexpr float kSectorDegrees = 60.0f;
constexpr float kFullCircle = 360.0f;

uint8_t colorByte(double value) {
    return static_cast<uint8_t>(static_cast<int>(value));
}

}  // namespace

Color::Color(const HsbColor& color) {
    const double v = color.brightness;
    const double s = color.saturation;
    if (s == 0.0) {
        r = g = b = colorByte(std::trunc(v * 255.0));
    } else {
        const double h = (color.hue == HsbColor::kNoHue ? 0 : color.hue) / 60.0;
        const double i = std::floor(h);
        const double f = h - i;
        const uint8_t p = colorByte(std::trunc((1.0 - s) * v * 255.0));
        const uint8_t q = colorByte(std::trunc((1.0 - f * s) * v * 255.0));
        const uint8_t t = colorByte(std::trunc((1.0 - (1.0 - f) * s) * v * 255.0));
        const uint8_t value = colorByte(std::trunc(v * 255.0));
        switch ((static_cast<int>(i) % 6 + 6) % 6) {
            case 0: r = value; g = t; b = p; break;
            case 1: r = q; g = value; b = p; break;
            case 2: r = p; g = value; b = t; break;
            case 3: r = p; g = q; b = value; break;
            case 4: r = t; g = p; b = value; break;
            default: r = value; g = p; b = q; break;
        }
    }
    a = colorByte(std::trunc(static_cast<double>(color.alpha) * 255.0));
}

Color Color::fromHue(float hue) {
    if (hue > kFullCircle) {
        hue -= kFullCircle * std::trunc(std::trunc(hue) / kFullCircle);
    }
    while (hue < 0.0f) {
        hue += kFullCircle;
    }
    const auto ramp = [](float degrees) { return static_cast<uint8_t>(static_cast<int>(degrees * 255.0f / kSectorDegrees)); };
    if (hue <= 60.0f) {
        return Color(255, ramp(hue), 0, 255);
    }
    if (hue <= 120.0f) {
        return Color(static_cast<uint8_t>(static_cast<int>(255.0f - (hue - 60.0f) * 255.0f / kSectorDegrees)), 255, 0,
                     255);
    }
    if (hue <= 180.0f) {
        return Color(0, 255, ramp(hue - 120.0f), 255);
    }
    if (hue <= 240.0f) {
        return Color(0, static_cast<uint8_t>(static_cast<int>(255.0f - (hue - 180.0f) * 255.0f / kSectorDegrees)), 255,
                     255);
    }
    if (hue <= 300.0f) {
        return Color(ramp(hue - 240.0f), 0, 255, 255);
    }
    return Color(255, 0, static_cast<uint8_t>(static_cast<int>(255.0f - (hue - 300.0f) * 255.0f / kSectorDegrees)),
                 255);
}

String Color::toString() const {
    char text[48];
    const uint32_t packed = (static_cast<uint32_t>(r) << 24) | (static_cast<uint32_t>(g) << 16) |
                            (static_cast<uint32_t>(b) << 8) | a;
    std::snprintf(text, sizeof(text), "0x%08x (%d, %d, %d, %d)", packed, r, g, b, a);
    return String(text);
}

String Color::toHexString(bool withHash) const {
    char text[16];
    std::snprintf(text, sizeof(text), "%s%02X%02X%02X", withHash ? "#" : "", r, g, b);
    return String(text);
}

}  // namespace brelo
