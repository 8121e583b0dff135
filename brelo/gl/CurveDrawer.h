#pragma once

#include <cstdint>

namespace brelo {

struct Color;
class Vector;

// Draws antialiased quarter rings, the arc corners of control borders.
class CurveDrawer {
public:
    // Kind 68 with the default variant fields.
    static constexpr uint64_t kQuarterRingShaderKey = 0xFC0044ULL;
    static constexpr uint64_t kPremultiplyColorVariant = 1ULL << 28;

    CurveDrawer() = default;
    virtual ~CurveDrawer() = default;

    // The 90 degree arc of line width from `from` to `to`, its centre on the right-angle
    // corner of the isosceles right triangle over the two points.
    static void drawQuarterArc(const Vector& from, const Vector& to, float width, const Color& color,
                               bool colorIsPremultiplied);
};

}  // namespace brelo
