#include "brelo/geometry/Circle.h"

#include <cmath>
#include <numbers>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/ThreePointsPolyline.h"

namespace brelo {

namespace {

constexpr const char* kRadiusFormat = "%.3f";

}  // namespace

Circle::Circle(const Vector& centre, float radiusValue) : radius(radiusValue) {
    center = centre;
    flags |= DistancePerimeter;
}

std::unique_ptr<Curve> Circle::clone() const { return std::make_unique<Circle>(*this); }

void Circle::appendDescription(String* out, bool verbose) const {
    QuasiCircle::appendDescription(out, verbose);
    out->append(U", Radius=");
    out->append(String::formatFloat(radius, kRadiusFormat));
}

String Circle::getClassName() const { return U"Circle"; }

void Circle::setRadius(float value) {
    radius = value;
    clearCache();
}

float Circle::computeLength() const {
    const double fullTurn = 2.0 * std::numbers::pi * radius;
    if (getIsClosed()) {
        return static_cast<float>(fullTurn);
    }
    if (startAngle != endAngle) {
        float start = 0.0f;
        float end = 0.0f;
        float sweep = 0.0f;
        getArcAngles(&start, &end, &sweep);
        return static_cast<float>(sweep * std::numbers::pi * radius / 180.0);
    }
    return (flags & DistancePerimeter) != 0 ? static_cast<float>(fullTurn) : 0.0f;
}

float Circle::getLength(int divisions) const {
    if ((dirty & kDirtyLength) != 0) {
        length = computeLength();
        dirty &= ~kDirtyLength;
    }
    return length;
}

void Circle::updateCache(int divisions) const {
    Curve::updateCache(divisions);
    // The table keeps its ratios; the length stays the exact one.
    length = computeLength();
}

std::vector<Vector> Circle::getControlPoints() const {
    const Rectangle box = getBoundingRectangle();
    return {{box.x, box.y}, {box.x + box.width, box.y}, {box.x, box.y + box.height},
            {box.x + box.width, box.y + box.height}};
}

Vector Circle::pointAtAngle(float degrees) const {
    const float a = degreesToRadians(degrees);
    return {center.x + radius * std::cos(a), center.y + radius * std::sin(a)};
}

Vector Circle::getStartPoint() const { return pointAtAngle(startAngle); }

Vector Circle::getEndPoint() const { return pointAtAngle(endAngle); }

void Circle::setStartPoint(const Vector& point) {
    startAngle = getAngleDegrees(point.y - center.y, point.x - center.x);
    setIsLoop(false);
}

void Circle::setEndPoint(const Vector& point) {
    endAngle = getAngleDegrees(point.y - center.y, point.x - center.x);
    setIsLoop(false);
}

void Circle::evaluate(float t, Vector* out) const { *out = pointAtAngle(getAngleAt(t)); }

void Circle::evaluateDerivative(float t, Vector* out) const {
    const float a = degreesToRadians(getAngleAt(t));
    *out = Vector(-radius * std::sin(a), radius * std::cos(a));
}

float Circle::getLengthBetween(float t0, float t1, int divisions) const {
    return getLength(divisions) * std::abs(t1 - t0);
}

float Circle::getLoopLengthBetween(float t0, float t1, int divisions) const {
    return getLengthBetween(t0, t1, divisions);
}

bool Circle::getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter, int divisions,
                             float step) const {
    Vector d = point - center;
    d.normalize();
    if (outPoint != nullptr) {
        *outPoint = center + d * radius;
    }
    if (outParameter == nullptr) {
        return true;
    }
    const float a = normalizeArcAngle(getAngleDegrees(radius * d.y, radius * d.x));
    float start = 0.0f;
    float end = 0.0f;
    float sweep = 0.0f;
    getArcAngles(&start, &end, &sweep);
    const float m = forward ? normalizeArcAngle(a - start) : normalizeArcAngle(start - a);
    float r = m / sweep;
    if (r > 1.0f) {
        const float before = (m - 360.0f) / sweep;
        if (r - 1.0f > -before) {
            r = before;
        }
    }
    *outParameter = r;
    return std::isfinite(r);
}

void Circle::getIntersectionLine(const ThreePointsPolyline& segment, std::vector<CurveIntersectingPoint>* out) const {
    std::vector<CurveIntersectingPoint> found;
    intersectCircleWithCorner(radius, center, segment, &found);
    for (CurveIntersectingPoint record : found) {
        const float p = getParameterOfTurn(record.parameter.segmentRatio);
        record.parameter = CurveParameter(0, p, p);
        out->push_back(record);
    }
}

Rectangle Circle::getBoundingRectangle() const {
    Rectangle box;
    box.unionWithPoint(center - Vector(radius, radius));
    box.unionWithPoint(center + Vector(radius, radius));
    return box;
}

bool Circle::isInsidePolygon(float t, const GridMap& map) const {
    Vector p;
    evaluate(t, &p);
    return map.isOnEdge(p) || map.contains(p);
}

bool Circle::appendCirclePoints(int count, const std::array<float, 4>& box, bool reverse, std::vector<Vector>* out) {
    const Vector centre(box[0], box[1]);
    const Vector onCircle(box[2], box[3]);
    Circle circle(centre, (onCircle - centre).getLength());
    const float start = getAngleDegrees(onCircle.y - centre.y, onCircle.x - centre.x);
    circle.startAngle = start;
    circle.forward = !reverse;
    const int steps = normalizeDivisions(count);
    for (int i = 0; i <= steps; ++i) {
        const float turn = 360.0f * static_cast<float>(i) / static_cast<float>(steps);
        out->push_back(circle.pointAtAngle(reverse ? start - turn : start + turn));
    }
    return true;
}

}  // namespace brelo
