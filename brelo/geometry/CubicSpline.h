#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/PassedPointsCurve.h"

namespace brelo {

// The natural cubic spline y(x) through the passed points.
class CubicSpline : public PassedPointsCurve {
public:
    explicit CubicSpline(const std::vector<Vector>& pointList) : PassedPointsCurve(pointList) {}
    CubicSpline(const CubicSpline& other) = default;
    CubicSpline& operator=(const CubicSpline& other) = default;
    ~CubicSpline() override = default;

    std::unique_ptr<Curve> clone() const override;
    String getClassName() const override;
    void appendGraph(int divisions, float low, float high, CurveConnected* out) const override;

    // The end cubics continue outside the points.
    float getValue(float x) const;
};

}  // namespace brelo
