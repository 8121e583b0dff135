#pragma once

#include <array>
#include <memory>
#include <vector>

#include "brelo/geometry/QuasiCircle.h"

namespace brelo {

class Matrix;

// An elliptic arc. Its angles are eccentric: the point at angle a is
// center + R(angle) * (rx cos a, ry sin a), R turning by the rotation in degrees. Radii
// may be zero (a straight span) or negative.
class Ellipse : public QuasiCircle {
public:
    Ellipse() = default;
    Ellipse(const Ellipse& other) = default;
    Ellipse& operator=(const Ellipse& other) = default;
    ~Ellipse() override = default;

    // evaluate at numerator / denominator, ends included.
    void evaluateFraction(float numerator, float denominator, Vector* out) const override;
    std::unique_ptr<Curve> clone() const override;
    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    Vector getStartPoint() const override;
    Vector getEndPoint() const override;
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;
    void evaluate(float t, Vector* out) const override;
    // A direction: not scaled by the sweep nor reversed for backward arcs.
    void evaluateDerivative(float t, Vector* out) const override;
    float getLengthBetween(float t0, float t1, int divisions) const override;
    float getLoopLengthBetween(float t0, float t1, int divisions) const override;
    void getIntersectionLine(const ThreePointsPolyline& segment,
                             std::vector<CurveIntersectingPoint>* out) const override;
    Rectangle getBoundingRectangle() const override;
    float getRotation() const override { return angle; }
    void setRotation(float degrees) override;
    bool isInsidePolygon(float t, const GridMap& map) const override;

    Vector getRadius() const { return radius; }
    virtual void setRadius(const Vector& value);
    float getRadiusX() const { return radius.x; }
    virtual void setRadiusX(float value);
    float getRadiusY() const { return radius.y; }
    virtual void setRadiusY(float value);
    void getPointAtTurn(float turns, Vector* out) const;
    void getPointAtEccentricAngle(float radians, Vector* out) const;
    // Polar angle in [0, 2 pi) of the point at the turn fraction, and back.
    float turnToPolarAngle(float turns) const;
    float polarAngleToTurn(float radians) const;
    // Tangent direction in degrees at a point of the ellipse; asCircle takes the radius
    // direction turned by -90 degrees instead of the normal's.
    float getTangentAngle(const Vector& p, bool asCircle) const;
    // The image of the full ellipse; out's angles, direction and closed state stay.
    void getTransformed(const Matrix& m, Ellipse* out) const;

    // Where the curve, whose point at 1 is taken as the inside end, enters this ellipse (by
    // bisection to 0.0001); false, t untouched, when neither end lies inside.
    bool findBoundaryCrossing(const Curve& curve, float* t) const;
    // Inside or on the full ellipse; false for every point when a radius is zero.
    bool contains(const Vector& p) const;
    // The ellipse inscribed in the box (x0, y0, x1, y1: opposite corners of a rectangle turned
    // by the angle); the rotation is stored as angle + 360.
    static void setInBox(const std::array<float, 4>& box, float angleDegrees, Ellipse* out);
    static bool appendEllipsePoints(int count, const std::array<float, 4>& box, float angleDegrees,
                                    std::vector<Vector>* out);

private:
    Vector pointAtAngle(float degrees) const;
    // p relative to the centre, turned back by the rotation.
    Vector toLocal(const Vector& p) const;
    Vector fromLocal(const Vector& local) const;
    void intersectDegenerateEllipse(float r, const Vector& s, const Vector& e, const Vector& v, bool spanOnY,
                                    std::vector<CurveIntersectingPoint>* out) const;

    Vector radius;
    float angle = 0.0f;
};

}  // namespace brelo
