#include "brelo/geometry/Plane.h"

#include <cmath>

#include "brelo/geometry/Line3.h"

namespace brelo {

namespace {

// Relative to the normal's length: below it a line counts as parallel and an axis
// projection as degenerate.
constexpr float kRelativeTolerance = 0.0001f;

float component(const Vector3& v, int axis) { return axis == 0 ? v.x : (axis == 1 ? v.y : v.z); }

}  // namespace

Plane::Plane(const Vector3& originPoint, const Vector3& firstBasis, const Vector3& secondBasis) {
    set(originPoint, firstBasis, secondBasis);
}

float Plane::set(const Vector3& originPoint, const Vector3& firstBasis, const Vector3& secondBasis) {
    origin = originPoint;
    basis1 = firstBasis;
    basis2 = secondBasis;
    normal = basis1.cross(basis2);
    dot = normal.dot(-origin);
    return dot;
}

float Plane::move(const Vector3& delta) {
    origin += delta;
    dot = normal.dot(-origin);
    return dot;
}

bool Plane::getIntersection(const Line3& line, Vector3* out) const {
    const Vector3 a = line.getStart();
    const Vector3 d = line.getEnd() - a;
    const float b = normal.dot(d);
    // Written so that a NaN or a plane without a normal (b = 0 = tolerance) counts as parallel.
    if (!(std::fabs(b) >= kRelativeTolerance * normal.getLength()) || b == 0.0f) {
        return false;
    }
    if (out != nullptr) {
        *out = a + d * (-(normal.dot(a) + dot) / b);
    }
    return true;
}

bool Plane::getCoordinates(const Vector3& point, float* s, float* t) const {
    const Vector3& u = basis1;
    const Vector3& v = basis2;
    const float nz = v.x * u.y - v.y * u.x;
    const float ny = u.z * v.x - v.z * u.x;
    const float nx = u.z * v.y - v.z * u.y;
    const float eps = kRelativeTolerance * normal.getLength();

    // Drop the axis along which the normal is largest; solve in the other two.
    constexpr int kX = 0;
    constexpr int kY = 1;
    constexpr int kZ = 2;
    int i = kX;
    int j = kY;
    const float m = std::fmax(std::fabs(nz), eps);
    if (std::fabs(ny) <= m) {
        if (std::fabs(nx) > m) {
            i = kY;
            j = kZ;
        } else if (std::fabs(nz) > eps) {
            i = kX;
            j = kY;
        } else {
            return false;
        }
    } else if (std::fabs(nx) > std::fabs(ny)) {
        i = kY;
        j = kZ;
    } else {
        i = kX;
        j = kZ;
    }

    const Vector3 p = point - origin;
    const float det = component(v, i) * component(u, j) - component(v, j) * component(u, i);
    if (det == 0.0f || std::isnan(det)) {
        return false;
    }
    if (s != nullptr) {
        *s = (component(v, i) * component(p, j) - component(v, j) * component(p, i)) / det;
    }
    if (t != nullptr) {
        *t = (component(u, j) * component(p, i) - component(u, i) * component(p, j)) / det;
    }
    return true;
}

bool Plane::getPoint(float s, float t, Vector3* out) const {
    if (out != nullptr) {
        *out = origin + basis1 * s + basis2 * t;
    }
    return true;
}

bool Plane::getIntersectionCoordinates(const Line3& line, Vector* out) const {
    Vector3 hit;
    float s = 0.0f;
    float t = 0.0f;
    if (!getIntersection(line, &hit) || !getCoordinates(hit, &s, &t)) {
        return false;
    }
    if (out != nullptr) {
        *out = Vector(s, t);
    }
    return true;
}

String Plane::toString() const {
    String text = U"Plane(origin=";
    text += origin.toString();
    text += U", basis1=";
    text += basis1.toString();
    text += U", basis2=";
    text += basis2.toString();
    text += U", normal=";
    text += normal.toString();
    text += U", dot=";
    text += String::fromFloat(dot);
    text += U")";
    return text;
}

}  // namespace brelo
