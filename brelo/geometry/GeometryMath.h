#pragma once

#include "brelo/geometry/Vector.h"

namespace brelo {

inline constexpr float kPi = 3.1415927f;
inline constexpr double kPiDouble = 3.141592653589793;
inline constexpr float kFullTurn = 360.0f;
inline constexpr double kFullTurnDouble = 360.0;

// Multiplied in double, so that sign tests of nearly parallel vectors are not lost to float rounding.
inline double crossProductInDouble(const Vector& u, const Vector& v) {
    return static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
}

// Sign tests multiply in double and compare the result rounded to float.
inline float crossProductRounded(const Vector& u, const Vector& v) {
    return static_cast<float>(crossProductInDouble(u, v));
}

}  // namespace brelo
