#include "brelo/image/IntRgb.h"

#include <algorithm>
#include <cmath>

namespace brelo {

float IntRgb::getLuminosity() const {
    return 0.3f * static_cast<float>(r) + 0.59f * static_cast<float>(g) + 0.11f * static_cast<float>(b);
}

float IntRgb::getSaturation() const {
    return static_cast<float>(std::max({r, g, b}) - std::min({r, g, b}));
}

void IntRgb::setLuminosity(float lum) {
    const float delta = lum - getLuminosity();
    float c[3] = {static_cast<float>(r) + delta, static_cast<float>(g) + delta, static_cast<float>(b) + delta};
    const float l = 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
    const float n = std::min({c[0], c[1], c[2]});
    const float x = std::max({c[0], c[1], c[2]});
    if (n < 0.0f) {
        for (float& value : c) {
            value = l + (value - l) * l / (l - n);
        }
    }
    if (x > 255.0f) {
        for (float& value : c) {
            value = l + (value - l) * (255.0f - l) / (x - l);
        }
    }
    r = static_cast<int32_t>(c[0]);
    g = static_cast<int32_t>(c[1]);
    b = static_cast<int32_t>(c[2]);
}

void IntRgb::setSaturation(float sat) {
    int32_t* minimum = nullptr;
    int32_t* maximum = nullptr;
    int32_t* middle = nullptr;
    if (r == g && g == b) {
        maximum = &b;
        middle = &g;
        minimum = &r;
    } else {
        minimum = (r <= g && r <= b) ? &r : (b < g ? &b : &g);
        maximum = (r >= g && r >= b) ? &r : (g < b ? &b : &g);
        for (int32_t* channel : {&r, &g, &b}) {
            if (channel != minimum && channel != maximum) {
                middle = channel;
            }
        }
    }
    if (*minimum < *maximum) {
        *middle = static_cast<int32_t>(static_cast<float>(*middle - *minimum) * sat /
                                       static_cast<float>(*maximum - *minimum));
        *maximum = static_cast<int32_t>(sat);
    } else {
        *middle = 0;
        *maximum = 0;
    }
    *minimum = 0;
}

IntRgb IntRgb::fromHsl(float h, float s, float l) {
    if (s == 0.0f) {
        const auto grey = static_cast<int32_t>(l * 255.0f);
        return IntRgb(grey, grey, grey);
    }
    const float q = l < 0.5f ? l * (1.0f + s) : l + s - l * s;
    const float p = 2.0f * l - q;
    const auto channel = [p, q](float t) {
        if (t <= 1.0f / 6.0f) {
            return p + (q - p) * 6.0f * t;
        }
        if (t <= 0.5f) {
            return q;
        }
        if (t <= 2.0f / 3.0f) {
            return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
        }
        return p;
    };
    return IntRgb(static_cast<int32_t>(channel(std::fmod(h + 1.0f / 3.0f, 1.0f)) * 255.0f),
                  static_cast<int32_t>(channel(h) * 255.0f),
                  static_cast<int32_t>(channel(std::fmod(h + 1.0f - 1.0f / 3.0f, 1.0f)) * 255.0f));
}

void IntRgb::toHsl(float& h, float& s, float& l) const {
    const float rf = static_cast<float>(r) / 255.0f;
    const float gf = static_cast<float>(g) / 255.0f;
    const float bf = static_cast<float>(b) / 255.0f;
    const float maximum = std::max({rf, gf, bf});
    const float minimum = std::min({rf, gf, bf});
    const float d = maximum - minimum;
    l = (maximum + minimum) / 2.0f;
    if (d == 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = l < 0.5f ? d / (maximum + minimum) : d / (2.0f - maximum - minimum);
    const float dR = ((maximum - rf) / 6.0f + d / 2.0f) / d;
    const float dG = ((maximum - gf) / 6.0f + d / 2.0f) / d;
    const float dB = ((maximum - bf) / 6.0f + d / 2.0f) / d;
    if (rf == maximum) {
        h = dB - dG;
    } else if (gf == maximum) {
        h = 1.0f / 3.0f + dR - dB;
    } else {
        h = 2.0f / 3.0f + dG - dR;
    }
    h = std::fmod(h + 1.0f, 1.0f);
}

}  // namespace brelo
