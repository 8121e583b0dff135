#pragma once

#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector3.h"

namespace brelo {

// Projects a point of a perspective plane onto the canvas. The perspective calculator of
// the transform tool, which lives above the GL core, implements it.
class QuadranglePointProjector {
public:
    virtual ~QuadranglePointProjector() = default;
    virtual Vector projectPoint(const Vector3& point) const = 0;
};

}  // namespace brelo
