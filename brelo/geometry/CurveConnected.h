#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/Curve.h"

namespace brelo {

// Base of curves made of consecutive segments over one list of points (polylines and
// Bezier chains). Segment i covers the whole-curve parameters [i / n, (i + 1) / n] of n
// segments; its own parameter is n * t - i. Segments are made on demand and owned by the
// caller. The whole-curve operations are built from the segments.
class CurveConnected : public Curve {
public:
    // Segments sampled per candidate when the nearest-point search refines its choice.
    static constexpr int kSearchDivisions = 10;

    CurveConnected() = default;
    explicit CurveConnected(std::vector<Vector>&& pointList) : points(std::move(pointList)) {}
    CurveConnected(const CurveConnected& other) = default;
    CurveConnected(CurveConnected&& other) noexcept;
    CurveConnected& operator=(const CurveConnected& other) = default;
    CurveConnected& operator=(CurveConnected&& other) noexcept;
    ~CurveConnected() override = default;

    float appendApproximation(float startLength, std::vector<Vector>* pointsOut, std::vector<float>* lengths,
                              bool includeEnd, int divisions) const override;
    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    Vector getStartPoint() const override;
    Vector getEndPoint() const override;
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;
    void evaluate(float t, Vector* out) const override;
    float getLengthBetween(float t0, float t1, int divisions) const override;
    float getLoopLengthBetween(float t0, float t1, int divisions) const override;
    bool getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter, int divisions,
                         float step) const override;

    // New virtual operations, in slot order.
    virtual void appendMethodType(String* out) const;
    // True for chains whose stored points are points the curve passes through.
    virtual bool getIsPassedPointsMethod() const;
    // -1 when the subclass has no segment model.
    virtual int getSegmentCount() const;
    virtual void addPoint(const Vector& point);
    virtual void setPoint(int index, const Vector& point);
    virtual void evaluateSegmentByLength(int segment, float ratio, Vector* out) const;
    virtual void evaluateSegment(int segment, float t, Vector* out) const;
    // segmentLocal reports the parameter inside the chosen segment instead of the
    // whole-curve parameter.
    virtual bool findNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter,
                                  int* outSegment, bool segmentLocal, int divisions, float step) const;
    virtual std::unique_ptr<Curve> getSegmentCurve(int index) const;

    void addPoints(const std::vector<Vector>& pointList);
    void setPoints(std::vector<Vector>&& pointList);
    std::vector<Vector> takePoints();
    void clearPoints();
    void removePoint(int index);
    // The zero vector for an index outside the list.
    Vector getPoint(int index) const;
    int getPointCount() const { return static_cast<int>(points.size()); }
    bool isEmpty() const { return points.empty(); }
    // Contiguous, for drawing.
    const std::vector<Vector>& getPoints() const { return points; }
    bool getHasVelocity() const { return hasVelocity; }
    void setHasVelocity(bool value);

    // Prunes segments by control-polygon bounds, then samples the survivors. A negative
    // tolerance keeps the segments that can beat the best sampled distance.
    bool findNearestSegment(const Vector& point, int* outSegment, float tolerance, int searchDivisions) const;
    // The answer for at most two points with hasVelocity; false otherwise.
    bool findNearestPointOfFewPoints(const Vector& point, Vector* outPoint, float* outParameter) const;
    // For a graph whose x rises along the points: appends to out the points inside the band
    // minY <= y <= maxY and the crossings of the segments with the band edges y = minY and
    // y = maxY (for x in [0, 1]), in order along the graph.
    void clipToBand(float minY, float maxY, CurveConnected* out) const;
    float toCurveParameter(bool byLength, int segment, float t, int divisions) const;
    float toSegmentParameter(bool byLength, int segment, float t) const;

protected:
    std::vector<Vector> points;
    bool hasVelocity = true;
};

}  // namespace brelo
