#pragma once

#include <array>
#include <memory>
#include <vector>

#include "brelo/geometry/QuasiCircle.h"

namespace brelo {

// A circular arc: the point at angle a is center + radius * (cos a, sin a).
class Circle : public QuasiCircle {
public:
    // Closed, with the DistancePerimeter flag.
    Circle(const Vector& centre, float radiusValue);
    Circle(const Circle& other) = default;
    Circle& operator=(const Circle& other) = default;
    ~Circle() override = default;

    std::unique_ptr<Curve> clone() const override;
    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    // Exact; the division count is not used.
    float getLength(int divisions) const override;
    void updateCache(int divisions) const override;
    // The corners of the bounding rectangle: top-left, top-right, bottom-left, bottom-right.
    std::vector<Vector> getControlPoints() const override;
    Vector getStartPoint() const override;
    Vector getEndPoint() const override;
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;
    void evaluate(float t, Vector* out) const override;
    // A direction: not scaled by the sweep nor reversed for backward arcs.
    void evaluateDerivative(float t, Vector* out) const override;
    float getLengthBetween(float t0, float t1, int divisions) const override;
    float getLoopLengthBetween(float t0, float t1, int divisions) const override;
    // Closed form; the parameter lies outside 0..1 for points off the arc. False for a zero sweep.
    bool getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter, int divisions,
                         float step) const override;
    void getIntersectionLine(const ThreePointsPolyline& segment,
                             std::vector<CurveIntersectingPoint>* out) const override;
    Rectangle getBoundingRectangle() const override;
    bool isInsidePolygon(float t, const GridMap& map) const override;

    float getRadius() const { return radius; }
    void setRadius(float value);

    // Appends count + 1 points of the closed circle around (box[0], box[1]) through
    // (box[2], box[3]), starting there; the first and last points coincide.
    static bool appendCirclePoints(int count, const std::array<float, 4>& box, bool reverse, std::vector<Vector>* out);

private:
    Vector pointAtAngle(float degrees) const;
    float computeLength() const;

    float radius = 0.0f;
};

}  // namespace brelo
