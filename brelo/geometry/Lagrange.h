#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/PassedPointsCurve.h"

namespace brelo {

// The Lagrange interpolation polynomial y(x) through all passed points.
class Lagrange : public PassedPointsCurve {
public:
    explicit Lagrange(const std::vector<Vector>& pointList) : PassedPointsCurve(pointList) {}
    Lagrange(const Lagrange& other) = default;
    Lagrange& operator=(const Lagrange& other) = default;
    ~Lagrange() override = default;

    std::unique_ptr<Curve> clone() const override;
    String getClassName() const override;
    void appendGraph(int divisions, float low, float high, CurveConnected* out) const override;

    float getValue(float x) const;
};

}  // namespace brelo
