#pragma once

#include "brelo/geometry/Rectangle.h"

namespace veskpaint {

// One curve piece of a stroke as the stroke bounds see it: the box of its defining points and
// the range of speeds (clamped to 500..2500) and pressures over them.
struct SegmentBounds {
    brelo::Rectangle box;
    float maxSpeed = 500.0f;
    float minSpeed = 500.0f;
    float maxPressure = 1.0f;
    float minPressure = 1.0f;
};

}  // namespace veskpaint
