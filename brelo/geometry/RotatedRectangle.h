#pragma once

#include <vector>

#include "brelo/geometry/Vector.h"

namespace brelo {

class Line;

// A rectangle turned about its origin corner: the frame of vector shapes. The own x axis
// points along (cos angle, sin angle); a negative width or height extends the other way
// (a mirrored frame). Unit coordinates map the rectangle onto [0, 1] x [0, 1].
class RotatedRectangle {
public:
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float angle = 0.0f;
    // No extent yet: the first point added becomes the origin.
    bool empty = true;

    RotatedRectangle() = default;
    RotatedRectangle(float xValue, float yValue, float widthValue, float heightValue, float angleDegrees);

    // 0 origin, 1 along the width, 2 along the height, 3 opposite; others the origin.
    Vector getCornerPoint(int corner) const;
    Vector getCenter() const;
    Vector toUnit(const Vector& p) const;
    Vector fromUnit(const Vector& u) const;
    bool contains(const Vector& p) const;
    void setAngleAboutCenter(float angleDegrees);
    // Grows in its own frame; the angle stays.
    void unionWithPoint(const Vector& p);
    void unionWith(const RotatedRectangle& other);
    void mirror(const Line& axis);
    // Moved, turned and scaled so that unit point u1 lands on p1 and u2 on p2.
    RotatedRectangle getMapped(const Vector& u1, const Vector& p1, const Vector& u2, const Vector& p2) const;
    // Corner indices of other matching this rectangle's corners 0 to 3.
    std::vector<int> getCornerOrder(const RotatedRectangle& other) const;

private:
    Vector getOrigin() const { return {x, y}; }
};

}  // namespace brelo
