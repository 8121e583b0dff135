#pragma once

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector3.h"

namespace brelo {

class Line3;

// A plane in parametric form (origin + s * basis1 + t * basis2) and implicit form
// (normal . X + dot = 0) at once, so both the hit of a line and the hit's plane
// coordinates are cheap. The normal is not normalised.
class Plane {
public:
    Plane() = default;
    Plane(const Vector3& origin, const Vector3& basis1, const Vector3& basis2);
    Plane(const Plane&) = default;
    Plane& operator=(const Plane&) = default;
    virtual ~Plane() = default;

    virtual float set(const Vector3& origin, const Vector3& basis1, const Vector3& basis2);
    virtual float move(const Vector3& delta);
    // False, out untouched, for a line parallel to the plane (relative tolerance) or a
    // plane without a normal. The hit may lie outside the line's two points.
    virtual bool getIntersection(const Line3& line, Vector3* out) const;
    // False, nothing written, for a plane whose basis vectors are parallel.
    virtual bool getCoordinates(const Vector3& point, float* s, float* t) const;
    virtual bool getPoint(float s, float t, Vector3* out) const;
    virtual const Vector3& getOrigin() const { return origin; }
    virtual const Vector3& getBasis1() const { return basis1; }
    virtual const Vector3& getBasis2() const { return basis2; }

    bool getIntersectionCoordinates(const Line3& line, Vector* out) const;
    String toString() const;

private:
    Vector3 origin;
    Vector3 basis1;
    Vector3 basis2;
    Vector3 normal;
    float dot = 0.0f;
};

}  // namespace brelo
