#include "brelo/geometry/Bezier.h"

#include <algorithm>
#include <cmath>
#include <set>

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
    // B(t) - P = a t^2 + b t + c per coordinate.
    const double ax = static_cast<double>(start.x) - 2.0 * control.x + end.x;
    const double ay = static_cast<double>(start.y) - 2.0 * control.y + end.y;
    const double bx = 2.0 * (static_cast<double>(control.x) - start.x);
    const double by = 2.0 * (static_cast<double>(control.y) - start.y);
    const double cx = static_cast<double>(start.x) - origin.x;
    const double cy = static_cast<double>(start.y) - origin.y;
    const std::vector<double> quartic{cx * cx + cy * cy - distance * distance, 2.0 * (bx * cx + by * cy),
                                      bx * bx + by * by + 2.0 * (ax * cx + ay * cy), 2.0 * (ax * bx + ay * by),
                                      ax * ax + ay * ay};
    const auto accepted = [&](double t) {
        Vector q;
        evaluate(static_cast<float>(t), &q);
        const double g = (q - origin).getLength();
        return std::max(g / distance, distance / g) <= kDistanceAcceptance;
    };
    const std::vector<double> roots = findPolynomialRoots(quartic);
    if (precision == 0) {
        for (double t : roots) {
            if (t > t0 && accepted(t)) {
                *outT = t;
                return true;
            }
        }
        *outT = t0;
        return false;
    }
    for (double t : roots) {
        if (t >= t0) {
            if (accepted(t)) {
                *outT = t;
                return true;
            }
            break;
        }
    }
    double t = (t0 + 1.0) / 2.0;
    std::set<double> visited;
    int steps = 0;
    while (t >= t0 && t <= 2.0 && steps < kMaxNewtonSteps && visited.insert(t).second) {
        Vector q;
        evaluate(static_cast<float>(t), &q);
        Vector2d d;
        evaluateDerivative(t, &d);
        const double px = static_cast<double>(origin.x) - q.x;
        const double py = static_cast<double>(origin.y) - q.y;
        const double f = px * px + py * py - distance * distance;
        const double slope = -2.0 * (px * d.x + py * d.y);
        if (slope == 0.0 || !std::isfinite(slope)) {
            break;
        }
        t -= f / slope;
        ++steps;
    }
    *outT = t;
    return t >= t0 && t <= 2.0 && steps < kMaxNewtonSteps && accepted(t);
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
