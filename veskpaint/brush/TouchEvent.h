#pragma once

#include "brelo/input/PointerPosition.h"
#include "veskpaint/brush/TouchType.h"

namespace veskpaint {

// One queued pointer sample of a brush stroke. The pointer's fields keep their meaning:
// secondPosition is the sample before stabilization, previousPosition a further point of
// the sample, orientation the pen's azimuth and spareValue its roll (all in degrees).
struct TouchEvent : brelo::PointerPosition {
    TouchType type = TouchType::Moved;

    TouchEvent() = default;
    TouchEvent(const brelo::PointerPosition& sample, TouchType touchType) : brelo::PointerPosition(sample), type(touchType) {}
};

}  // namespace veskpaint
