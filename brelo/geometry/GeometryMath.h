#pragma once

#include "brelo/geometry/Vector.h"

namespace brelo {

inline constexpr float kPi = 3.1415927f;
inline constexpr double kPiDouble = 3.141592653589793;
inline constexpr float kFullTurn = 360.0f;
inline constexpr double kFullTurnDouble = 360.0;

// Sign tests multiply in double and compare the result rounded to float.
inline float crossProductRounded(const Vector& u, const Vector& v) {
    return static_cast<float>(u.crossPrecise(v));
}

}  // namespace brelo
