#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "brelo/engine/String.h"

namespace brelo {

class Matrix;
class Rectangle;

// Angle of the direction (x, y) in degrees, arguments y then x like atan2. Directions
// on the axes give exact results (0, 90, 180 with the sign of y) so that stored angles
// survive a round trip without trigonometric noise.
float getAngleDegrees(float y, float x);
double getAngleDegrees(double y, double x);

// The point and size type of the whole system: two floats, copied by value.
// Angles are degrees; 0 points along +x and angles grow towards +y.
class Vector {
public:
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float xValue, float yValue) : x(xValue), y(yValue) {}

    static Vector fromAngle(float degrees);
    float getAngle() const;

    Vector getAbsolute() const;
    void makeAbsolute();
    void negate() { x = -x; y = -y; }

    Vector getRotated90() const { return {-y, x}; }
    void rotate90() { *this = getRotated90(); }
    Vector getRotated270() const { return {y, -x}; }
    void rotate270() { *this = getRotated270(); }
    Vector getRotatedQuarterTurns(int turns) const;
    void rotateQuarterTurns(int turns) { *this = getRotatedQuarterTurns(turns); }

    float getAspectRatio() const;
    Vector getProjection(Vector direction) const;
    void clampInto(const Rectangle& rectangle);
    void wrap(const Vector& period);
    Rectangle toRectangle() const;
    // The point mapped by the affine part (first two rows) of the matrix.
    Vector getTransformed(const Matrix& m) const;
    void transform(const Matrix& m) { *this = getTransformed(m); }
    float getTriangleArea(const Vector& b, const Vector& c) const;
    String toString() const;

    float getLength() const { return std::sqrt(x * x + y * y); }
    float getDistance(const Vector& other) const { return (other - *this).getLength(); }
    float dot(const Vector& other) const { return x * other.x + y * other.y; }
    // Positive when other lies counter-clockwise from this in y-up terms.
    float cross(const Vector& other) const { return x * other.y - y * other.x; }
    // The same with the products formed in double precision, for sign tests on nearly
    // parallel vectors.
    double crossPrecise(const Vector& other) const {
        return static_cast<double>(x) * other.y - static_cast<double>(y) * other.x;
    }
    // Divides by the length; a zero vector becomes (1, 0) and the result is false.
    bool normalize();
    Vector getNormalized() const;

    bool isInfinite() const { return std::isinf(x) || std::isinf(y); }
    bool isNaN() const { return std::isnan(x) || std::isnan(y); }
    // Exact test: p lies on the ray from a through b (on the point a itself when a equals b).
    static bool isOnRay(const Vector& p, const Vector& a, const Vector& b);

    uint64_t hashCode() const;

    Vector operator+(const Vector& other) const { return {x + other.x, y + other.y}; }
    Vector operator-(const Vector& other) const { return {x - other.x, y - other.y}; }
    Vector operator-() const { return {-x, -y}; }
    Vector operator*(float factor) const { return {x * factor, y * factor}; }
    Vector operator/(float divisor) const { return {x / divisor, y / divisor}; }
    Vector& operator+=(const Vector& other) { x += other.x; y += other.y; return *this; }
    Vector& operator-=(const Vector& other) { x -= other.x; y -= other.y; return *this; }
    Vector& operator*=(float factor) { x *= factor; y *= factor; return *this; }
    Vector& operator/=(float divisor) { x /= divisor; y /= divisor; return *this; }
    bool operator==(const Vector& other) const { return x == other.x && y == other.y; }
    bool operator!=(const Vector& other) const { return !(*this == other); }
};

inline Vector operator*(float factor, const Vector& v) { return v * factor; }

}  // namespace brelo

// Declared by <string>, which is far lighter than <functional> for the many files that include this.
template <>
struct std::hash<brelo::Vector> {
    size_t operator()(const brelo::Vector& v) const noexcept { return static_cast<size_t>(v.hashCode()); }
};
