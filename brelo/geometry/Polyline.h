#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/CurveConnected.h"

namespace brelo {

class Line;

// Chain of straight segments through its points; closed (the last point joined to the
// first) when the Loop or Fill flag is set. It is its own approximation.
class Polyline : public CurveConnected {
public:
    Polyline() = default;
    explicit Polyline(std::vector<Vector>&& pointList) : CurveConnected(std::move(pointList)) {}
    Polyline(const Polyline& other) = default;
    Polyline(Polyline&& other) noexcept = default;
    Polyline& operator=(const Polyline& other) = default;
    Polyline& operator=(Polyline&& other) noexcept = default;
    ~Polyline() override = default;

    std::unique_ptr<Curve> clone() const override;
    String getClassName() const override;
    float getDistance(const Vector& point, int divisions) const override;
    float getPathLengthBetween(float r0, float r1, int divisions) const override;
    float getPolylineLengthBetween(float r0, float r1) const override;
    int getDivisionCount(float step) const override;
    const Polyline* getApproximatePolyline(int divisions) const override;
    int getSegmentCount() const override;
    std::unique_ptr<Curve> getSegmentCurve(int index) const override;

    // The mean of the points; the zero vector when empty.
    Vector getCenterOfPoints() const;
    // The closing edge counts even for an open polyline; 0 when empty.
    float getMaxEdgeLength() const;
    void getEdges(std::vector<Line>* out) const;
    // For a counter-clockwise (y up) convex polygon: inside or on an edge.
    bool isInsideConvex(const Vector& point) const;
};

}  // namespace brelo
