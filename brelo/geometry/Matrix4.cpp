#include "brelo/geometry/Matrix4.h"

#include <utility>

#include "brelo/geometry/Quaternion.h"

namespace brelo {

namespace {

constexpr int kSize = 4;

double det2(double a, double b, double c, double d) { return a * d - b * c; }

// Determinant of the 3 x 3 matrix left after removing row r and column c.
double minorDeterminant(const Matrix4& matrix, int r, int c) {
    double minor[3][3];
    int row = 0;
    for (int i = 0; i < kSize; ++i) {
        if (i == r) {
            continue;
        }
        int column = 0;
        for (int j = 0; j < kSize; ++j) {
            if (j == c) {
                continue;
            }
            minor[row][column++] = matrix.get(i, j);
        }
        ++row;
    }
    return minor[0][0] * det2(minor[1][1], minor[1][2], minor[2][1], minor[2][2]) -
           minor[0][1] * det2(minor[1][0], minor[1][2], minor[2][0], minor[2][2]) +
           minor[0][2] * det2(minor[1][0], minor[1][1], minor[2][0], minor[2][1]);
}

}  // namespace

Matrix4::Matrix4(int kind, float a00, float a01, float a02, float a03, float a10, float a11, float a12, float a13,
                 float a20, float a21, float a22, float a23, float a30, float a31, float a32, float a33) {
    if (kind != kKindRowValues) {
        return;
    }
    const float values[16] = {a00, a01, a02, a03, a10, a11, a12, a13, a20, a21, a22, a23, a30, a31, a32, a33};
    for (int i = 0; i < 16; ++i) {
        m[i] = values[i];
    }
}

Matrix4::Matrix4(const Quaternion& translation) {
    set(0, 3, translation.x);
    set(1, 3, translation.y);
    set(2, 3, translation.z);
}

void Matrix4::setIdentity() { *this = Matrix4(); }

Matrix4 Matrix4::multiply(const Matrix4& other) const {
    Matrix4 result;
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < kSize; ++k) {
                sum += get(r, k) * other.get(k, c);
            }
            result.set(r, c, sum);
        }
    }
    return result;
}

Matrix4& Matrix4::operator*=(const Matrix4& other) { return *this = multiply(other); }

Vector4 Matrix4::transform(const Vector4& v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int r = 0; r < kSize; ++r) {
        out[r] = get(r, 0) * in[0] + get(r, 1) * in[1] + get(r, 2) * in[2] + get(r, 3) * in[3];
    }
    return {out[0], out[1], out[2], out[3]};
}

void Matrix4::scale(float x, float y, float z) {
    const float factors[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < kSize; ++c) {
            m[r * 4 + c] *= factors[r];
        }
    }
}

void Matrix4::translate(float x, float y, float z) {
    const float offsets[3] = {x, y, z};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < kSize; ++c) {
            m[r * 4 + c] += offsets[r] * get(3, c);
        }
    }
}

float Matrix4::getCofactor(int r, int c) const {
    const double sign = ((r + c) & 1) != 0 ? -1.0 : 1.0;
    return static_cast<float>(sign * minorDeterminant(*this, r, c));
}

bool Matrix4::getInverse(Matrix4* out) const {
    // Expansion along row 0; the 3 x 3 minors expand along row 1 into 2 x 2 minors of rows 2 and 3.
    double determinant = 0.0;
    for (int c = 0; c < kSize; ++c) {
        const double sign = (c & 1) != 0 ? -1.0 : 1.0;
        determinant += sign * get(0, c) * minorDeterminant(*this, 0, c);
    }
    const float det = static_cast<float>(determinant);
    if (det == 0.0f) {
        return false;
    }
    if (out == nullptr) {
        return true;
    }
    Matrix4 inverse;
    for (int i = 0; i < kSize; ++i) {
        for (int j = 0; j < kSize; ++j) {
            inverse.set(i, j, getCofactor(j, i) / det);
        }
    }
    *out = inverse;
    return true;
}

Matrix4 Matrix4::getTransposed() const {
    Matrix4 result = *this;
    result.transpose();
    return result;
}

void Matrix4::transpose() {
    for (int r = 0; r < kSize; ++r) {
        for (int c = r + 1; c < kSize; ++c) {
            std::swap(m[r * 4 + c], m[c * 4 + r]);
        }
    }
}

bool Matrix4::isIdentity() const {
    const Matrix4 identity;
    for (int i = 0; i < 16; ++i) {
        if (m[i] != identity.m[i]) {
            return false;
        }
    }
    return true;
}

bool Matrix4::setFrustum(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    if (left == right || bottom == top || nearPlane == farPlane) {
        return false;
    }
    if (!setInfiniteFrustum(left, right, bottom, top, nearPlane)) {
        return false;
    }
    set(2, 2, -(farPlane + nearPlane) / (farPlane - nearPlane));
    set(2, 3, -2.0f * farPlane * nearPlane / (farPlane - nearPlane));
    return true;
}

bool Matrix4::setInfiniteFrustum(float left, float right, float bottom, float top, float nearPlane) {
    if (left == right || bottom == top) {
        return false;
    }
    for (float& value : m) {
        value = 0.0f;
    }
    set(0, 0, 2.0f * nearPlane / (right - left));
    set(0, 2, (right + left) / (right - left));
    set(1, 1, 2.0f * nearPlane / (top - bottom));
    set(1, 2, (top + bottom) / (top - bottom));
    set(2, 2, -1.0f);
    set(2, 3, -2.0f * nearPlane);
    set(3, 2, -1.0f);
    return true;
}

}  // namespace brelo
