#pragma once

#include <cmath>

#include "brelo/engine/String.h"

namespace brelo {

// Three components of Element; Planar is the two-component type whose exact angle
// rules the spherical-angle functions use (Vector for float, Vector2d for double).
template <typename Element, typename Planar>
class Vector3Inner {
public:
    Element x = 0;
    Element y = 0;
    Element z = 0;

    constexpr Vector3Inner() = default;
    constexpr Vector3Inner(Element xValue, Element yValue, Element zValue) : x(xValue), y(yValue), z(zValue) {}
    Vector3Inner(const Planar& planar, Element zValue) : x(planar.x), y(planar.y), z(zValue) {}

    void set(Element xValue, Element yValue, Element zValue) {
        x = xValue;
        y = yValue;
        z = zValue;
    }

    Vector3Inner operator+(const Vector3Inner& b) const { return {x + b.x, y + b.y, z + b.z}; }
    Vector3Inner operator-(const Vector3Inner& b) const { return {x - b.x, y - b.y, z - b.z}; }
    Vector3Inner operator-() const { return {-x, -y, -z}; }
    Vector3Inner operator*(Element factor) const { return {x * factor, y * factor, z * factor}; }
    Vector3Inner operator*(const Vector3Inner& b) const { return {x * b.x, y * b.y, z * b.z}; }
    Vector3Inner operator/(Element divisor) const { return {x / divisor, y / divisor, z / divisor}; }
    Vector3Inner& operator+=(const Vector3Inner& b) { return *this = *this + b; }
    Vector3Inner& operator-=(const Vector3Inner& b) { return *this = *this - b; }
    Vector3Inner& operator*=(Element factor) { return *this = *this * factor; }
    Vector3Inner& operator*=(const Vector3Inner& b) { return *this = *this * b; }
    Vector3Inner& operator/=(Element divisor) { return *this = *this / divisor; }
    bool operator==(const Vector3Inner& b) const { return x == b.x && y == b.y && z == b.z; }

    Element dot(const Vector3Inner& b) const { return x * b.x + y * b.y + z * b.z; }
    // Products and differences in double so that nearly parallel vectors keep their sign.
    Vector3Inner cross(const Vector3Inner& b) const {
        return {static_cast<Element>(static_cast<double>(y) * b.z - static_cast<double>(z) * b.y),
                static_cast<Element>(static_cast<double>(z) * b.x - static_cast<double>(x) * b.z),
                static_cast<Element>(static_cast<double>(x) * b.y - static_cast<double>(y) * b.x)};
    }
    Element getLength() const { return std::sqrt(x * x + y * y + z * z); }
    static Element getDistance(const Vector3Inner& a, const Vector3Inner& b) { return (b - a).getLength(); }

    // A zero or non-finite result becomes (1, 0, 0) and reports false.
    bool normalize();
    Vector3Inner getNormalized(bool* ok) const;

    static Vector3Inner fromAngles(Element elevation, Element azimuth);
    Element getElevation() const;
    Element getAzimuth() const;
    // (1 - t)·a + t·b per component; t is not clamped.
    static Vector3Inner interpolate(const Vector3Inner& a, const Vector3Inner& b, Element t) {
        return a * (1 - t) + b * t;
    }

    String toString() const;
};

}  // namespace brelo
