#pragma once

#include <cmath>
#include <limits>

#include "brelo/geometry/Vector.h"

namespace brelo {

inline constexpr float kPi = 3.1415927f;
inline constexpr double kPiDouble = 3.141592653589793;
inline constexpr float kFullTurn = 360.0f;
inline constexpr double kFullTurnDouble = 360.0;
inline constexpr float kFloatInfinity = std::numeric_limits<float>::infinity();

// Sign tests multiply in double and compare the result rounded to float.
inline float crossProductRounded(const Vector& u, const Vector& v) {
    return static_cast<float>(u.crossPrecise(v));
}

// Float radians, as the curves turn their degree angles.
inline float degreesToRadians(float degrees) { return degrees * kPi / 180.0f; }
inline float radiansToDegrees(float radians) { return radians * 180.0f / kPi; }

// v turned counter-clockwise (y up) by an angle in degrees.
inline Vector turnedByDegrees(const Vector& v, float degrees) {
    const float c = std::cos(degreesToRadians(degrees));
    const float s = std::sin(degreesToRadians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Into [0, 360) by the floating remainder; a tiny negative angle gives exactly 360.
inline float reduceDegrees(float degrees) {
    if (degrees == 0.0f) {
        return 0.0f;
    }
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r;
}

// Cells of a cutting grid along an extent, about cellWidth wide each; one when the extent
// gives none or too many.
inline int gridCellsAlong(float extent, float cellWidth) {
    const float count = std::floor(extent / cellWidth) + 0.1f;
    return count >= 1.0f && count < static_cast<float>(1 << 16) ? static_cast<int>(count) : 1;
}

}  // namespace brelo
