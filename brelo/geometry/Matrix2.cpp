#include "brelo/geometry/Matrix2.h"

#include <cmath>

#include "brelo/geometry/GeometryMath.h"

namespace brelo {

void Matrix2::setIdentity() { *this = Matrix2(); }

void Matrix2::scale(float sx, float sy) {
    m00 *= sx;
    m01 *= sx;
    m10 *= sy;
    m11 *= sy;
}

void Matrix2::rotate(float degrees) {
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    const float r00 = m00;
    const float r01 = m01;
    const float r10 = m10;
    const float r11 = m11;
    if (std::fmod(a, 90.0f) != 0.0f) {
        const float c = std::cos(degreesToRadians(a));
        const float s = std::sin(degreesToRadians(a));
        m00 = r00 * c - r10 * s;
        m01 = r01 * c - r11 * s;
        m10 = r10 * c + r00 * s;
        m11 = r11 * c + r01 * s;
        return;
    }
    // Quarter turns are exact so that repeated turns never drift.
    if (a == 90.0f) {
        m00 = -r10;
        m01 = -r11;
        m10 = r00;
        m11 = r01;
    } else if (a == 180.0f) {
        m00 = -r00;
        m01 = -r01;
        m10 = -r10;
        m11 = -r11;
    } else if (a == 270.0f) {
        m00 = r10;
        m01 = r11;
        m10 = -r00;
        m11 = -r01;
    }
}

Matrix2 Matrix2::getInverse() const {
    const float det = m00 * m11 - m01 * m10;
    if (det == 0.0f) {
        return *this;
    }
    return {m11 / det, -m01 / det, -m10 / det, m00 / det};
}

}  // namespace brelo
