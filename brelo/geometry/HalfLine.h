#pragma once

#include "brelo/engine/Object.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class Curve;
class Line;
class Rectangle;

// A ray from an origin at an angle in degrees (growing from +x toward +y). Guides clip it
// to the visible rectangle; the winding-number tests cast it at angle 0 and add up the
// crossing signs of a polygon's edges.
class HalfLine : public Object {
public:
    HalfLine(const Vector& originPoint, float degrees);

    // +1 when the segment (its start and end points) crosses the ray turning with growing
    // angle, -1 against it, 0 when it does not cross. A crossing at a shared vertex counts
    // on one of the two edges only, so the sum over a closed polygon is the winding number.
    int getCrossingSign(const Curve& segment) const;
    // The part of the ray inside the rectangle, ordered from the origin's side. False, out
    // untouched, when the ray misses the rectangle or only grazes a side.
    bool getSegmentInRectangle(const Rectangle& rect, Line* out) const;

    const Vector& getOrigin() const { return origin; }
    float getAngle() const { return angle; }

    String toString() const override;

private:
    Vector origin;
    // Kept exactly as passed.
    float angle = 0.0f;
    float cosine = 1.0f;
    float sine = 0.0f;
};

}  // namespace brelo
