#include "brelo/geometry/RotatedRectangle.h"

#include <cmath>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Matrix.h"

namespace brelo {

namespace {

constexpr int kCornerCount = 4;

// R(degrees) applied to v, with the exact quarter turns of the matrix rotation.
Vector turned(const Vector& v, float degrees) {
    Matrix rotation;
    rotation.setRotation(degrees);
    return rotation.transformPoint(v);
}

float directionDegrees(const Vector& d) { return radiansToDegrees(std::atan2(d.y, d.x)); }

}  // namespace

RotatedRectangle::RotatedRectangle(float xValue, float yValue, float widthValue, float heightValue,
                                   float angleDegrees)
    : x(xValue), y(yValue), width(widthValue), height(heightValue), angle(angleDegrees), empty(false) {}

Vector RotatedRectangle::getCornerPoint(int corner) const {
    switch (corner) {
        case 1:
            return getOrigin() + turned(Vector(width, 0.0f), angle);
        case 2:
            return getOrigin() + turned(Vector(0.0f, height), angle);
        case 3:
            return getOrigin() + turned(Vector(width, height), angle);
        default:
            return getOrigin();
    }
}

Vector RotatedRectangle::getCenter() const { return getOrigin() + turned(Vector(width / 2.0f, height / 2.0f), angle); }

Vector RotatedRectangle::toUnit(const Vector& p) const {
    const Vector own = turned(p - getOrigin(), -angle);
    return {own.x / width, own.y / height};
}

Vector RotatedRectangle::fromUnit(const Vector& u) const {
    return getOrigin() + turned(Vector(width * u.x, height * u.y), angle);
}

bool RotatedRectangle::contains(const Vector& p) const {
    if (empty) {
        return false;
    }
    const Vector own = turned(p - getOrigin(), -angle);
    const auto withinUnit = [](float value) { return 0.0f <= value && value <= 1.0f; };
    if (width != 0.0f && height != 0.0f) {
        return withinUnit(own.x / width) && withinUnit(own.y / height);
    }
    if (width == 0.0f && height != 0.0f) {
        return own.x == 0.0f && withinUnit(own.y / height);
    }
    if (width != 0.0f) {
        return own.y == 0.0f && withinUnit(own.x / width);
    }
    return p.x == x && p.y == y;
}

void RotatedRectangle::setAngleAboutCenter(float angleDegrees) {
    const Vector center = getCenter();
    angle = angleDegrees;
    const Vector origin = center + turned(Vector(-width / 2.0f, -height / 2.0f), angleDegrees);
    x = origin.x;
    y = origin.y;
}

void RotatedRectangle::unionWithPoint(const Vector& p) {
    if (empty) {
        x = p.x;
        y = p.y;
        empty = false;
        return;
    }
    Vector own = turned(p - getOrigin(), -angle);
    // Grow with positive extents, then give the signs back.
    const bool flippedX = std::signbit(width);
    const bool flippedY = std::signbit(height);
    if (flippedX) {
        width = -width;
        own.x = -own.x;
    }
    if (flippedY) {
        height = -height;
        own.y = -own.y;
    }
    const auto grow = [](float s, float* extent) {
        if (s > *extent) {
            *extent = s;
            return 0.0f;
        }
        if (s < 0.0f) {
            *extent -= s;
            return s;
        }
        return 0.0f;
    };
    float dx = grow(own.x, &width);
    float dy = grow(own.y, &height);
    if (flippedX) {
        width = -width;
        dx = -dx;
    }
    if (flippedY) {
        height = -height;
        dy = -dy;
    }
    const Vector origin = getOrigin() + turned(Vector(dx, dy), angle);
    x = origin.x;
    y = origin.y;
}

void RotatedRectangle::unionWith(const RotatedRectangle& other) {
    const RotatedRectangle source = other;
    for (int corner = 0; corner < kCornerCount; ++corner) {
        unionWithPoint(source.getCornerPoint(corner));
    }
}

void RotatedRectangle::mirror(const Line& axis) {
    const Vector a = axis.getStartPoint();
    const Vector b = axis.getEndPoint();
    if (a == b) {
        return;
    }
    // Axis-parallel mirrors are exact.
    if (a.y == b.y) {
        y = 2.0f * a.y - y;
        height = -height;
        angle = -angle;
        return;
    }
    if (a.x == b.x) {
        x = 2.0f * a.x - x;
        width = -width;
        angle = -angle;
        return;
    }
    const float theta = directionDegrees(b - a);
    Vector local = turned(getOrigin() - a, -theta);
    local.y = -local.y;
    const Vector origin = turned(local, theta) + a;
    x = origin.x;
    y = origin.y;
    height = -height;
    angle = 2.0f * theta - angle;
}

RotatedRectangle RotatedRectangle::getMapped(const Vector& u1, const Vector& p1, const Vector& u2,
                                             const Vector& p2) const {
    const Vector q1 = fromUnit(u1);
    const Vector q2 = fromUnit(u2);
    const float k = p1.getDistance(p2) / q1.getDistance(q2);
    RotatedRectangle result;
    result.width = k * width;
    result.height = k * height;
    result.angle = angle + (directionDegrees(p2 - p1) - directionDegrees(q2 - q1));
    result.empty = false;
    const Vector origin = p1 - turned(Vector(result.width * u1.x, result.height * u1.y), result.angle);
    result.x = origin.x;
    result.y = origin.y;
    return result;
}

std::vector<int> RotatedRectangle::getCornerOrder(const RotatedRectangle& other) const {
    if (empty || other.empty) {
        return {0, 1, 2, 3};
    }
    const bool sameSigns = std::signbit(width) == std::signbit(height);
    float delta = other.angle - angle;
    if (!sameSigns) {
        delta = 360.0f - delta;
    }
    const float d = reduceDegrees(delta);
    constexpr float kHalfQuarter = 45.0f;
    constexpr float kQuarter = 90.0f;
    // NaN angles count as no turn.
    const float turns = std::floor((d + kHalfQuarter) / kQuarter);
    const int q = std::isfinite(turns) ? static_cast<int>(turns) : 0;
    const bool widthsDiffer = std::signbit(width) != std::signbit(other.width);
    const bool heightsDiffer = std::signbit(height) != std::signbit(other.height);
    std::vector<int> order;
    for (int k = 0; k < kCornerCount; ++k) {
        int index = 0;
        if (widthsDiffer && heightsDiffer) {
            index = q + 2 + k;
        } else if (widthsDiffer) {
            index = q + 4 - k;
        } else if (heightsDiffer) {
            index = q + 6 - k;
        } else {
            index = q + k;
        }
        order.push_back(index % kCornerCount);
    }
    return order;
}

}  // namespace brelo
