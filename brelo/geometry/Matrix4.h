#pragma once

#include "brelo/geometry/Vector4.h"

namespace brelo {

class Quaternion;

// 4 x 4 float matrix of 3-D transforms, row by row (element (r, c) at r * 4 + c).
// Points are column vectors; the translation lives in column 3.
class Matrix4 {
public:
    static constexpr int kKindRowValues = 1;

    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    Matrix4() = default;
    // Kind 1 (the only one in use) takes the sixteen values in row order; any other kind
    // gives the identity.
    Matrix4(int kind, float a00, float a01, float a02, float a03, float a10, float a11, float a12, float a13,
            float a20, float a21, float a22, float a23, float a30, float a31, float a32, float a33);
    // A translation by the x, y, z of the value.
    explicit Matrix4(const Quaternion& translation);

    void setIdentity();
    float get(int r, int c) const { return m[r * 4 + c]; }
    void set(int r, int c, float value) { m[r * 4 + c] = value; }

    Matrix4 multiply(const Matrix4& other) const;
    Matrix4& operator*=(const Matrix4& other);
    Vector4 transform(const Vector4& v) const;
    void scale(float x, float y, float z);
    void translate(float x, float y, float z);
    float getCofactor(int r, int c) const;
    // False (out untouched) for a singular matrix; a null out only tests invertibility.
    bool getInverse(Matrix4* out) const;
    Matrix4 getTransposed() const;
    void transpose();
    bool isIdentity() const;
    // False, matrix unchanged, for degenerate bounds.
    bool setFrustum(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    bool setInfiniteFrustum(float left, float right, float bottom, float top, float nearPlane);
};

}  // namespace brelo
