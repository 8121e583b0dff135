#pragma once

namespace brelo {

// Two doubles; curves deliver their double-precision derivatives in it. The virtual
// destructor is its only virtual operation; it is still passed and copied as a value.
class Vector2d {
public:
    double x = 0.0;
    double y = 0.0;

    Vector2d() = default;
    Vector2d(double xValue, double yValue) : x(xValue), y(yValue) {}
    // Unit direction of the angle in degrees, exact for multiples of 90.
    explicit Vector2d(double angleDegrees);
    Vector2d(const Vector2d&) = default;
    Vector2d& operator=(const Vector2d&) = default;
    virtual ~Vector2d() = default;

    double getAngle() const;

    Vector2d operator+(const Vector2d& other) const { return {x + other.x, y + other.y}; }
    Vector2d operator-(const Vector2d& other) const { return {x - other.x, y - other.y}; }
    Vector2d operator*(double factor) const { return {x * factor, y * factor}; }
    bool operator==(const Vector2d& other) const { return x == other.x && y == other.y; }
};

}  // namespace brelo
