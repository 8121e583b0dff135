#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/Curve.h"

namespace brelo {

// The straight segment from a start point to an end point, and the framework's segment
// primitives: distances, intersections of lines and segments (with their parallel,
// collinear and zero-length cases), point-on-line tests and the side of a point.
// point(t) = start + (end - start) * t; a length ratio equals the parameter.
class Line : public Curve {
public:
    // Tolerance factor of the line intersections, times the longer length.
    static constexpr float kIntersectionTolerance = 0.00001f;
    // Tolerance factor of intersectsSegment, times the product of the two lengths.
    static constexpr float kSegmentTestTolerance = 0.001f;
    // Tolerance factor of getSide, times the length.
    static constexpr float kSideTolerance = 0.00001f;
    // getSide results.
    static constexpr int kSideOn = 0;
    static constexpr int kSidePositive = 1;
    static constexpr int kSideNegative = 2;

    Line() = default;
    Line(const Vector& startPoint, const Vector& endPoint) : start(startPoint), end(endPoint) {}
    Line(const Line& other) = default;
    Line(Line&& other) noexcept = default;
    Line& operator=(const Line& other) = default;
    Line& operator=(Line&& other) noexcept = default;
    ~Line() override = default;

    std::unique_ptr<Curve> clone() const override;
    String getClassName() const override;
    float getLength(int divisions) const override;
    void updateCache(int divisions) const override;
    std::vector<Vector> getControlPoints() const override;
    Vector getStartPoint() const override { return start; }
    Vector getEndPoint() const override { return end; }
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;
    std::vector<Vector> getShapePoints() const override;
    void evaluateByLength(float lengthRatio, Vector* out, int divisions) const override;
    void evaluate(float t, Vector* out) const override;
    using Curve::evaluateDerivative;
    void evaluateDerivative(float t, Vector* out) const override;
    using Curve::evaluateSecondDerivative;
    void evaluateSecondDerivative(float t, Vector* out) const override;
    float getDistance(const Vector& point, int divisions) const override;
    float getLengthBetween(float t0, float t1, int divisions) const override;
    int getDivisionCount(float step) const override;
    // Projection onto the unbounded line; byLength, divisions and step do not matter.
    // False for a zero-length line.
    bool getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter, int divisions,
                         float step) const override;
    bool findParameterAtDistance(double t0, double distance, int precision, double* outT) const override;
    const Polyline* getApproximatePolyline(int divisions) const override;
    // 0 on the line (within the side tolerance), 1 or 2 for the two sides.
    virtual int getSide(const Vector& point) const;

    Vector getPointAtParameter(float t) const { return (end - start) * t + start; }
    float getPointDistance(const Vector& point, bool clampToSegment) const;
    static float getPointDistance(const Vector& start, const Vector& end, const Vector& point, bool clampToSegment);
    // The unbounded lines; parameters may lie outside 0..1.
    bool getIntersection(const Line& other, Vector* outPoint, float* outThis, float* outOther) const;
    bool getIntersectionWithTolerance(const Line& other, float tolerance, Vector* outPoint, float* outThis,
                                      float* outOther) const;
    // The segments, ends included.
    bool getSegmentIntersection(const Line& other, Vector* outPoint, float* outThis, float* outOther) const;
    bool intersectsSegment(const Line& other) const;
    // Exact tests (no tolerance).
    bool isPointOnLine(const Vector& point, float* outT) const;
    bool isPointOnHalfLine(const Vector& point, float* outT) const;
    bool isPointOnSegment(const Vector& point, bool excludeEnd, float* outT) const;
    static bool isPointOnLine(const Vector& a, const Vector& b, const Vector& point, float* outT);
    static bool isPointOnHalfLine(const Vector& a, const Vector& b, const Vector& point, float* outT);
    static bool isPointOnSegment(const Vector& a, const Vector& b, const Vector& point, bool excludeEnd, float* outT);
    // ((p - start) . (end - start)) / |end - start|^2, unclamped; 0 when start equals end.
    float getProjectionRatio(const Vector& point) const;
    // The offset is in the line's own frame: x along the line, y across it.
    Line getShiftedLine(const Vector& offset) const;
    bool getDividedPoints(int count, std::vector<Vector>* out) const;

protected:
    Vector start;
    Vector end;

private:
    // Parameters on both lines of the crossing of two lines that are not parallel.
    void getCrossingParameters(const Line& other, float* tThis, float* tOther) const;
    // Reports a crossing: the midpoint of the two evaluated points and both parameters.
    void storeCrossing(const Line& other, float tThis, float tOther, Vector* outPoint, float* outThis,
                       float* outOther) const;
    bool intersect(const Line& other, bool segmentsOnly, Vector* outPoint, float* outThis, float* outOther) const;
    bool intersectDegenerate(const Line& other, bool segmentsOnly, Vector* outPoint, float* outThis,
                             float* outOther) const;
};

}  // namespace brelo
