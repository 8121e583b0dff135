#pragma once

namespace brelo {

// Four floats behind a virtual destructor; only construction is used (the 4x4 matrix
// builds its translations from a kind-4 value).
class Quaternion {
public:
    static constexpr int kKindUnitW = 3;
    static constexpr int kKindZeroW = 4;

    float w = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // Kind 3 sets w = 1, kind 4 (and any other kind) w = 0; x, y, z = a, b, c.
    Quaternion(int kind, float a, float b, float c) : w(kind == kKindUnitW ? 1.0f : 0.0f), x(a), y(b), z(c) {}
    Quaternion(const Quaternion&) = default;
    Quaternion& operator=(const Quaternion&) = default;
    virtual ~Quaternion() = default;
};

}  // namespace brelo
