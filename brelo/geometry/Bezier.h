#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/Curve.h"

namespace brelo {

// Quadratic Bezier segment: B(t) = (1 - t)^2 start + 2t(1 - t) control + t^2 end.
class Bezier : public Curve {
public:
    // Accepted ratio between a found distance and the asked one (either way).
    static constexpr double kDistanceAcceptance = 1.05;
    // Newton steps of the distance search before it gives up.
    static constexpr int kMaxNewtonSteps = 1000;
    // Below this the quartic's odd term of the distance search counts as zero.
    static constexpr double kQuarticEpsilon = 1e-5;

    Bezier() = default;
    Bezier(const Vector& startPoint, const Vector& controlPoint, const Vector& endPoint)
        : start(startPoint), end(endPoint), control(controlPoint) {}
    Bezier(const Bezier& other) = default;
    Bezier& operator=(const Bezier& other) = default;
    ~Bezier() override = default;

    std::unique_ptr<Curve> clone() const override;
    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    std::vector<Vector> getControlPoints() const override;
    Vector getStartPoint() const override { return start; }
    Vector getEndPoint() const override { return end; }
    void setStartPoint(const Vector& point) override;
    void setEndPoint(const Vector& point) override;
    std::vector<Vector> getShapePoints() const override;
    void evaluate(float t, Vector* out) const override;
    void evaluateDerivative(double t, Vector2d* out) const override;
    void evaluateDerivative(float t, Vector* out) const override;
    void evaluateSecondDerivative(double t, Vector2d* out) const override;
    void evaluateSecondDerivative(float t, Vector* out) const override;
    void evaluateExtended(float t, Vector* out) const override;
    // Sums divisions chords; t1 may lie before t0.
    float getLengthBetween(float t0, float t1, int divisions) const override;
    // precision 0 trusts the quartic's roots alone; otherwise a Newton search backs them up.
    bool findParameterAtDistance(double t0, double distance, int precision, double* outT) const override;

    // Either output may be null.
    void split(float t, Bezier* first, Bezier* second) const;

    // Every real t (not only 0..1) whose point lies at the distance from q.
    void findDistanceRoots(double qx, double qy, double distance, double epsilon, std::vector<double>& roots) const;
    // The roots not below tMin, appended to out, out sorted; true when out is not empty.
    bool findRootsAfter(double tMin, double qx, double qy, double distance, double epsilon,
                        std::vector<double>& out) const;
    // The smallest root above tMin whose point is accepted at the distance; t stays tMin
    // and the answer is false when there is none.
    bool findNearestRoot(double tMin, const float q[2], double distance, double epsilon, double& t) const;
    // Newton's search from halfway between tMin and 1; t may go up to 2, past the end.
    bool findRootByNewton(double tMin, double qx, double qy, double distance, double& t) const;
    // The point at t lies at the distance from q, within the accepted ratio.
    bool isAtDistance(const float q[2], double t, double distance) const;

    const Vector& getControl() const { return control; }
    void setControl(const Vector& point);

private:
    Vector start;
    Vector end;
    Vector control;
};

// Continues a curve along its end tangents at the speed it has there (shared by the
// quadratic and cubic segments).
void evaluateAlongEndTangents(const Curve& curve, float t, Vector* out);

// The real roots of c[0] + c[1] t + ... + c[degree] t^degree, ascending, found between the
// extremes of the polynomial (so multiple roots are not lost to sign tests).
std::vector<double> findPolynomialRoots(const std::vector<double>& coefficients);

}  // namespace brelo
