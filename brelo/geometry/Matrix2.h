#pragma once

#include "brelo/geometry/Vector.h"

namespace brelo {

// 2 x 2 linear transform of the plane (no translation); points are column vectors.
class Matrix2 {
public:
    float m00 = 1.0f;
    float m01 = 0.0f;
    float m10 = 0.0f;
    float m11 = 1.0f;

    Matrix2() = default;
    Matrix2(float a00, float a01, float a10, float a11) : m00(a00), m01(a01), m10(a10), m11(a11) {}
    Matrix2(const Matrix2&) = default;
    Matrix2& operator=(const Matrix2&) = default;
    virtual ~Matrix2() = default;

    void setIdentity();
    Vector transformPoint(const Vector& p) const { return {m00 * p.x + m01 * p.y, m10 * p.x + m11 * p.y}; }
    // Left multiplications: they act in the outer frame.
    void scale(float sx, float sy);
    void rotate(float degrees);
    // A singular matrix comes back unchanged.
    Matrix2 getInverse() const;
};

}  // namespace brelo
