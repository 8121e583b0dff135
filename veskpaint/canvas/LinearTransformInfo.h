#pragma once

#include "brelo/geometry/Vector.h"

namespace veskpaint {

// The view transform of the editing screen as a value: where the artwork's origin lands
// (layout points), the uniform scale (device pixels per canvas pixel) and the rotation in
// degrees, clockwise as seen on the screen.
class LinearTransformInfo {
public:
    LinearTransformInfo() = default;
    LinearTransformInfo(const brelo::Vector& translationValue, float scaleValue, float rotationValue)
        : translation(translationValue), scale(scaleValue), rotation(rotationValue) {}
    LinearTransformInfo(const LinearTransformInfo&) = default;
    LinearTransformInfo& operator=(const LinearTransformInfo&) = default;
    virtual ~LinearTransformInfo() = default;

    brelo::Vector translation;
    float scale = 1.0f;
    float rotation = 0.0f;
};

}  // namespace veskpaint
