#include "brelo/geometry/Vector.h"

#include <cstring>
#include <limits>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

namespace {

// Enough digits to read a float back unchanged.
constexpr const char* kComponentFormat = "%.8g";

// Axis rules shared by the float and double forms; Real is float or double.
template <typename Real>
Real angleDegrees(Real y, Real x, Real pi) {
    if (y == 0) {
        const Real straight = std::signbit(x) ? Real(180) : Real(0);
        return std::copysign(straight, y);
    }
    if (x == 0) {
        return std::copysign(Real(90), y);
    }
    return std::atan2(y, x) * Real(180) / pi;
}

uint64_t hashFloat(float value) {
    // -0 and +0 compare equal, so they must hash equally.
    if (value == 0.0f) {
        value = 0.0f;
    }
    constexpr uint64_t kOffsetBasis = 14695981039346656037ull;
    constexpr uint64_t kPrime = 1099511628211ull;
    unsigned char bytes[sizeof(float)];
    std::memcpy(bytes, &value, sizeof(bytes));
    uint64_t hash = kOffsetBasis;
    for (unsigned char byte : bytes) {
        hash ^= byte;
        hash *= kPrime;
    }
    return hash;
}

}  // namespace

float getAngleDegrees(float y, float x) { return angleDegrees(y, x, kPi); }

double getAngleDegrees(double y, double x) { return angleDegrees(y, x, kPiDouble); }

Vector Vector::fromAngle(float degrees) {
    if (std::fmod(degrees, 90.0f) != 0.0f) {
        const float radians = degreesToRadians(degrees);
        return {std::cos(radians), std::sin(radians)};
    }
    float d = std::fmod(degrees, 360.0f);
    if (d == 0.0f) {
        return {1.0f, 0.0f};
    }
    if (d < 0.0f) {
        d += 360.0f;
    }
    if (d == 90.0f) {
        return {0.0f, 1.0f};
    }
    if (d == 180.0f) {
        return {-1.0f, 0.0f};
    }
    return {0.0f, -1.0f};
}

float Vector::getAngle() const { return getAngleDegrees(y, x); }

Vector Vector::getAbsolute() const { return {std::fabs(x), std::fabs(y)}; }

void Vector::makeAbsolute() { *this = getAbsolute(); }

Vector Vector::getRotatedQuarterTurns(int turns) const {
    switch (turns & 3) {
        case 1:
            return {-y, x};
        case 2:
            return {-x, -y};
        case 3:
            return {y, -x};
        default:
            return *this;
    }
}

float Vector::getAspectRatio() const {
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    if (ax == 0.0f && ay == 0.0f) {
        return 1.0f;
    }
    if (ax == 0.0f || ay == 0.0f) {
        return std::numeric_limits<float>::infinity();
    }
    return ax > ay ? ax / ay : ay / ax;
}

Vector Vector::getProjection(Vector direction) const {
    direction.normalize();
    return direction * dot(direction);
}

void Vector::clampInto(const Rectangle& rectangle) {
    const float right = rectangle.x + rectangle.width;
    const float bottom = rectangle.y + rectangle.height;
    if (x < rectangle.x) {
        x = rectangle.x;
    } else if (x > right) {
        x = right;
    }
    if (y < rectangle.y) {
        y = rectangle.y;
    } else if (y > bottom) {
        y = bottom;
    }
}

void Vector::wrap(const Vector& period) {
    x = std::fmod(x, period.x);
    if (x < 0.0f) {
        x += std::fabs(period.x);
    }
    y = std::fmod(y, period.y);
    if (y < 0.0f) {
        y += std::fabs(period.y);
    }
}

Rectangle Vector::toRectangle() const {
    if (x == 0.0f && y == 0.0f) {
        return Rectangle();
    }
    return Rectangle(Vector(), *this);
}

Vector Vector::getTransformed(const Matrix& m) const { return m.transformPoint(*this); }

float Vector::getTriangleArea(const Vector& b, const Vector& c) const {
    const Vector base = b - *this;
    const float baseLengthSquared = base.dot(base);
    if (baseLengthSquared == 0.0f) {
        return 0.0f;
    }
    const Vector foot = *this + base * ((c - *this).dot(base) / baseLengthSquared);
    return 0.5f * std::sqrt(baseLengthSquared) * c.getDistance(foot);
}

String Vector::toString() const {
    String text = U"(";
    text += String::formatFloat(x, kComponentFormat);
    text += U",";
    text += String::formatFloat(y, kComponentFormat);
    text += U")";
    return text;
}

bool Vector::normalize() {
    const float length = getLength();
    if (length == 0.0f) {
        *this = {1.0f, 0.0f};
        return false;
    }
    x /= length;
    y /= length;
    return true;
}

Vector Vector::getNormalized() const {
    Vector result = *this;
    result.normalize();
    return result;
}

bool Vector::isOnRay(const Vector& p, const Vector& a, const Vector& b) {
    if (a == b) {
        return p == a;
    }
    const Vector direction = b - a;
    const Vector offset = p - a;
    const double cross = static_cast<double>(direction.x) * offset.y - static_cast<double>(direction.y) * offset.x;
    if (static_cast<float>(cross) != 0.0f) {
        return false;
    }
    return offset.dot(direction) / direction.dot(direction) >= 0.0f;
}

uint64_t Vector::hashCode() const {
    constexpr uint64_t kGoldenRatio = 0x9e3779b97f4a7c15ull;
    const uint64_t hx = hashFloat(x);
    return hashFloat(y) + kGoldenRatio + (hx << 12) + (hx >> 4);
}

}  // namespace brelo
