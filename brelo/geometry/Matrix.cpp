#include "brelo/geometry/Matrix.h"

#include <cmath>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Vector4.h"

namespace brelo {

namespace {

constexpr float kQuarterTurn = 90.0f;

// The angle in [0, 360); a whole turn (including a tiny negative angle that rounds up to
// 360) is no turn.
float normalizeDegrees(float degrees) {
    float a = std::fmod(degrees, kFullTurn);
    if (a < 0.0f) {
        a += kFullTurn;
    }
    if (a == kFullTurn) {
        a = 0.0f;
    }
    return a;
}

// Cosine and sine of the angle, exact for quarter turns.
void getCosSin(float degrees, float* c, float* s) {
    const float a = normalizeDegrees(degrees);
    if (std::fmod(a, kQuarterTurn) != 0.0f) {
        *c = std::cos(degreesToRadians(a));
        *s = std::sin(degreesToRadians(a));
    } else if (a == 0.0f) {
        *c = 1.0f;
        *s = 0.0f;
    } else if (a == 90.0f) {
        *c = 0.0f;
        *s = 1.0f;
    } else if (a == 180.0f) {
        *c = -1.0f;
        *s = 0.0f;
    } else {
        *c = 0.0f;
        *s = -1.0f;
    }
}

}  // namespace

Matrix Matrix::multiply(const Matrix& o) const {
    return Matrix(m00 * o.m00 + m01 * o.m10 + m02 * o.m20, m00 * o.m01 + m01 * o.m11 + m02 * o.m21,
                  m00 * o.m02 + m01 * o.m12 + m02 * o.m22, m10 * o.m00 + m11 * o.m10 + m12 * o.m20,
                  m10 * o.m01 + m11 * o.m11 + m12 * o.m21, m10 * o.m02 + m11 * o.m12 + m12 * o.m22,
                  m20 * o.m00 + m21 * o.m10 + m22 * o.m20, m20 * o.m01 + m21 * o.m11 + m22 * o.m21,
                  m20 * o.m02 + m21 * o.m12 + m22 * o.m22);
}

Vector Matrix::transformPoint(const Vector& p) const {
    return {m00 * p.x + m01 * p.y + m02, m10 * p.x + m11 * p.y + m12};
}

bool Matrix::transformProjective(const Vector& p, Vector* out) const {
    const float w = m20 * p.x + m21 * p.y + m22;
    *out = Vector((m00 * p.x + m01 * p.y + m02) / w, (m10 * p.x + m11 * p.y + m12) / w);
    return w != 0.0f;
}

void Matrix::translate(float tx, float ty) {
    m00 += tx * m20;
    m01 += tx * m21;
    m02 += tx * m22;
    m10 += ty * m20;
    m11 += ty * m21;
    m12 += ty * m22;
}

void Matrix::scale(float sx, float sy) {
    m00 *= sx;
    m01 *= sx;
    m02 *= sx;
    m10 *= sy;
    m11 *= sy;
    m12 *= sy;
}

void Matrix::rotate(float degrees) {
    const float a = normalizeDegrees(degrees);
    const float r00 = m00;
    const float r01 = m01;
    const float r02 = m02;
    const float r10 = m10;
    const float r11 = m11;
    const float r12 = m12;
    if (std::fmod(a, kQuarterTurn) != 0.0f) {
        const float c = std::cos(degreesToRadians(a));
        const float s = std::sin(degreesToRadians(a));
        m00 = r00 * c - r10 * s;
        m01 = r01 * c - r11 * s;
        m02 = r02 * c - r12 * s;
        m10 = r10 * c + r00 * s;
        m11 = r11 * c + r01 * s;
        m12 = r12 * c + r02 * s;
        return;
    }
    // Quarter turns move rows exactly, so repeated turns never drift.
    if (a == 90.0f) {
        m00 = -r10;
        m01 = -r11;
        m02 = -r12;
        m10 = r00;
        m11 = r01;
        m12 = r02;
    } else if (a == 180.0f) {
        m00 = -r00;
        m01 = -r01;
        m02 = -r02;
        m10 = -r10;
        m11 = -r11;
        m12 = -r12;
    } else if (a == 270.0f) {
        m00 = r10;
        m01 = r11;
        m02 = r12;
        m10 = -r00;
        m11 = -r01;
        m12 = -r02;
    }
}

void Matrix::setTranslation(float tx, float ty) {
    *this = Matrix();
    m02 = tx;
    m12 = ty;
}

void Matrix::setScale(float sx, float sy) {
    *this = Matrix(sx, 0.0f, 0.0f, 0.0f, sy, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix::setRotation(float degrees) {
    float c = 1.0f;
    float s = 0.0f;
    getCosSin(degrees, &c, &s);
    *this = Matrix(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
}

void Matrix::setColumn(int c, const Vector3& v) {
    switch (c) {
        case 0:
            m00 = v.x;
            m10 = v.y;
            m20 = v.z;
            break;
        case 1:
            m01 = v.x;
            m11 = v.y;
            m21 = v.z;
            break;
        case 2:
            m02 = v.x;
            m12 = v.y;
            m22 = v.z;
            break;
        default:
            break;
    }
}

void Matrix::getColumn4(int c, Vector4* out) const {
    switch (c) {
        case 0:
            *out = Vector4(m00, m10, 0.0f, m20);
            break;
        case 1:
            *out = Vector4(m01, m11, 0.0f, m21);
            break;
        case 2:
            *out = Vector4(0.0f, 0.0f, 1.0f, 0.0f);
            break;
        default:
            *out = Vector4(m02, m12, 0.0f, m22);
            break;
    }
}

void Matrix::invert() {
    const float det = m00 * (m11 * m22 - m12 * m21) - m01 * (m10 * m22 - m12 * m20) + m02 * (m10 * m21 - m11 * m20);
    if (det == 0.0f) {
        return;
    }
    *this = Matrix((m11 * m22 - m12 * m21) / det, (m02 * m21 - m01 * m22) / det, (m01 * m12 - m02 * m11) / det,
                   (m12 * m20 - m10 * m22) / det, (m00 * m22 - m02 * m20) / det, (m02 * m10 - m00 * m12) / det,
                   (m10 * m21 - m11 * m20) / det, (m01 * m20 - m00 * m21) / det, (m00 * m11 - m01 * m10) / det);
}

Matrix Matrix::getInverse() const {
    Matrix inverse = *this;
    inverse.invert();
    return inverse;
}

bool Matrix::isIdentity() const { return *this == Matrix(); }

bool Matrix::isTranslationOnly() const {
    return m00 == 1.0f && m01 == 0.0f && m10 == 0.0f && m11 == 1.0f && m20 == 0.0f && m21 == 0.0f && m22 == 1.0f;
}

bool Matrix::isAxisAligned() const { return m01 == 0.0f && m10 == 0.0f && m20 == 0.0f && m21 == 0.0f; }

bool Matrix::setAffineMapping(const Vector source[3], const Vector destination[3]) {
    const Vector& p0 = source[0];
    const Vector& p1 = source[1];
    const Vector& p2 = source[2];
    const Vector& q0 = destination[0];
    const Vector& q1 = destination[1];
    const Vector& q2 = destination[2];
    const double exactU = static_cast<double>(p1.x - p0.x) * (p2.y - p0.y) -
                          static_cast<double>(p2.x - p0.x) * (p1.y - p0.y);
    if (exactU == 0.0) {
        return false;
    }
    const float u = static_cast<float>(exactU);
    const float l00 = ((q1.x - q0.x) * (p2.y - p0.y) - (q2.x - q0.x) * (p1.y - p0.y)) / u;
    const float l10 = ((q1.y - q0.y) * (p2.y - p0.y) - (q2.y - q0.y) * (p1.y - p0.y)) / u;
    const float l01 = ((q2.x - q0.x) * (p1.x - p0.x) - (q1.x - q0.x) * (p2.x - p0.x)) / u;
    const float l11 = ((q2.y - q0.y) * (p1.x - p0.x) - (q1.y - q0.y) * (p2.x - p0.x)) / u;
    for (float value : {l00, l10, l01, l11}) {
        if (!std::isfinite(value)) {
            return false;
        }
    }
    *this = Matrix(l00, l01, q0.x - (l00 * p0.x + l01 * p0.y), l10, l11, q0.y - (l10 * p0.x + l11 * p0.y), 0.0f,
                   0.0f, 1.0f);
    return true;
}

bool Matrix::setSquareToQuad(const Vector quad[4]) {
    const Vector& p0 = quad[0];
    const Vector& p1 = quad[1];
    const Vector& p2 = quad[2];
    const Vector& p3 = quad[3];
    const double exactDen = static_cast<double>(p1.x - p3.x) * (p2.y - p3.y) -
                            static_cast<double>(p1.y - p3.y) * (p2.x - p3.x);
    if (exactDen == 0.0) {
        return false;
    }
    const float den = static_cast<float>(exactDen);
    const float sx = p0.x - p1.x + p3.x - p2.x;
    const float sy = p0.y - p1.y + p3.y - p2.y;
    const float gNumerator =
        static_cast<float>(static_cast<double>(sx) * (p2.y - p3.y) - static_cast<double>(sy) * (p2.x - p3.x));
    const float hNumerator =
        static_cast<float>(static_cast<double>(sy) * (p1.x - p3.x) - static_cast<double>(sx) * (p1.y - p3.y));
    const float g = gNumerator / den;
    const float h = hNumerator / den;
    *this = Matrix((g + 1.0f) * p1.x - p0.x, (h + 1.0f) * p2.x - p0.x, p0.x, (g + 1.0f) * p1.y - p0.y,
                   (h + 1.0f) * p2.y - p0.y, p0.y, g, h, 1.0f);
    return true;
}

bool Matrix::setProjectiveMapping(const Vector source[4], const Vector destination[4]) {
    if (!setSquareToQuad(destination)) {
        return false;
    }
    Matrix squareToSource;
    if (!squareToSource.setSquareToQuad(source)) {
        return false;
    }
    squareToSource.invert();
    *this = multiply(squareToSource);
    return true;
}

float getScaleRatio(const Vector& a, const Vector& b) {
    return std::fabs(a.x) > std::fabs(a.y) ? a.x / b.x : a.y / b.y;
}

}  // namespace brelo
