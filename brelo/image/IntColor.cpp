#include "brelo/image/IntColor.h"

#include <algorithm>
#include <cmath>

namespace brelo {

namespace {

constexpr float kOneThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
constexpr float kOneSixth = 0.16666667f;

// Channels are read as unsigned values wherever they become floats or are compared.
float unsignedChannel(int32_t value) {
    return static_cast<float>(static_cast<uint32_t>(value));
}

float hslChannel(float p, float q, float t) {
    if (t <= kOneSixth) {
        return ((q - p) * 6.0f) * t + p;
    }
    if (t <= 0.5f) {
        return q;
    }
    if (t <= kTwoThirds) {
        return ((q - p) * (kTwoThirds - t)) * 6.0f + p;
    }
    return p;
}

}  // namespace

float IntColor::getLuminosity() const {
    return 0.59f * unsignedChannel(g) + 0.3f * unsignedChannel(r) + 0.11f * unsignedChannel(b);
}

float IntColor::getSaturation() const {
    const uint32_t ur = static_cast<uint32_t>(r);
    const uint32_t ug = static_cast<uint32_t>(g);
    const uint32_t ub = static_cast<uint32_t>(b);
    return static_cast<float>(std::max({ur, ug, ub})) - static_cast<float>(std::min({ur, ug, ub}));
}

void IntColor::setLuminosity(float luminosity) {
    const float d = luminosity - (0.3f * unsignedChannel(r) + 0.59f * unsignedChannel(g) + 0.11f * unsignedChannel(b));
    float cr = unsignedChannel(r) + d;
    float cg = unsignedChannel(g) + d;
    float cb = unsignedChannel(b) + d;
    const float l = 0.3f * cr + 0.59f * cg + 0.11f * cb;
    const float n = std::min({cr, cg, cb});
    const float x = std::max({cr, cg, cb});
    if (n < 0.0f) {
        cr = ((cr - l) * l) / (l - n) + l;
        cg = ((cg - l) * l) / (l - n) + l;
        cb = ((cb - l) * l) / (l - n) + l;
    }
    if (x > 255.0f) {
        cr = ((cr - l) * (255.0f - l)) / (x - l) + l;
        cg = ((cg - l) * (255.0f - l)) / (x - l) + l;
        cb = ((cb - l) * (255.0f - l)) / (x - l) + l;
    }
    r = static_cast<int32_t>(cr);
    g = static_cast<int32_t>(cg);
    b = static_cast<int32_t>(cb);
}

void IntColor::setSaturation(float saturation) {
    const uint32_t ur = static_cast<uint32_t>(r);
    const uint32_t ug = static_cast<uint32_t>(g);
    const uint32_t ub = static_cast<uint32_t>(b);
    int32_t* minimum = nullptr;
    int32_t* maximum = nullptr;
    if (ur <= ug && ur <= ub) {
        minimum = &r;
    } else if (ug > ub) {
        minimum = &b;
    } else {
        minimum = &g;
    }
    if (ur >= ug && ur >= ub) {
        maximum = &r;
    } else if (ug < ub) {
        maximum = &b;
    } else {
        maximum = &g;
    }
    if (minimum == maximum) {
        minimum = &r;
        maximum = &b;
    }
    int32_t* middle = nullptr;
    for (int32_t* channel : {&r, &g, &b}) {
        if (channel != minimum && channel != maximum) {
            middle = channel;
        }
    }
    const float low = unsignedChannel(*minimum);
    const float high = unsignedChannel(*maximum);
    if (high > low) {
        *middle = static_cast<int32_t>((unsignedChannel(*middle) - low) * saturation / (high - low));
        *maximum = static_cast<int32_t>(saturation);
    } else {
        *middle = 0;
        *maximum = 0;
    }
    *minimum = 0;
}

void IntColor::toHsl(float& hue, float& saturationOut, float& lightness) const {
    const float fr = unsignedChannel(r) / 255.0f;
    const float fg = unsignedChannel(g) / 255.0f;
    const float fb = unsignedChannel(b) / 255.0f;
    const float vmax = std::max({fr, fg, fb});
    const float vmin = std::min({fr, fg, fb});
    const float delta = vmax - vmin;
    lightness = (vmin + vmax) * 0.5f;
    if (delta == 0.0f) {
        hue = 0.0f;
        saturationOut = 0.0f;
        return;
    }
    saturationOut = lightness < 0.5f ? delta / (vmin + vmax) : delta / ((2.0f - vmax) - vmin);
    const float dr = ((vmax - fr) / 6.0f + delta * 0.5f) / delta;
    const float dg = ((vmax - fg) / 6.0f + delta * 0.5f) / delta;
    const float db = ((vmax - fb) / 6.0f + delta * 0.5f) / delta;
    float h = 0.0f;
    if (fr == vmax) {
        h = db - dg;
    } else if (fg == vmax) {
        h = (dr + kOneThird) - db;
    } else {
        h = (dg + kTwoThirds) - dr;
    }
    hue = std::fmod(h + 1.0f, 1.0f);
}

void IntColor::fromHsl(float hue, float saturation, float lightness, IntColor& out) {
    if (saturation == 0.0f) {
        const auto level = static_cast<int32_t>(lightness * 255.0f);
        out.r = level;
        out.g = level;
        out.b = level;
        return;
    }
    const float q = lightness < 0.5f ? (saturation + 1.0f) * lightness : (saturation + lightness) - saturation * lightness;
    const float p = (lightness + lightness) - q;
    out.r = static_cast<int32_t>(hslChannel(p, q, std::fmod(hue + kOneThird, 1.0f)) * 255.0f);
    out.g = static_cast<int32_t>(hslChannel(p, q, hue) * 255.0f);
    out.b = static_cast<int32_t>(hslChannel(p, q, std::fmod((hue + 1.0f) - kOneThird, 1.0f)) * 255.0f);
}

void IntColor::compose(const IntColor& source, const IntColor& blended) {
    const int32_t as = source.a;
    const int32_t ab = a;
    const int32_t d = 65025 - (255 - ab) * (255 - as);
    if (d == 0) {
        *this = IntColor{};
        return;
    }
    const auto mix = [&](int32_t cs, int32_t cb, int32_t bl) {
        return ((255 - ab) * as * cs + (255 - as) * ab * cb + as * ab * bl) / d;
    };
    r = mix(source.r, r, blended.r);
    g = mix(source.g, g, blended.g);
    b = mix(source.b, b, blended.b);
    a = d / 255;
}

}  // namespace brelo
