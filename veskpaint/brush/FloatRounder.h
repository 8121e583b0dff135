#pragma once

#include "brelo/geometry/Vector.h"

namespace veskpaint {

// Rounds the corners of pixel-aligned stamp quads outwards, away from the stamp centre.
class FloatRounder {
public:
    // direction is the corner's offset from the centre: a coordinate is floored where it
    // points down, raised where it points up; along an axis it does not point, it is rounded
    // to the nearest integer, and an exact half goes by the other coordinate's direction.
    static void roundAwayByDirection(const brelo::Vector& direction, const brelo::Vector& point, brelo::Vector* out);
};

}  // namespace veskpaint
