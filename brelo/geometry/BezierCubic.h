#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/Curve.h"

namespace brelo {

class ThreePointsPolyline;

// Cubic Bezier segment: B(t) = (1 - t)^3 S + 3t(1 - t)^2 C1 + 3t^2(1 - t) C2 + t^3 E.
class BezierCubic : public Curve {
public:
    // Parameter and distance tolerance of the intersection search.
    static constexpr float kIntersectionTolerance = 5e-05f;
    // Clipping rounds per range before the range is bisected.
    static constexpr int kMaxClippingRounds = 32;
    // Hits at or beyond this parameter belong to the next piece of a path.
    static constexpr float kIntersectionEnd = 0.99995f;

    BezierCubic() = default;
    BezierCubic(const Vector& startPoint, const Vector& endPoint, const Vector& control1Point,
                const Vector& control2Point)
        : start(startPoint), end(endPoint), control1(control1Point), control2(control2Point) {}
    BezierCubic(const BezierCubic& other) = default;
    BezierCubic& operator=(const BezierCubic& other) = default;
    ~BezierCubic() override = default;

    std::unique_ptr<Curve> clone() const override;
    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    // The control polygon: control1, control2, start, end.
    std::vector<Vector> getControlPoints() const override;
    Vector getStartPoint() const override { return start; }
    Vector getEndPoint() const override { return end; }
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;
    // start, end, control1, control2.
    std::vector<Vector> getShapePoints() const override;
    void evaluate(float t, Vector* out) const override;
    void evaluateDerivative(double t, Vector2d* out) const override;
    void evaluateDerivative(float t, Vector* out) const override;
    void evaluateSecondDerivative(double t, Vector2d* out) const override;
    void evaluateSecondDerivative(float t, Vector* out) const override;
    void evaluateExtended(float t, Vector* out) const override;
    // The distance to the cached approximating polyline.
    float getDistance(const Vector& point, int divisions) const override;
    float getLengthBetween(float t0, float t1, int divisions) const override;

    // Appends the meetings with the unbounded line through the segment, by Bezier clipping.
    // hasPrevious: another piece of the path ends at this start, and previousDirection
    // points from the start back along it, so a hit at the joint is classified once.
    virtual void getIntersectionLine(const ThreePointsPolyline& line, bool hasPrevious,
                                     const Vector& previousDirection,
                                     std::vector<CurveIntersectingPoint>* out) const;
    // The zeros of y of a distance curve whose x is linear in t: none, one record, or two
    // records holding the ends of a range that could not be narrowed.
    static void getIntersectionLineCore(const BezierCubic& distanceCurve, std::vector<CurveIntersectingPoint>* out);

    // Either output may be null or this curve itself.
    void split(float t, BezierCubic* first, BezierCubic* second) const;
    void getSubCurve(float t0, float t1, BezierCubic* out) const;
    // The points lying furthest from the chord.
    std::vector<Vector> calculateCusp() const;
    static void elevateQuadratic(const Vector& start, const Vector& control, const Vector& end, Vector* control1,
                                 Vector* control2);
    // The controls of the part before (second false) or after t of the elevated quadratic.
    static void elevateQuadraticPart(const Vector& start, const Vector& end, const Vector& control, float t,
                                     Vector* control1, Vector* control2, bool second);
    // Parameter of the one-dimensional cubic 0, b, 1 - b, 1 where it takes the value x.
    static double findParameterForX(double x, double b);

    const Vector& getControl1() const { return control1; }
    const Vector& getControl2() const { return control2; }
    void setControls(const Vector& first, const Vector& second);

private:
    Vector start;
    Vector end;
    Vector control1;
    Vector control2;
};

}  // namespace brelo
