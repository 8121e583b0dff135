#pragma once

#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector3.h"

namespace brelo {

class Vector4;

// 3 x 3 float transform of the plane, row by row; points are column vectors (x, y, 1).
// Affine matrices keep (0, 0, 1) in the third row; projective ones carry the perspective
// terms there. Angles are degrees; a positive angle turns +x toward +y. translate, scale
// and rotate multiply on the left (they act in the parent frame, in call order on a point).
class Matrix {
public:
    float m00 = 1.0f;
    float m01 = 0.0f;
    float m02 = 0.0f;
    float m10 = 0.0f;
    float m11 = 1.0f;
    float m12 = 0.0f;
    float m20 = 0.0f;
    float m21 = 0.0f;
    float m22 = 1.0f;

    Matrix() = default;
    Matrix(float a00, float a01, float a02, float a10, float a11, float a12, float a20, float a21, float a22)
        : m00(a00), m01(a01), m02(a02), m10(a10), m11(a11), m12(a12), m20(a20), m21(a21), m22(a22) {}
    Matrix(const Matrix&) = default;
    Matrix& operator=(const Matrix&) = default;

    // this x other.
    Matrix multiply(const Matrix& other) const;
    // The third row is ignored.
    Vector transformPoint(const Vector& p) const;
    // Divides by w = m20 x + m21 y + m22; out is always written; false when w is 0.
    bool transformProjective(const Vector& p, Vector* out) const;
    void translate(float tx, float ty);
    void scale(float sx, float sy);
    void rotate(float degrees);
    void setTranslation(float tx, float ty);
    void setScale(float sx, float sy);
    void setRotation(float degrees);
    // Column c (0 to 2) becomes (v.x, v.y, v.z); other columns numbers change nothing.
    void setColumn(int c, const Vector3& v);
    // Column c of the 4 x 4 matrix the GL upload uses: z passes through unchanged.
    void getColumn4(int c, Vector4* out) const;
    // A singular matrix stays as it is.
    void invert();
    Matrix getInverse() const;
    bool isIdentity() const;
    bool isTranslationOnly() const;
    // No rotation, shear or perspective (m22 not tested).
    bool isAxisAligned() const;
    // Maps the triangle source onto destination; false (matrix unchanged) when degenerate.
    bool setAffineMapping(const Vector source[3], const Vector destination[3]);
    // Maps the unit square's corners (0,0), (1,0), (0,1), (1,1) onto quad, in that order.
    bool setSquareToQuad(const Vector quad[4]);
    bool setProjectiveMapping(const Vector source[4], const Vector destination[4]);

    bool operator==(const Matrix& other) const = default;
};

// a.x / b.x when |a.x| > |a.y|, otherwise a.y / b.y: the factor k with a = k b for parallel
// vectors, read on the dominant axis of a.
float getScaleRatio(const Vector& a, const Vector& b);

}  // namespace brelo
