#pragma once

#include "veskpaint/brush/TouchPoint.h"

namespace veskpaint {

// A centre point of a stroke, where one stamp is drawn: the sample with the stamp size and
// the distance along the stroke at which it lies.
struct BrushPoint : TouchPoint {
    float thickness = 0.0f;
    float length = 0.0f;

    BrushPoint() = default;
    BrushPoint(const TouchPoint& point, float thicknessValue, float lengthValue)
        : TouchPoint(point), thickness(thicknessValue), length(lengthValue) {}
};

}  // namespace veskpaint
