#pragma once

#include "brelo/engine/Object.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class Curve;
class Line;
class Rectangle;

// A ray: an origin and a direction angle in degrees (growing from +x towards +y). It clips
// endless guide lines to a visible rectangle, and counts polygon edges crossing it for
// winding numbers.
class HalfLine : public Object {
public:
    HalfLine(const Vector& originPoint, float degrees);

    String toString() const override;

    // +1 when the segment (its start and end points only) sweeps across the ray with
    // growing angle seen from the origin, -1 against it, 0 when it does not cross. A start
    // on the ray counts and an end does not, so a ray through a shared polygon vertex
    // counts once; the sum over a closed polygon is the origin's winding number.
    int getCrossingSign(const Curve& segment) const;
    // The part of the ray inside the rectangle: from the origin when it lies inside, else
    // between the two border hits. out is set only on success.
    bool getSegmentInRectangle(const Rectangle& rect, Line* out) const;

    const Vector& getOrigin() const { return origin; }
    float getAngle() const { return angle; }

private:
    Vector origin;
    // Kept exactly as passed.
    float angle;
    float cosine;
    float sine;
};

}  // namespace brelo
