#include "brelo/geometry/Ellipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/HalfLine.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/ThreePointsPolyline.h"

namespace brelo {

namespace {

constexpr const char* kEllipseAngleFormat = "%.3f";
constexpr float kEllipsePi = std::numbers::pi_v<float>;

float signOf(float value) { return value < 0.0f ? -1.0f : 1.0f; }

}  // namespace

void Ellipse::evaluateFraction(float numerator, float denominator, Vector* out) const {
    evaluate(numerator / denominator, out);
}

std::unique_ptr<Curve> Ellipse::clone() const { return std::make_unique<Ellipse>(*this); }

void Ellipse::appendDescription(String* out, bool verbose) const {
    QuasiCircle::appendDescription(out, verbose);
    out->append(U", Radius=");
    out->append(radius.toString());
    out->append(U", Angle=");
    out->append(String::formatFloat(angle, kEllipseAngleFormat));
}

String Ellipse::getClassName() const { return U"Ellipse"; }

void Ellipse::setRadius(const Vector& value) {
    radius = value;
    clearCache();
}

void Ellipse::setRadiusX(float value) {
    radius.x = value;
    clearCache();
}

void Ellipse::setRadiusY(float value) {
    radius.y = value;
    clearCache();
}

void Ellipse::setRotation(float degrees) {
    angle = degrees;
    clearCache();
}

Vector Ellipse::pointAtAngle(float degrees) const {
    const float a = degreesToRadians(degrees);
    return center + turnedByDegrees({radius.x * std::cos(a), radius.y * std::sin(a)}, angle);
}

Vector Ellipse::toLocal(const Vector& p) const {
    const Vector d = p - center;
    const float c = std::cos(degreesToRadians(angle));
    const float s = std::sin(degreesToRadians(angle));
    return {d.x * c + d.y * s, d.y * c - d.x * s};
}

Vector Ellipse::fromLocal(const Vector& local) const { return center + turnedByDegrees(local, angle); }

Vector Ellipse::getStartPoint() const { return pointAtAngle(startAngle); }

Vector Ellipse::getEndPoint() const { return pointAtAngle(endAngle); }

void Ellipse::setStartPoint(const Vector& point) {
    const Vector local = toLocal(point);
    startAngle = getAngleDegrees(local.y * radius.x, local.x * radius.y);
    setIsLoop(false);
}

void Ellipse::setEndPoint(const Vector& point) {
    const Vector local = toLocal(point);
    endAngle = getAngleDegrees(local.y * radius.x, local.x * radius.y);
    setIsLoop(false);
}

void Ellipse::evaluate(float t, Vector* out) const { *out = pointAtAngle(getAngleAt(t)); }

void Ellipse::evaluateDerivative(float t, Vector* out) const {
    const float a = degreesToRadians(getAngleAt(t));
    *out = turnedByDegrees({-radius.x * std::sin(a), radius.y * std::cos(a)}, angle);
}

float Ellipse::getLengthBetween(float t0, float t1, int divisions) const {
    Ellipse part = *this;
    part.setStartAngle(getAngleAt(t0));
    part.setEndAngle(getAngleAt(t1));
    return part.getLength(divisions);
}

float Ellipse::getLoopLengthBetween(float t0, float t1, int divisions) const {
    const float lo = std::min(t0, t1);
    const float hi = std::max(t0, t1);
    const float lapsLo = std::floor(lo) + 0.1f;
    const float lapsHi = std::floor(hi) + 0.1f;
    if (!std::isfinite(lapsLo) || !std::isfinite(lapsHi)) {
        return 0.0f;
    }
    const float nlo = std::trunc(lapsLo);
    const float nhi = std::trunc(lapsHi);
    return getLengthBetween(0.0f, hi - nhi, divisions) - getLengthBetween(0.0f, lo - nlo, divisions) +
           getLength(divisions) * (nhi - nlo);
}

Rectangle Ellipse::getBoundingRectangle() const {
    Vector h;
    const float rx = radius.x;
    const float ry = radius.y;
    if (rx != 0.0f && ry != 0.0f) {
        if (std::fmod(angle, 90.0f) != 0.0f) {
            const float c = std::cos(degreesToRadians(angle));
            const float s = std::sin(degreesToRadians(angle));
            h = Vector(std::sqrt(rx * rx * c * c + ry * ry * s * s), std::sqrt(rx * rx * s * s + ry * ry * c * c));
        } else if (std::fmod(angle, 180.0f) == 0.0f) {
            h = Vector(rx, ry);
        } else {
            h = Vector(ry, rx);
        }
    } else {
        h = turnedByDegrees(radius, angle);
    }
    Rectangle box;
    box.unionWithPoint(center - h);
    box.unionWithPoint(center + h);
    return box;
}

void Ellipse::getPointAtEccentricAngle(float radians, Vector* out) const {
    *out = center + turnedByDegrees({radius.x * std::cos(radians), radius.y * std::sin(radians)}, angle);
}

void Ellipse::getPointAtTurn(float turns, Vector* out) const {
    getPointAtEccentricAngle(2.0f * kEllipsePi * turns, out);
}

float Ellipse::turnToPolarAngle(float turns) const {
    const float c = radius.x * std::cos(2.0f * kEllipsePi * turns);
    const float s = radius.y * std::sin(2.0f * kEllipsePi * turns);
    const float n = std::sqrt(c * c + s * s);
    float a = std::atan2(s / n, c / n);
    if (s / n < 0.0f) {
        a += 2.0f * kEllipsePi;
    }
    return a;
}

float Ellipse::polarAngleToTurn(float radians) const {
    const float s = radius.x * std::sin(radians);
    const float c = radius.y * std::cos(radians);
    const float n = std::sqrt(s * s + c * c);
    float a = std::atan2(s / n, c / n);
    if (s / n < 0.0f) {
        a += 2.0f * kEllipsePi;
    }
    return a / (2.0f * kEllipsePi);
}

float Ellipse::getTangentAngle(const Vector& p, bool asCircle) const {
    const Vector local = toLocal(p);
    const Vector direction = asCircle ? Vector(local.y, -local.x)
                                      : Vector(radius.x * radius.x * local.y, -radius.y * radius.y * local.x);
    return normalizeArcAngle(getAngleDegrees(direction.y, direction.x) + angle);
}

void Ellipse::getTransformed(const Matrix& m, Ellipse* out) const {
    Matrix linear = m;
    linear.m02 = 0.0f;
    linear.m12 = 0.0f;
    Matrix rotation;
    rotation.setRotation(angle);
    const Matrix combined = linear.multiply(rotation);
    const Vector a(combined.m00, combined.m10);
    const Vector b(combined.m01, combined.m11);
    const float rx = radius.x;
    const float ry = radius.y;
    const float f = a.dot(a) * rx * rx;
    const float g = b.dot(b) * ry * ry;
    const float h = (f - g) / 2.0f;
    const float x = a.dot(b) * rx * ry;
    const float k = std::sqrt(h * h + x * x);
    const float s = (f + g) / 2.0f;
    const float psi = std::atan2(h, x);
    Ellipse reference;
    reference.radius = Vector(std::sqrt(s + k), std::sqrt(std::max(s - k, 0.0f)));
    reference.angle = angle;
    Vector q;
    reference.getPointAtEccentricAngle(kEllipsePi / 4.0f - psi / 2.0f, &q);
    const Vector image = linear.transformPoint(q);
    out->setCenter(m.transformPoint(center));
    out->setRadiusX(reference.radius.x);
    out->setRadiusY(reference.radius.y);
    out->setRotation(getAngleDegrees(image.y, image.x));
}

bool Ellipse::findBoundaryCrossing(const Curve& curve, float* t) const {
    constexpr float kCrossingResolution = 0.0001f;
    Vector p;
    curve.evaluate(0.0f, &p);
    Vector q;
    curve.evaluate(1.0f, &q);
    if (!contains(p) && !contains(q)) {
        return false;
    }
    float lo = 0.0f;
    float hi = 1.0f;
    float m = 0.5f;
    do {
        Vector probe;
        curve.evaluate(m, &probe);
        if (contains(probe)) {
            hi = m;
        } else {
            lo = m;
        }
        m = (hi + lo) / 2.0f;
    } while (std::abs(hi - lo) > kCrossingResolution);
    *t = m;
    return true;
}

bool Ellipse::contains(const Vector& p) const {
    const Vector local = toLocal(p);
    return local.x * local.x / (radius.x * radius.x) + local.y * local.y / (radius.y * radius.y) <= 1.0f;
}

void Ellipse::setInBox(const std::array<float, 4>& box, float angleDegrees, Ellipse* out) {
    const Vector centre((box[0] + box[2]) / 2.0f, (box[1] + box[3]) / 2.0f);
    const float c = (box[2] - box[0]) / 2.0f;
    const float d = (box[3] - box[1]) / 2.0f;
    const float cosine = std::cos(degreesToRadians(angleDegrees));
    const float sine = std::sin(degreesToRadians(angleDegrees));
    out->setCenter(centre);
    out->setRadius({c * cosine + d * sine, d * cosine - c * sine});
    out->setRotation(angleDegrees + 360.0f);
}

bool Ellipse::appendEllipsePoints(int count, const std::array<float, 4>& box, float angleDegrees,
                                  std::vector<Vector>* out) {
    Ellipse ellipse;
    setInBox(box, angleDegrees, &ellipse);
    ellipse.startAngle = 270.0f;
    ellipse.forward = false;
    const int steps = normalizeDivisions(count);
    for (int i = 0; i <= steps; ++i) {
        out->push_back(ellipse.pointAtAngle(270.0f - 360.0f * static_cast<float>(i) / static_cast<float>(steps)));
    }
    return true;
}

void Ellipse::getIntersectionLine(const ThreePointsPolyline& segment,
                                  std::vector<CurveIntersectingPoint>* out) const {
    const Vector s = toLocal(segment.getStartPoint());
    const Vector e = toLocal(segment.getEndPoint());
    const Vector v = toLocal(segment.getEffectivePreviousPoint());
    std::vector<CurveIntersectingPoint> found;
    const float rx = radius.x;
    const float ry = radius.y;
    if (rx == 0.0f || ry == 0.0f) {
        if (rx == 0.0f && ry == 0.0f) {
            return;
        }
        intersectDegenerateEllipse(rx != 0.0f ? rx : ry, s, e, v, rx == 0.0f, &found);
        for (CurveIntersectingPoint record : found) {
            record.point = fromLocal(record.point);
            const float p = getParameterOfTurn(record.parameter.segmentRatio);
            record.parameter = CurveParameter(0, p, p);
            out->push_back(record);
        }
        return;
    }
    Vector factors;
    float circleRadius = 0.0f;
    if (std::abs(ry) <= std::abs(rx)) {
        circleRadius = std::abs(ry);
        factors = Vector(std::abs(rx) / std::abs(ry) * signOf(rx), signOf(ry));
    } else {
        circleRadius = std::abs(rx);
        factors = Vector(signOf(rx), std::abs(ry) / std::abs(rx) * signOf(ry));
    }
    const auto scaled = [&factors](const Vector& p) { return Vector(p.x / factors.x, p.y / factors.y); };
    const ThreePointsPolyline corner(segment.isFirstSegment, scaled(v), scaled(s), scaled(e));
    intersectCircleWithCorner(circleRadius, Vector(), corner, &found);
    for (CurveIntersectingPoint record : found) {
        record.point = fromLocal(Vector(record.point.x * factors.x, record.point.y * factors.y));
        const float p = getParameterOfTurn(record.parameter.segmentRatio);
        record.parameter = CurveParameter(0, p, p);
        out->push_back(record);
    }
}

void Ellipse::intersectDegenerateEllipse(float r, const Vector& localStart, const Vector& localEnd,
                                         const Vector& localPrevious, bool spanOnY,
                                         std::vector<CurveIntersectingPoint>* out) const {
    if (r == 0.0f) {
        return;
    }
    const auto toWork = [spanOnY](const Vector& p) { return spanOnY ? Vector(p.y, -p.x) : p; };
    const Vector s = toWork(localStart);
    const Vector e = toWork(localEnd);
    const Vector v = toWork(localPrevious);
    const float l = std::abs(r);
    const auto turnAt = [r, spanOnY](float a) {
        float f = std::fmod(std::acos(std::clamp(a / r, -1.0f, 1.0f)) / (2.0f * kEllipsePi), 1.0f);
        if (f < 0.0f) {
            f += 1.0f;
        }
        if (spanOnY) {
            f = std::fmod(f + 0.25f, 1.0f);
        }
        return f;
    };
    const auto add = [&](int32_t type, float a, float turn) {
        CurveIntersectingPoint record;
        record.type = type;
        record.point = spanOnY ? Vector(0.0f, a) : Vector(a, 0.0f);
        record.parameter = CurveParameter(0, turn, turn);
        out->push_back(record);
    };
    const float plusTurn = turnAt(l);
    const float minusTurn = turnAt(-l);
    if ((s.y > 0.0f && e.y >= 0.0f) || (s.y < 0.0f && e.y <= 0.0f)) {
        return;
    }
    if ((s.x > l && e.x >= l) || (s.x < -l && e.x <= -l)) {
        return;
    }
    if (s.y != 0.0f) {
        const float x = static_cast<float>((static_cast<double>(s.x) * e.y - static_cast<double>(e.x) * s.y) /
                                           (static_cast<double>(e.y) - s.y));
        if (!(x >= -l && x <= l)) {
            return;
        }
        if (x > -l && x < l) {
            add(CurveIntersectingPoint::Cross, x, turnAt(x));
            add(CurveIntersectingPoint::Cross, x, 1.0f - turnAt(x));
        } else if (x == -r) {
            add(CurveIntersectingPoint::Touch, -r, turnAt(-r));
        } else {
            add(CurveIntersectingPoint::Touch, r, turnAt(r));
        }
        return;
    }
    if (e.y != 0.0f) {
        const float x = s.x;
        if (x < -l || x > l) {
            return;
        }
        if (x > -l && x < l) {
            float first = turnAt(x);
            float second = 1.0f - first;
            if (e.y < 0.0f) {
                std::swap(first, second);
            }
            if ((e.y > 0.0f && v.y < 0.0f) || (e.y < 0.0f && v.y > 0.0f)) {
                add(CurveIntersectingPoint::Cross, x, first);
                add(CurveIntersectingPoint::Cross, x, second);
            } else {
                add(v.y != 0.0f ? CurveIntersectingPoint::Touch : CurveIntersectingPoint::Cross, x, first);
            }
        } else if (x == -r) {
            const bool spanSide = r > 0.0f ? v.x > -r : v.x < -r;
            add(spanSide ? CurveIntersectingPoint::Cross : CurveIntersectingPoint::Touch, -r, turnAt(-r));
        } else {
            const bool spanSide = r > 0.0f ? v.x < r : v.x > r;
            add(spanSide ? CurveIntersectingPoint::Cross : CurveIntersectingPoint::Touch, r, turnAt(r));
        }
        return;
    }
    if (s.x > -l && s.x < l) {
        if (v.y != 0.0f) {
            add(CurveIntersectingPoint::Cross, s.x, v.y < 0.0f ? 1.0f - turnAt(s.x) : turnAt(s.x));
        }
        if (e.x < -l) {
            add(CurveIntersectingPoint::Cross, -l, minusTurn);
        } else if (e.x > l) {
            add(CurveIntersectingPoint::Cross, l, plusTurn);
        }
        return;
    }
    if (s.x < -l || s.x > l) {
        if ((e.x <= -l && s.x < -l) || (e.x >= l && s.x > l)) {
            return;
        }
        if (s.x < -l || (s.x > l && e.x < -l)) {
            add(CurveIntersectingPoint::Cross, -l, minusTurn);
        }
        if (s.x > l || (s.x < -l && e.x > l)) {
            add(CurveIntersectingPoint::Cross, l, plusTurn);
        }
        return;
    }
    const bool atMinus = s.x == -l;
    const bool leaves = atMinus ? e.x <= -l : e.x >= l;
    const bool back = v.y != 0.0f || (atMinus ? v.x <= -l : v.x >= l);
    add(leaves != back ? CurveIntersectingPoint::Cross : CurveIntersectingPoint::Touch, s.x,
        atMinus ? minusTurn : plusTurn);
    if (atMinus && e.x > l) {
        add(CurveIntersectingPoint::Cross, l, plusTurn);
    } else if (!atMinus && e.x < -l) {
        add(CurveIntersectingPoint::Cross, -l, minusTurn);
    }
}

bool Ellipse::isInsidePolygon(float t, const GridMap& map) const {
    Vector p;
    evaluate(t, &p);
    if (radius.x != 0.0f && radius.y != 0.0f) {
        return map.isOnEdge(p) || map.contains(p);
    }
    Vector d;
    evaluateDerivative(t, &d);
    const bool mixedSigns = (radius.x < 0.0f) != (radius.y < 0.0f);
    const Vector direction = mixedSigns ? Vector(-d.y, d.x) : Vector(d.y, -d.x);
    GridMap::CellSet cells;
    map.addHalfLineCells(HalfLine(p, getAngleDegrees(direction.y, direction.x)), &cells);
    const Line ray(p, p + direction);
    int count = 0;
    for (int index : map.getEdgesInCells(cells)) {
        Vector at;
        float along = 0.0f;
        float onEdge = 0.0f;
        if (ray.getIntersection(map.getEdges()[static_cast<size_t>(index)], &at, &along, &onEdge) && onEdge >= 0.0f &&
            onEdge <= 1.0f && along > 0.0f) {
            ++count;
        }
    }
    return count % 2 != 0;
}

}  // namespace brelo
