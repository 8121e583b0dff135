#pragma once

#include <memory>

#include "brelo/geometry/Bezier.h"
#include "brelo/geometry/CurveConnected.h"

namespace brelo {

// Chain of quadratic segments over a point list. Controls method: the points are the
// control points of a quadratic B-spline whose segments join at the midpoints (closed by
// the Loop or Fill flag); passed-points method: the chain runs through the points.
// Segments are derived from the points on every query.
class BezierConnected : public CurveConnected {
public:
    static constexpr int32_t BezierConnectedControls = 0;
    static constexpr int32_t BezierConnectedPassedPoints = 1;

    BezierConnected() = default;
    BezierConnected(const BezierConnected& other) = default;
    BezierConnected& operator=(const BezierConnected& other) = default;
    ~BezierConnected() override = default;

    std::unique_ptr<Curve> clone() const override;
    String getClassName() const override;
    Vector getStartPoint() const override;
    Vector getEndPoint() const override;
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;
    void appendMethodType(String* out) const override;
    bool getIsPassedPointsMethod() const override;
    int getSegmentCount() const override;
    std::unique_ptr<Curve> getSegmentCurve(int index) const override;

    // Outputs the caller did not get written keep their value; 0 <= i < getSegmentCount().
    void getSegmentPoints(int i, Vector* start, Vector* end, Vector* control) const;
    // Where a point tapped near the chain is inserted: the nearest point of the chain, the
    // arc-length ratio between the neighbouring points and the index after which it goes.
    bool findInsertPosition(const Vector& point, Vector* outPoint, float* outRatio, int* outIndex, float tolerance,
                            int searchDivisions, int divisions, float step) const;

    int32_t getMethodType() const { return methodType; }
    void setMethodType(int32_t value);

private:
    bool closesSmoothly() const { return methodType == BezierConnectedControls && getIsClosed(); }
    std::unique_ptr<Bezier> makeSegment(int i) const;
    float getNearestLengthRatio(const Curve& segment, const Vector& point, int divisions, float step) const;

    int32_t methodType = BezierConnectedControls;
};

}  // namespace brelo
