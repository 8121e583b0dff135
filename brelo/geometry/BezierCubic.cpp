#include "brelo/geometry/BezierCubic.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "brelo/geometry/Bezier.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/ThreePointsPolyline.h"

namespace brelo {

namespace {

// The x fractions of the distance curve's control points.
constexpr float kOneThird = 0.33333334f;
constexpr float kTwoThirds = 0.6666667f;
// A cusp root this far outside 0..1 still counts as on the curve.
constexpr float kCuspRootMargin = 0.001f;

double crossOf(const Vector& u, const Vector& v) {
    return static_cast<double>(u.x) * v.y - static_cast<double>(u.y) * v.x;
}

float signedDistanceFromLine(const Vector& a, const Vector& b, const Vector& p) {
    return ((b.y - a.y) * (p.x - a.x) - (b.x - a.x) * (p.y - a.y)) / (b - a).getLength();
}

int classifyZero(const BezierCubic& curve, float u) {
    Vector d1;
    Vector d2;
    curve.evaluateDerivative(u, &d1);
    curve.evaluateSecondDerivative(u, &d2);
    return d1.y == 0.0f && d2.y != 0.0f ? CurveIntersectingPoint::Touch : CurveIntersectingPoint::Cross;
}

CurveIntersectingPoint makeClippingRecord(int32_t type, const Vector& point, float t) {
    CurveIntersectingPoint record;
    record.type = type;
    record.point = point;
    record.parameter = CurveParameter(0, t, t);
    return record;
}

}  // namespace

std::unique_ptr<Curve> BezierCubic::clone() const { return std::make_unique<BezierCubic>(*this); }

void BezierCubic::appendDescription(String* out, bool verbose) const {
    Curve::appendDescription(out, verbose);
    out->append(U", Control1=");
    out->append(control1.toString());
    out->append(U", Control2=");
    out->append(control2.toString());
}

String BezierCubic::getClassName() const { return U"BezierCubic"; }

std::vector<Vector> BezierCubic::getControlPoints() const { return {control1, control2, start, end}; }

std::vector<Vector> BezierCubic::getShapePoints() const { return {start, end, control1, control2}; }

void BezierCubic::setStartPoint(const Vector& point) {
    start = point;
    clearCache();
}

void BezierCubic::setEndPoint(const Vector& point) {
    end = point;
    clearCache();
}

void BezierCubic::setControls(const Vector& first, const Vector& second) {
    control1 = first;
    control2 = second;
    clearCache();
}

void BezierCubic::evaluate(float t, Vector* out) const {
    const float t2 = t * t;
    const float t3 = t2 * t;
    *out = (control2 - control1) * (3.0f * (t2 - t3)) + (control1 - start) * (3.0f * (t - t2)) + (end - start) * t3 +
           start;
}

void BezierCubic::evaluateDerivative(double t, Vector2d* out) const {
    const double u = 1.0 - t;
    const double a = 3.0 * t * t;
    const double b = 3.0 * u * u;
    const double c = 6.0 * t * u;
    out->x = end.x * a - start.x * b + control1.x * (b - c) + control2.x * (c - a);
    out->y = end.y * a - start.y * b + control1.y * (b - c) + control2.y * (c - a);
}

void BezierCubic::evaluateDerivative(float t, Vector* out) const {
    const float u = 1.0f - t;
    *out = (control1 - start) * (3.0f * u * u) + (control2 - control1) * (6.0f * t * u) + (end - control2) * (3.0f * t * t);
}

void BezierCubic::evaluateSecondDerivative(double t, Vector2d* out) const {
    const double u = 1.0 - t;
    out->x = 6.0 * u * (start.x - 2.0 * control1.x + control2.x) + 6.0 * t * (control1.x - 2.0 * control2.x + end.x);
    out->y = 6.0 * u * (start.y - 2.0 * control1.y + control2.y) + 6.0 * t * (control1.y - 2.0 * control2.y + end.y);
}

void BezierCubic::evaluateSecondDerivative(float t, Vector* out) const {
    *out = (start - control1) * (6.0f - 6.0f * t) + (control2 - control1) * (6.0f - 12.0f * t) +
           (end - control2) * (6.0f * t);
}

void BezierCubic::evaluateExtended(float t, Vector* out) const { evaluateAlongEndTangents(*this, t, out); }

float BezierCubic::getDistance(const Vector& point, int divisions) const {
    const Polyline* polyline = getApproximatePolyline(divisions);
    return polyline != nullptr ? polyline->getDistance(point, 0) : 0.0f;
}

float BezierCubic::getLengthBetween(float t0, float t1, int divisions) const {
    BezierCubic part;
    getSubCurve(t0, t1, &part);
    return part.getLength(divisions);
}

void BezierCubic::split(float t, BezierCubic* first, BezierCubic* second) const {
    const float u = 1.0f - t;
    Vector m;
    evaluate(t, &m);
    const Vector s = start;
    const Vector e = end;
    const Vector c1 = control1;
    const Vector c2 = control2;
    if (first != nullptr) {
        first->start = s;
        first->control1 = c1 * t + s * u;
        first->control2 = c1 * (2.0f * t * u) + s * (u * u) + c2 * (t * t);
        first->end = m;
        first->clearCache();
    }
    if (second != nullptr) {
        second->start = m;
        second->control1 = c2 * (2.0f * t * u) + c1 * (u * u) + e * (t * t);
        second->control2 = e * t + c2 * u;
        second->end = e;
        second->clearCache();
    }
}

void BezierCubic::getSubCurve(float t0, float t1, BezierCubic* out) const {
    BezierCubic k = *this;
    k.split(t1, &k, nullptr);
    const float t = t1 == 0.0f ? 1.0f : t0 / t1;
    k.split(t, nullptr, out);
}

std::vector<Vector> BezierCubic::calculateCusp() const {
    const Vector d = end - start;
    const float a = static_cast<float>(crossOf(d, control1 - start));
    const float g = static_cast<float>(crossOf(d, control2 - control1));
    Vector p;
    if (g == 0.0f) {
        if (a == 0.0f) {
            return {(start + end) * 0.5f};
        }
        evaluate(0.5f, &p);
        return {p};
    }
    const float r = std::sqrt(g * a + a * a + g * g);
    const float t1 = ((g - a) + r) / (3.0f * g);
    const float t2 = ((g - a) - r) / (3.0f * g);
    if ((g + a) * a > 0.0f) {
        evaluate(t1 > -kCuspRootMargin && t1 < 1.0f + kCuspRootMargin ? t1 : t2, &p);
        return {p};
    }
    Vector q;
    evaluate(t1, &p);
    evaluate(t2, &q);
    return {p, q};
}

void BezierCubic::elevateQuadratic(const Vector& start, const Vector& control, const Vector& end, Vector* control1,
                                   Vector* control2) {
    *control1 = (start + control * 2.0f) / 3.0f;
    *control2 = (control * 2.0f + end) / 3.0f;
}

void BezierCubic::elevateQuadraticPart(const Vector& start, const Vector& end, const Vector& control, float t,
                                       Vector* control1, Vector* control2, bool second) {
    t = std::clamp(t, 0.0f, 1.0f);
    BezierCubic k(start, end, (start + control * 2.0f) / 3.0f, (end + control * 2.0f) / 3.0f);
    if (!second && t != 1.0f) {
        k.split(t, &k, nullptr);
    } else if (second && t != 0.0f) {
        k.split(t, nullptr, &k);
    }
    *control1 = k.control1;
    *control2 = k.control2;
}

double BezierCubic::findParameterForX(double x, double b) {
    if (x < 0.5) {
        return 1.0 - findParameterForX(1.0 - x, b);
    }
    const double lead = 1.0 - 3.0 * b;
    std::vector<double> roots;
    if (lead == 0.0) {
        roots.push_back(-2.0 * (2.0 * x - 1.0) / (3.0 * b - 3.0));
    } else {
        const double p = (3.0 * b - 3.0) / lead / 3.0;
        const double q = (2.0 * (2.0 * x - 1.0) / lead) / 2.0;
        const double discriminant = p * p * p + q * q;
        if (discriminant < 0.0) {
            const double rho = std::cbrt(static_cast<float>(std::sqrt(q * q - discriminant)));
            const double theta = static_cast<float>(std::atan2(std::sqrt(-discriminant), -q));
            for (int k = 0; k < 3; ++k) {
                roots.push_back(2.0 * rho * std::cos(theta / 3.0 + 2.0 * std::numbers::pi * k / 3.0));
            }
        } else {
            const double root = std::sqrt(discriminant);
            roots.push_back(std::cbrt(root - q) + std::cbrt(-q - root));
        }
    }
    roots.erase(std::remove_if(roots.begin(), roots.end(), [](double r) { return !std::isfinite(r); }), roots.end());
    if (roots.empty()) {
        return 0.5;
    }
    double s = roots.front();
    if (roots.size() == 3) {
        const auto inside = std::find_if(roots.begin(), roots.end(), [](double r) { return r >= 0.0 && r <= 1.0; });
        if (inside != roots.end()) {
            s = *inside;
        } else {
            std::sort(roots.begin(), roots.end());
            s = roots[1];
        }
    }
    return (s + 1.0) / 2.0;
}

void BezierCubic::getIntersectionLine(const ThreePointsPolyline& line, bool hasPrevious,
                                      const Vector& previousDirection,
                                      std::vector<CurveIntersectingPoint>* out) const {
    const Vector a0 = line.getStartPoint();
    const Vector a1 = line.getEndPoint();
    const float a = signedDistanceFromLine(a0, a1, start);
    const float b = signedDistanceFromLine(a0, a1, control1);
    const float c = signedDistanceFromLine(a0, a1, control2);
    const float d = signedDistanceFromLine(a0, a1, end);
    if ((a < 0.0f && b < 0.0f && c < 0.0f && d < 0.0f) || (a > 0.0f && b > 0.0f && c > 0.0f && d > 0.0f) ||
        (a == b && b == c && c == d) || !std::isfinite(a + b + c + d)) {
        return;
    }
    const BezierCubic distanceCurve({0.0f, a}, {1.0f, d}, {kOneThird, b}, {kTwoThirds, c});
    std::vector<CurveIntersectingPoint> collected;
    std::vector<std::pair<float, float>> ranges{{0.0f, 1.0f}};
    std::vector<CurveIntersectingPoint> found;
    while (!ranges.empty()) {
        const auto [t0, t1] = ranges.back();
        ranges.pop_back();
        BezierCubic part;
        distanceCurve.getSubCurve(t0, t1, &part);
        found.clear();
        getIntersectionLineCore(part, &found);
        if (found.size() == 1) {
            const float r = found[0].parameter.segmentRatio;
            const float at = (1.0f - r) * t0 + r * t1;
            Vector point;
            evaluate(at, &point);
            collected.push_back(makeClippingRecord(found[0].type, point, at));
        } else if (found.size() >= 2) {
            const float m = (t1 - t0) * 0.5f + t0;
            // A range that no longer narrows in float holds one zero of higher order.
            if (m <= t0 || m >= t1) {
                Vector point;
                evaluate(t0, &point);
                collected.push_back(makeClippingRecord(CurveIntersectingPoint::Cross, point, t0));
                continue;
            }
            ranges.emplace_back(t0, m);
            ranges.emplace_back(m, t1);
        }
    }
    for (const CurveIntersectingPoint& record : collected) {
        const float t = record.parameter.segmentRatio;
        if (t > kIntersectionTolerance && t < kIntersectionEnd) {
            out->push_back(record);
        } else if (t <= kIntersectionTolerance) {
            if (!hasPrevious) {
                out->push_back(makeClippingRecord(CurveIntersectingPoint::Touch, start, 0.0f));
                continue;
            }
            Vector tangent;
            evaluateDerivative(0.0f, &tangent);
            const ThreePointsPolyline corner(false, start + previousDirection, start, start + tangent);
            if (corner.classifyVertexContact(line) == CurveIntersectingPoint::Cross) {
                out->push_back(record);
            } else {
                CurveIntersectingPoint touch = record;
                touch.type = CurveIntersectingPoint::Touch;
                touch.point = start;
                out->push_back(touch);
            }
        }
    }
}

void BezierCubic::getIntersectionLineCore(const BezierCubic& k, std::vector<CurveIntersectingPoint>* out) {
    const Vector s = k.start;
    const Vector e = k.end;
    const float ys[4] = {s.y, k.control1.y, k.control2.y, e.y};
    bool anyZero = false;
    bool sameSign = true;
    for (float y : ys) {
        anyZero = anyZero || y == 0.0f;
        sameSign = sameSign && ((y > 0.0f) == (s.y > 0.0f));
    }
    if (!anyZero && sameSign) {
        return;
    }
    const auto param = [&](float x) { return (x - s.x) / (e.x - s.x); };
    float xmin = s.x;
    float xmax = e.x;
    float previousMin = -1.0f;
    float previousMax = 2.0f;
    BezierCubic w = k;
    std::vector<Line> edges;
    std::vector<float> xs;
    for (int round = 0; round < kMaxClippingRounds; ++round) {
        if (std::abs(xmin - previousMin) <= kIntersectionTolerance &&
            std::abs(xmax - previousMax) <= kIntersectionTolerance) {
            break;
        }
        previousMin = xmin;
        previousMax = xmax;
        const Polyline hull = Polyline::getConvexHull({w.start, w.control1, w.control2, w.end});
        edges.clear();
        hull.getSegments(&edges);
        xs.clear();
        for (const Line& edge : edges) {
            const Vector p = edge.getStartPoint();
            const Vector q = edge.getEndPoint();
            if (p.y == 0.0f) {
                xs.push_back(p.x);
            } else if (q.y != 0.0f && (p.y < 0.0f) != (q.y < 0.0f)) {
                const float x = (q.y * p.x - p.y * q.x) / (q.y - p.y);
                if (x >= 0.0f && x < 1.0f) {
                    xs.push_back(x);
                }
            }
        }
        // A round without a usable crossing leaves the range as it stands: the caller
        // bisects it when it is still wide.
        if (xs.empty()) {
            break;
        }
        if (xs.size() == 1) {
            const float u = param(xs[0]);
            Vector point;
            k.evaluate(u, &point);
            if (std::abs(point.y) > kIntersectionTolerance) {
                break;
            }
            out->push_back(makeClippingRecord(classifyZero(k, u), point, u));
            return;
        }
        xmin = std::min(xs[0], xs[1]);
        xmax = std::max(xs[0], xs[1]);
        k.getSubCurve(param(xmin), param(xmax), &w);
    }
    if (xmax - xmin > kIntersectionTolerance) {
        out->push_back(makeClippingRecord(CurveIntersectingPoint::Cross, Vector(), param(xmin)));
        out->push_back(makeClippingRecord(CurveIntersectingPoint::Cross, Vector(), param(xmax)));
        return;
    }
    const float u = param(xmin);
    Vector point;
    k.evaluate(u, &point);
    out->push_back(makeClippingRecord(classifyZero(k, u), point, u));
}

}  // namespace brelo
