#include "brelo/geometry/Bezier.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "brelo/geometry/PolynomialSolver.h"

namespace brelo {

namespace {

// Bisection steps per root bracket: enough to reach double resolution on the unit range.
constexpr int kRootBisections = 100;
// A critical value this small (relative to the largest coefficient) is a multiple root.
constexpr double kMultipleRootTolerance = 1e-10;

double evaluatePolynomial(const std::vector<double>& c, double t) {
    double value = 0.0;
    for (size_t i = c.size(); i-- > 0;) {
        value = value * t + c[i];
    }
    return value;
}

}  // namespace

std::vector<double> findPolynomialRoots(const std::vector<double>& coefficients) {
    std::vector<double> c = coefficients;
    while (!c.empty() && c.back() == 0.0) {
        c.pop_back();
    }
    std::vector<double> roots;
    if (c.size() < 2) {
        return roots;
    }
    for (double value : c) {
        if (!std::isfinite(value)) {
            return roots;
        }
    }
    if (c.size() == 2) {
        roots.push_back(-c[0] / c[1]);
        return roots;
    }
    double bound = 0.0;
    double largest = 0.0;
    for (size_t i = 0; i + 1 < c.size(); ++i) {
        bound = std::max(bound, std::abs(c[i] / c.back()));
        largest = std::max(largest, std::abs(c[i]));
    }
    bound += 1.0;
    largest = std::max(largest, std::abs(c.back()));
    std::vector<double> derivative;
    for (size_t i = 1; i < c.size(); ++i) {
        derivative.push_back(c[i] * static_cast<double>(i));
    }
    std::vector<double> stops{-bound};
    for (double t : findPolynomialRoots(derivative)) {
        if (t > -bound && t < bound) {
            stops.push_back(t);
        }
    }
    stops.push_back(bound);
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        double lo = stops[k];
        double hi = stops[k + 1];
        double fLo = evaluatePolynomial(c, lo);
        const double fHi = evaluatePolynomial(c, hi);
        if (k > 0 && std::abs(fLo) <= kMultipleRootTolerance * largest) {
            if (roots.empty() || roots.back() != lo) {
                roots.push_back(lo);
            }
            continue;
        }
        if ((fLo < 0.0) == (fHi < 0.0) || fHi == 0.0) {
            continue;
        }
        for (int step = 0; step < kRootBisections && hi - lo > 0.0; ++step) {
            const double mid = (lo + hi) * 0.5;
            if (mid == lo || mid == hi) {
                break;
            }
            const double fMid = evaluatePolynomial(c, mid);
            if ((fMid < 0.0) == (fLo < 0.0)) {
                lo = mid;
                fLo = fMid;
            } else {
                hi = mid;
            }
        }
        roots.push_back((lo + hi) * 0.5);
    }
    return roots;
}

void evaluateAlongEndTangents(const Curve& curve, float t, Vector* out) {
    if (t >= 0.0f && t <= 1.0f) {
        curve.evaluate(t, out);
        return;
    }
    Vector d;
    if (t < 0.0f) {
        curve.evaluateDerivative(0.0f, &d);
        *out = curve.getStartPoint() + d * t;
    } else {
        curve.evaluateDerivative(1.0f, &d);
        *out = curve.getEndPoint() + d * (t - 1.0f);
    }
}

std::unique_ptr<Curve> Bezier::clone() const { return std::make_unique<Bezier>(*this); }

void Bezier::appendDescription(String* out, bool verbose) const {
    Curve::appendDescription(out, verbose);
    out->append(U", Control=");
    out->append(control.toString());
}

String Bezier::getClassName() const { return U"Bezier"; }

std::vector<Vector> Bezier::getControlPoints() const { return {start, end, control}; }

std::vector<Vector> Bezier::getShapePoints() const { return {start, end, control}; }

void Bezier::setStartPoint(const Vector& point) {
    start = point;
    clearCache();
}

void Bezier::setEndPoint(const Vector& point) {
    end = point;
    clearCache();
}

void Bezier::setControl(const Vector& point) {
    control = point;
    clearCache();
}

void Bezier::evaluate(float t, Vector* out) const {
    const float t2 = t * t;
    const float mixed = 2.0f * t - t2;
    out->x = (end.x - control.x) * t2 + (control.x - start.x) * mixed + start.x;
    out->y = (end.y - control.y) * t2 + (control.y - start.y) * mixed + start.y;
}

void Bezier::evaluateDerivative(double t, Vector2d* out) const {
    out->x = (static_cast<double>(start.x) - control.x) * (2.0 * t - 2.0) +
             (static_cast<double>(end.x) - control.x) * 2.0 * t;
    out->y = (static_cast<double>(start.y) - control.y) * (2.0 * t - 2.0) +
             (static_cast<double>(end.y) - control.y) * 2.0 * t;
}

void Bezier::evaluateDerivative(float t, Vector* out) const {
    *out = (start - control) * (2.0f * t - 2.0f) + (end - control) * (2.0f * t);
}

void Bezier::evaluateSecondDerivative(double t, Vector2d* out) const {
    out->x = 2.0 * (static_cast<double>(start.x) - control.x) + 2.0 * (static_cast<double>(end.x) - control.x);
    out->y = 2.0 * (static_cast<double>(start.y) - control.y) + 2.0 * (static_cast<double>(end.y) - control.y);
}

void Bezier::evaluateSecondDerivative(float t, Vector* out) const {
    *out = (start - control) * 2.0f + (end - control) * 2.0f;
}

void Bezier::evaluateExtended(float t, Vector* out) const { evaluateAlongEndTangents(*this, t, out); }

float Bezier::getLengthBetween(float t0, float t1, int divisions) const {
    const int n = divisions == 0 ? kDefaultDivisions : divisions;
    Vector p;
    evaluate(t0, &p);
    float sum = 0.0f;
    for (int k = 1; k <= n; ++k) {
        Vector q;
        evaluate((t1 - t0) * static_cast<float>(k) / static_cast<float>(n) + t0, &q);
        sum += (q - p).getLength();
        p = q;
    }
    return sum;
}

bool Bezier::findParameterAtDistance(double t0, double distance, int precision, double* outT) const {
    Vector origin;
    evaluate(static_cast<float>(t0), &origin);
    const float q[2] = {origin.x, origin.y};
    if (precision == 0) {
        double t = t0;
        const bool found = findNearestRoot(t0, q, distance, kQuarticEpsilon, t);
        *outT = t;
        return found;
    }
    std::vector<double> roots;
    if (findRootsAfter(t0, origin.x, origin.y, distance, kQuarticEpsilon, roots) &&
        isAtDistance(q, roots.front(), distance)) {
        *outT = roots.front();
        return true;
    }
    double t = t0;
    const bool converged = findRootByNewton(t0, origin.x, origin.y, distance, t);
    *outT = t;
    return converged && isAtDistance(q, t, distance);
}

void Bezier::findDistanceRoots(double qx, double qy, double distance, double epsilon,
                               std::vector<double>& roots) const {
    // B(t) - Q = D t^2 + E t + (P0 - Q) per coordinate.
    const double dx = static_cast<double>(start.x) - 2.0 * control.x + end.x;
    const double dy = static_cast<double>(start.y) - 2.0 * control.y + end.y;
    const double ex = 2.0 * (static_cast<double>(control.x) - start.x);
    const double ey = 2.0 * (static_cast<double>(control.y) - start.y);
    const double fx = static_cast<double>(start.x) - qx;
    const double fy = static_cast<double>(start.y) - qy;
    PolynomialSolver::solveQuartic(dx * dx + dy * dy, 2.0 * (dx * ex + dy * ey),
                                   ex * ex + ey * ey + 2.0 * (dx * fx + dy * fy), 2.0 * (ex * fx + ey * fy),
                                   fx * fx + fy * fy - distance * distance, epsilon, roots);
}

bool Bezier::findRootsAfter(double tMin, double qx, double qy, double distance, double epsilon,
                            std::vector<double>& out) const {
    std::vector<double> roots;
    findDistanceRoots(qx, qy, distance, epsilon, roots);
    for (double t : roots) {
        if (t >= tMin) {
            out.push_back(t);
        }
    }
    std::sort(out.begin(), out.end());
    return !out.empty();
}

bool Bezier::isAtDistance(const float q[2], double t, double distance) const {
    Vector point;
    evaluate(static_cast<float>(t), &point);
    const double g = (point - Vector(q[0], q[1])).getLength();
    return std::max(g, distance) / std::min(g, distance) <= kDistanceAcceptance;
}

bool Bezier::findNearestRoot(double tMin, const float q[2], double distance, double epsilon, double& t) const {
    t = tMin;
    std::vector<double> roots;
    findDistanceRoots(q[0], q[1], distance, epsilon, roots);
    for (double u : roots) {
        if (u > tMin && isAtDistance(q, u, distance) && (t == tMin || t > u)) {
            t = u;
        }
    }
    return t != tMin;
}

bool Bezier::findRootByNewton(double tMin, double qx, double qy, double distance, double& t) const {
    t = (tMin + 1.0) / 2.0;
    std::set<double> visited;
    int steps = 0;
    while (t >= tMin && t <= 2.0 && steps < kMaxNewtonSteps && visited.insert(t).second) {
        // In double: float points would keep the iteration wandering by their rounding
        // instead of settling on a repeated value.
        const double mixed = 2.0 * t - t * t;
        const double x = (static_cast<double>(end.x) - control.x) * t * t +
                         (static_cast<double>(control.x) - start.x) * mixed + start.x;
        const double y = (static_cast<double>(end.y) - control.y) * t * t +
                         (static_cast<double>(control.y) - start.y) * mixed + start.y;
        Vector2d slope;
        evaluateDerivative(t, &slope);
        const double px = qx - x;
        const double py = qy - y;
        const double f = px * px + py * py - distance * distance;
        const double derivative = -2.0 * (px * slope.x + py * slope.y);
        if (derivative == 0.0 || !std::isfinite(derivative)) {
            break;
        }
        t -= f / derivative;
        ++steps;
    }
    return t >= tMin && t <= 2.0 && steps < kMaxNewtonSteps;
}

void Bezier::split(float t, Bezier* first, Bezier* second) const {
    Vector m;
    evaluate(t, &m);
    const Bezier whole = *this;
    if (first != nullptr) {
        first->start = whole.start;
        first->control = whole.start + (whole.control - whole.start) * t;
        first->end = m;
        first->clearCache();
    }
    if (second != nullptr) {
        second->start = m;
        second->control = whole.control + (whole.end - whole.control) * t;
        second->end = whole.end;
        second->clearCache();
    }
}

}  // namespace brelo
