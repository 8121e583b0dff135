#pragma once

#include <vector>

#include "brelo/geometry/Curve.h"

namespace brelo {

class CurveConnected;

// Base of the interpolating graph curves y(x) through passed points in increasing x. They
// are not evaluated by parameter; they append their sampled graph to a connected curve.
// Neighbouring points with equal x are jumps: the graph is then drawn as steps.
class PassedPointsCurve : public Curve {
public:
    explicit PassedPointsCurve(const std::vector<Vector>& pointList) : passedPoints(pointList) {}
    PassedPointsCurve(const PassedPointsCurve& other) = default;
    PassedPointsCurve& operator=(const PassedPointsCurve& other) = default;
    ~PassedPointsCurve() override = default;

    void appendDescription(String* out, bool verbose) const override;
    // The first and last passed points; the origin without points.
    Vector getStartPoint() const override;
    Vector getEndPoint() const override;
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;

    // Appends the graph sampled at divisions steps, clipped to low <= y <= high; the step
    // graph when two neighbouring points share an x.
    virtual void appendGraph(int divisions, float low, float high, CurveConnected* out) const = 0;
    // The levels low and high joined by vertical steps at the jumps; not clipped.
    void appendStepGraph(float low, float high, CurveConnected* out) const;
    bool hasJump() const;

    const std::vector<Vector>& getPassedPoints() const { return passedPoints; }

protected:
    std::vector<Vector> passedPoints;
};

}  // namespace brelo
