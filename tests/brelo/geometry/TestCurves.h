#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "brelo/geometry/CurveConnected.h"
#include "brelo/geometry/Line.h"

namespace brelo::testing {

// A curve given by a function of its parameter; the start and end points are the
// function's values at 0 and 1 unless set.
class FunctionCurve : public Curve {
public:
    using Function = std::function<Vector(float)>;

    explicit FunctionCurve(Function function) : f(std::move(function)), start(f(0.0f)), end(f(1.0f)) {}

    std::unique_ptr<Curve> clone() const override { return std::make_unique<FunctionCurve>(*this); }
    String getClassName() const override { return U"FunctionCurve"; }
    Vector getStartPoint() const override { return start; }
    Vector getEndPoint() const override { return end; }
    void setStartPoint(const Vector& point) override {
        start = point;
        clearCache();
    }
    void setEndPoint(const Vector& point) override {
        end = point;
        clearCache();
    }
    void evaluate(float t, Vector* out) const override { *out = f(t); }

private:
    Function f;
    Vector start;
    Vector end;
};

// x = 100 t^2 along the x axis: length 100, samples bunched at the start, so parameter
// and length ratio differ (r = t^2).
inline FunctionCurve makeQuadraticRay() {
    return FunctionCurve([](float t) { return Vector(100.0f * t * t, 0.0f); });
}

// Circle of radius 50 about (50, 50), starting at angle 0, closed.
inline FunctionCurve makeCircle() {
    FunctionCurve circle([](float t) {
        const double angle = 2.0 * 3.141592653589793 * t;
        return Vector(static_cast<float>(50.0 + 50.0 * std::cos(angle)),
                      static_cast<float>(50.0 + 50.0 * std::sin(angle)));
    });
    circle.setIsLoop(true);
    return circle;
}

// Connected curve of straight segments that keeps the base's generic whole-curve
// operations (the nearest-point search prunes and samples its segments).
class LineChain : public CurveConnected {
public:
    LineChain() = default;
    explicit LineChain(std::vector<Vector>&& pointList) : CurveConnected(std::move(pointList)) {}

    std::unique_ptr<Curve> clone() const override { return std::make_unique<LineChain>(*this); }
    String getClassName() const override { return U"LineChain"; }
    int getSegmentCount() const override {
        const int count = getPointCount();
        if (getIsClosed()) {
            return count > 1 ? count : 0;
        }
        return count > 1 ? count - 1 : 0;
    }
    std::unique_ptr<Curve> getSegmentCurve(int index) const override {
        if (index < 0 || index >= getSegmentCount()) {
            return nullptr;
        }
        return std::make_unique<Line>(getPoint(index), getPoint((index + 1) % getPointCount()));
    }
};

}  // namespace brelo::testing
