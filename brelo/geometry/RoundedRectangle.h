#pragma once

#include <array>
#include <memory>
#include <vector>

#include "brelo/geometry/Curve.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

class Circle;
class GridMap;
class ThreePointsPolyline;

// A closed rectangle outline whose corners are quarter circles of one radius, turned by an
// angle about its origin corner. The outline is walked as four (edge, arc) pairs from the
// end of the start corner's arc; cutting numbers the eight pieces 0..7, each taking one
// eighth of the piece parameter. The curve parameter covers the arcs only.
class RoundedRectangle : public Curve {
public:
    // Corner radius ratios of the drag builder.
    static constexpr float kMinimumRadiusRatio = 0.01f;
    static constexpr float kMaximumRadiusRatio = 0.5f;
    static constexpr int kPieceCount = 8;

    RoundedRectangle();
    RoundedRectangle(const Vector& positionValue, const Vector& sizeValue, float radiusValue);
    RoundedRectangle(const RoundedRectangle& other);
    RoundedRectangle& operator=(const RoundedRectangle& other);
    ~RoundedRectangle() override = default;

    std::unique_ptr<Curve> clone() const override;
    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    Vector getStartPoint() const override;
    // The outline is closed: the start point.
    Vector getEndPoint() const override;
    // The outline starts where its start corner's arc ends; single points do not move it.
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;
    void evaluate(float t, Vector* out) const override;
    // Only a Polyline cuts.
    void cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const override;

    virtual bool isForward() const { return forward; }
    virtual void setForward(bool value);
    // Appends count + 1 points: the start point, the arc samples and the closing copy.
    virtual void getOutlinePoints(int count, std::vector<Vector>* out) const;
    virtual Rectangle getBoundingBox() const;
    // Appends the pieces inside the polygon, by piece parameter.
    virtual void cutByPolygon(const Polyline& polygon, bool byLength, std::vector<CurveSubset>* out) const;
    virtual int findFirstCrossing(const GridMap& grid, const std::vector<CurveIntersectingPoint>& records,
                                  bool byLength, float length, bool* insideBefore, CurveParameter* startParameter) const;
    virtual bool isParameterInside(float pieceParameter, const GridMap& grid) const;

    void setPosition(const Vector& p);
    void setAngle(float degrees);
    // Stores the absolute value.
    void setRadius(float r);
    // Ignored when a component is negative.
    void setSize(const Vector& s);
    // The corner at which a drag in direction d began.
    void setStartCornerByDirection(const Vector& d);

    const Vector& getPosition() const { return position; }
    const Vector& getSize() const { return size; }
    float getRadius() const { return radius; }
    float getAngle() const { return angle; }
    int32_t getStartCorner() const { return startCorner; }

    // Four arcs and four edges in walk order.
    void getPieces(std::vector<Circle>* arcs, std::vector<ThreePointsPolyline>* edges) const;
    // t in [0, 1).
    void getPointAtPieceParameter(float t, Vector* out) const;

    static bool makeOutlineFromDrag(int count, float radiusRatio, const std::array<Vector, 2>& drag, bool reverse,
                                    float angleDegrees, bool useAngle, std::vector<Vector>* out);
    // Cubic handles for an outline from getOutlinePoints: straight edges, arcs meeting them
    // tangentially.
    static void getBezierHandles(const std::vector<Vector>& outlinePoints, std::vector<Vector>* handles);

private:
    Vector toWorld(const Vector& local) const;
    Vector getArcCentre(int corner) const;
    // The arc ends A_k (at angle 90k) and B_k (at 90(k + 1)), local.
    Vector getArcStart(int corner) const;
    Vector getArcEnd(int corner) const;
    // The corner of pair i of the walk.
    int getWalkCorner(int i) const;

    Vector position;
    Vector size;
    float radius = 0.0f;
    float angle = 0.0f;
    int32_t startCorner = 0;
    bool forward = true;
};

}  // namespace brelo
