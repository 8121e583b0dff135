#pragma once

#include <vector>

#include "brelo/geometry/Curve.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

class GridMap;
class ThreePointsPolyline;

// Base of circular and elliptic arcs: an arc around a centre from a start angle toward
// growing (forward) or falling angles to an end angle, or the full turn from the start
// angle when the curve is closed. Angles are degrees, normalised when read.
class QuasiCircle : public Curve {
public:
    // A hit this close to an end of a polygon edge (in edge units) is at its vertex.
    static constexpr float kVertexTolerance = 0.0002f;
    // Ends of the usable part of an edge: a hit from here on belongs to the next edge.
    static constexpr float kEdgeEnd = 0.9998f;
    // Grid cells of the polygon when an arc is cut, about this wide.
    static constexpr float kCutGridCell = 40.0f;
    static constexpr float kCutMargin = 0.1f;

    QuasiCircle();
    QuasiCircle(const QuasiCircle& other) = default;
    QuasiCircle& operator=(const QuasiCircle& other) = default;
    ~QuasiCircle() override = default;

    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    // Only a Polyline cuts.
    void cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const override;

    // Appends the meetings with one polygon edge, with curve parameters.
    virtual void getIntersectionLine(const ThreePointsPolyline& segment,
                                     std::vector<CurveIntersectingPoint>* out) const = 0;
    const Vector& getCenter() const { return center; }
    virtual void setCenter(const Vector& point);
    virtual void setAngles(float start, float end);
    float getStartAngle() const { return startAngle; }
    virtual void setStartAngle(float degrees);
    float getEndAngle() const { return endAngle; }
    virtual void setEndAngle(float degrees);
    bool isForward() const { return forward; }
    virtual void setForward(bool value);
    // Takes the shorter way round when the sweep exceeds half a turn.
    virtual void selectMinorArc();
    virtual Rectangle getBoundingRectangle() const = 0;
    // The normalised start and end and the sweep (360 when closed).
    virtual void getArcAngles(float* start, float* end, float* sweep) const;
    virtual float getRotation() const;
    virtual void setRotation(float degrees);
    virtual void setTrimmingSize(float margin, const Vector& size);
    // Appends the pieces of the arc inside the polygon. byLength cuts a closed arc as if it
    // were open at parameter 0.
    virtual void cutByPolygon(const Polyline& polygon, bool byLength, std::vector<CurveSubset>* out) const;
    // The first crossing whose following stretch can be tested, or -1.
    virtual int findFirstCrossing(const GridMap& polygon, const std::vector<CurveIntersectingPoint>& records,
                                  bool byLength, float length, bool* insideBefore, CurveParameter* start) const;
    // Whether the arc's point at the parameter lies inside or on the polygon.
    virtual bool isInsidePolygon(float t, const GridMap& map) const = 0;

    // angle is expected in [0, 360).
    bool containsAngle(float angle) const;

    // The meetings of the full circle with the corner's segment; ratios are turn fractions
    // of the meeting points around the centre.
    static void intersectCircleWithCorner(float radius, const Vector& centre, const ThreePointsPolyline& corner,
                                          std::vector<CurveIntersectingPoint>* out);
    static void addCornerIntersection(const ThreePointsPolyline& corner, const Vector& point,
                                      const Vector& offsetFromCentre, std::vector<CurveIntersectingPoint>* out);
    // Into [0, 360); exactly 360 becomes 0.
    static float normalizeArcAngle(float degrees);

protected:
    // The angle in degrees of the arc at parameter t.
    float getAngleAt(float t) const;
    // The curve parameter of a point at this turn fraction around the centre.
    float getParameterOfTurn(float turn) const;

    Vector center;
    float startAngle = 0.0f;
    float endAngle = 0.0f;
    bool forward = true;
};

}  // namespace brelo
