#pragma once

namespace brelo {

// Four contiguous floats; the division treats the lanes as one value.
class Vector4 {
public:
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    constexpr Vector4() = default;
    constexpr Vector4(float xValue, float yValue, float zValue, float wValue)
        : x(xValue), y(yValue), z(zValue), w(wValue) {}

    Vector4 operator/(float divisor) const { return {x / divisor, y / divisor, z / divisor, w / divisor}; }
    Vector4& operator/=(float divisor) { return *this = *this / divisor; }
    float dot(const Vector4& b) const { return x * b.x + y * b.y + z * b.z + w * b.w; }
};

}  // namespace brelo
