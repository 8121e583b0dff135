#include "veskpaint/canvas/LinearTransform.h"

#include <cmath>

#include "brelo/geometry/CompatibilityFlags.h"
#include "brelo/gl/GlState.h"

namespace veskpaint {

using brelo::Vector;

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;

float radians(float degrees) { return degrees * 3.1415927f / 180.0f; }

// R(θ)·v, skipping the trigonometry for exactly 0.
Vector rotate(const Vector& v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    const float r = radians(degrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    return Vector(v.x * c - v.y * s, v.x * s + v.y * c);
}

// R(−θ)·v written out as (x·cos θ + y·sin θ, y·cos θ − x·sin θ).
Vector rotateBack(const Vector& v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    const float r = radians(degrees);
    const float c = std::cos(r);
    const float s = std::sin(r);
    return Vector(v.x * c + v.y * s, v.y * c - v.x * s);
}

}  // namespace

float LinearTransform::getScreenScale() {
    return brelo::GlState::hasInstance() ? brelo::GlState::getInstance()->getScreenScale() : 1.0f;
}

float LinearTransform::normalizeAngle(float degrees) {
    if (degrees == 0.0f) {
        return 0.0f;
    }
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r == 360.0f ? 0.0f : r;
}

Vector LinearTransform::transformPointGeneral(const Vector& p, float divisor, float translationFactor) const {
    return translation * translationFactor + rotate(p / divisor, rotation);
}

Vector LinearTransform::inverseTransformPointGeneral(const Vector& q, float multiplier,
                                                     float translationFactor) const {
    return rotateBack(q - translation * translationFactor, rotation) * multiplier;
}

Vector LinearTransform::transformPoint(const Vector& p) const {
    return transformPointGeneral(p, getScreenScale() / scale, 1.0f);
}

Vector LinearTransform::transformPointToPixels(const Vector& p) const {
    return transformPointGeneral(p, 1.0f / scale, getScreenScale());
}

Vector LinearTransform::inverseTransformPoint(const Vector& q) const {
    return inverseTransformPointGeneral(q, getScreenScale() / scale, 1.0f);
}

Vector LinearTransform::transformPointWithoutRotation(const Vector& p) const {
    return translation + p * scale / getScreenScale();
}

Vector LinearTransform::inverseTransformPointWithoutRotation(const Vector& q) const {
    return (q - translation) * getScreenScale() / scale;
}

LinearTransform LinearTransform::concatenate(bool quarterSwap, const LinearTransformInfo& inner) const {
    const Vector t = quarterSwap ? Vector(inner.translation.y, -inner.translation.x) : inner.translation;
    return LinearTransform(translation + t * (scale / getScreenScale()), inner.scale * scale,
                           normalizeAngle(inner.rotation + rotation));
}

LinearTransform LinearTransform::getRelativeTransform(bool quarterSwap, const LinearTransformInfo& absolute) const {
    Vector d = (absolute.translation - translation) * getScreenScale() / scale;
    if (quarterSwap) {
        d = Vector(-d.y, d.x);
    }
    return LinearTransform(d, absolute.scale / scale, normalizeAngle(absolute.rotation - rotation));
}

LinearTransform LinearTransform::getRelativeTransform(bool quarterSwap, const Vector& translationValue,
                                                      float scaleValue, float rotationValue) const {
    return getRelativeTransform(quarterSwap, LinearTransformInfo(translationValue, scaleValue, rotationValue));
}

float LinearTransform::getRotationDifference(float angle) const {
    if (angle == rotation) {
        return 0.0f;
    }
    return normalizeAngle(angle - rotation);
}

LinearTransform LinearTransform::interpolate(const LinearTransformInfo& target, float u) const {
    LinearTransform out;
    out.translation = Vector((1.0f - u) * translation.x + u * target.translation.x,
                             (1.0f - u) * translation.y + u * target.translation.y);
    out.scale = scale - (scale - target.scale) * u;
    const float delta = target.rotation - rotation;
    float l = 0.0f;
    if (delta != 0.0f) {
        l = std::fmod(delta, 360.0f);
        if (l < 0.0f) {
            l += 360.0f;
        }
        if ((brelo::CompatibilityFlags::getInstance().load() & brelo::CompatibilityFlags::kLegacy) != 0 &&
            l == 360.0f) {
            l = 0.0f;
        }
    }
    const float theta = l <= 180.0f ? rotation + l * u : rotation - (360.0f - l) * u;
    out.rotation = normalizeAngle(theta);
    return out;
}

void LinearTransform::rescaleKeepingCenter(bool quarterSwap, const Vector& area, float factor,
                                           LinearTransformInfo* relative) const {
    if (relative == nullptr) {
        return;
    }
    const LinearTransform m = concatenate(quarterSwap, *relative);
    const float sigma = getScreenScale();
    const float d = m.scale;
    const float c = m.rotation;
    const float h = area.x / sigma * (d - factor * scale) * 0.5f;
    const float v = area.y / sigma * (d - factor * scale) * 0.5f;
    float cosC = 1.0f;
    float sinC = 0.0f;
    if (c != 0.0f) {
        cosC = std::cos(c * kDegreesToRadians);
        sinC = std::sin(c * kDegreesToRadians);
    }
    const LinearTransformInfo fresh(
        Vector(m.translation.x + h * cosC - v * sinC, m.translation.y + v * cosC + h * sinC), factor * scale, c);
    *relative = getRelativeTransform(quarterSwap, fresh);
}

}  // namespace veskpaint
