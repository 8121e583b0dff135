#pragma once

#include <limits>

namespace brelo::testing {

// Shared by the geometry tests, which are compiled together in unity builds.
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace brelo::testing
