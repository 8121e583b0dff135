#pragma once

#include <algorithm>
#include <array>
#include <cmath>

// The colour-model and division formulas of the compose shader's blend modes in floating
// point, for tests that check the shader's pixels against a CPU reference.
namespace brelo::testing::blend {

using Rgba = std::array<float, 4>;

inline float luminosityOf(const Rgba& c) { return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]; }

inline Rgba clipColorOf(const Rgba& c) {
    const float lum = luminosityOf(c);
    const float mn = std::min({c[0], c[1], c[2]});
    const float mx = std::max({c[0], c[1], c[2]});
    Rgba out = c;
    if (mn < 0.0f) {
        for (int i = 0; i < 3; ++i) out[i] = lum + (out[i] - lum) * lum / (lum - mn);
    }
    if (mx > 1.0f) {
        for (int i = 0; i < 3; ++i) out[i] = lum + (out[i] - lum) * (1.0f - lum) / (mx - lum);
    }
    return out;
}

inline Rgba setLuminosityOf(float lum, Rgba c) {
    const float d = lum - luminosityOf(c);
    for (int i = 0; i < 3; ++i) c[i] += d;
    return clipColorOf(c);
}

inline float saturationOf(const Rgba& c) { return std::max({c[0], c[1], c[2]}) - std::min({c[0], c[1], c[2]}); }

inline Rgba setSaturationOf(float sat, const Rgba& c) {
    int iMin = c[0] <= c[1] && c[0] <= c[2] ? 0 : (c[1] <= c[2] ? 1 : 2);
    int iMax = c[0] >= c[1] && c[0] >= c[2] ? 0 : (c[1] >= c[2] ? 1 : 2);
    if (iMin == iMax) {
        iMin = 0;
        iMax = 1;
    }
    const int iMid = 3 - iMin - iMax;
    Rgba out = {0.0f, 0.0f, 0.0f, c[3]};
    if (c[iMax] > c[iMin]) {
        out[iMid] = (c[iMid] - c[iMin]) * sat / (c[iMax] - c[iMin]);
        out[iMax] = sat;
    }
    return out;
}

inline Rgba rgbToHslOf(const Rgba& c) {
    const float mn = std::min({c[0], c[1], c[2]});
    const float mx = std::max({c[0], c[1], c[2]});
    const float delta = mx - mn;
    const float l = (mx + mn) / 2.0f;
    if (delta == 0.0f) return {0.0f, 0.0f, l, 0.0f};
    const float s = l < 0.5f ? delta / (mx + mn) : delta / (2.0f - mx - mn);
    const float dR = ((mx - c[0]) / 6.0f + delta / 2.0f) / delta;
    const float dG = ((mx - c[1]) / 6.0f + delta / 2.0f) / delta;
    const float dB = ((mx - c[2]) / 6.0f + delta / 2.0f) / delta;
    float h = c[0] == mx ? dB - dG : (c[1] == mx ? 1.0f / 3.0f + dR - dB : 2.0f / 3.0f + dG - dR);
    h -= std::floor(h);
    return {h, s, l, 0.0f};
}

inline float hueToRgbOf(float f1, float f2, float h) {
    if (h < 1.0f / 6.0f) return f1 + (f2 - f1) * 6.0f * h;
    if (h < 0.5f) return f2;
    if (h < 2.0f / 3.0f) return f1 + (f2 - f1) * (2.0f / 3.0f - h) * 6.0f;
    return f1;
}

inline Rgba hslToRgbOf(float h, float s, float l) {
    if (s == 0.0f) return {l, l, l, l};
    const float f2 = l < 0.5f ? l * (1.0f + s) : l + s - s * l;
    const float f1 = 2.0f * l - f2;
    auto wrap = [](float v) { return v - std::floor(v); };
    return {hueToRgbOf(f1, f2, wrap(h + 1.0f / 3.0f)), hueToRgbOf(f1, f2, h), hueToRgbOf(f1, f2, wrap(h - 1.0f / 3.0f)),
            1.0f};
}

inline float burnOf(float s, float d, float scale) {
    return s <= 1.0f / 256.0f ? 0.0f : 1.0f - std::min((1.0f - d) / (scale * s), 1.0f);
}

inline float dodgeOf(float s, float d, float scale) {
    return s >= 255.0f / 256.0f ? 1.0f : std::min(d / (scale * (1.0f - s)), 1.0f);
}

}  // namespace brelo::testing::blend
