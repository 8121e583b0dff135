#pragma once

#include "brelo/geometry/Vector.h"
#include "veskpaint/canvas/LinearTransformInfo.h"

namespace veskpaint {

// The arithmetic of the view transform, in single precision. A canvas point p maps to the
// layout point t + R(rotation)·p·scale/σ, where σ (device pixels per layout point) is read
// from the GL state at each call and never kept. A rotation of exactly 0 evaluates no sine
// or cosine, so an unturned view maps bit for bit like a plain scale and offset.
class LinearTransform : public LinearTransformInfo {
public:
    LinearTransform() = default;
    LinearTransform(const LinearTransform&) = default;
    LinearTransform& operator=(const LinearTransform&) = default;
    explicit LinearTransform(const LinearTransformInfo& info) : LinearTransformInfo(info) {}
    LinearTransform(const brelo::Vector& translationValue, float scaleValue, float rotationValue)
        : LinearTransformInfo(translationValue, scaleValue, rotationValue) {}
    ~LinearTransform() override = default;

    // Device pixels per layout point as the GL state has it now; 1 without a GL state.
    static float getScreenScale();
    // Into [0, 360): exactly 0 stays 0, the remainder by 360 with the dividend's sign is
    // lifted by 360 when negative, and 360 folds to 0.
    static float normalizeAngle(float degrees);

    brelo::Vector transformPoint(const brelo::Vector& p) const;
    brelo::Vector transformPointToPixels(const brelo::Vector& p) const;
    brelo::Vector inverseTransformPoint(const brelo::Vector& q) const;
    brelo::Vector transformPointWithoutRotation(const brelo::Vector& p) const;
    brelo::Vector inverseTransformPointWithoutRotation(const brelo::Vector& q) const;
    // f·t + R(θ)·(p/d).
    brelo::Vector transformPointGeneral(const brelo::Vector& p, float divisor, float translationFactor) const;
    // R(−θ)·(q − f·t)·m.
    brelo::Vector inverseTransformPointGeneral(const brelo::Vector& q, float multiplier,
                                               float translationFactor) const;
    float scaleLength(float x) const { return x * scale; }
    float unscaleLength(float x) const { return x / scale; }

    // This transform followed by inner (inner's translation is in this one's scaled frame,
    // not turned by this rotation; quarterSwap turns it by −90° first).
    LinearTransform concatenate(bool quarterSwap, const LinearTransformInfo& inner) const;
    // The inner transform that concatenate turns into absolute.
    LinearTransform getRelativeTransform(bool quarterSwap, const LinearTransformInfo& absolute) const;
    LinearTransform getRelativeTransform(bool quarterSwap, const brelo::Vector& translationValue, float scaleValue,
                                         float rotationValue) const;
    float getRotationDifference(float angle) const;
    // From this (u = 0) to target (u = 1), turning the shorter way round.
    LinearTransform interpolate(const LinearTransformInfo& target, float u) const;
    // This is the fit transform; relative is rewritten so that the absolute scale becomes
    // factor × this scale while the artwork's centre stays where it is on the screen.
    void rescaleKeepingCenter(bool quarterSwap, const brelo::Vector& area, float factor,
                              LinearTransformInfo* relative) const;
};

}  // namespace veskpaint
