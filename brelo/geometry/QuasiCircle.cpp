#include "brelo/geometry/QuasiCircle.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "brelo/geometry/CompatibilityFlags.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/PolylineCut.h"
#include "brelo/geometry/ThreePointsPolyline.h"

namespace brelo {

namespace {

constexpr const char* kArcAngleFormat = "%.3f";

}  // namespace

QuasiCircle::QuasiCircle() { flags |= Loop; }

float QuasiCircle::normalizeArcAngle(float degrees) {
    if (degrees == 0.0f) {
        return 0.0f;
    }
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r == 360.0f ? 0.0f : r;
}

void QuasiCircle::appendDescription(String* out, bool verbose) const {
    Curve::appendDescription(out, verbose);
    out->append(U", Center=");
    out->append(center.toString());
    out->append(U", StartAngle=");
    out->append(String::formatFloat(startAngle, kArcAngleFormat));
    out->append(U", EndAngle=");
    out->append(String::formatFloat(endAngle, kArcAngleFormat));
    out->append(U", Forward=");
    out->append(String::fromBool(forward));
}

String QuasiCircle::getClassName() const { return U"QuasiCircle"; }

void QuasiCircle::cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const {
    if (const auto* outline = dynamic_cast<const Polyline*>(&polygon)) {
        cutByPolygon(*outline, forceOpen, out);
    }
}

void QuasiCircle::setCenter(const Vector& point) {
    center = point;
    clearCache();
}

void QuasiCircle::setAngles(float start, float end) {
    startAngle = start;
    endAngle = end;
    setIsLoop(false);
}

void QuasiCircle::setStartAngle(float degrees) {
    startAngle = degrees;
    setIsLoop(false);
}

void QuasiCircle::setEndAngle(float degrees) {
    endAngle = degrees;
    setIsLoop(false);
}

void QuasiCircle::setForward(bool value) {
    forward = value;
    clearCache();
}

void QuasiCircle::selectMinorArc() {
    float start = 0.0f;
    float end = 0.0f;
    float sweep = 0.0f;
    getArcAngles(&start, &end, &sweep);
    if (sweep > 180.0f) {
        setForward(!forward);
    }
}

void QuasiCircle::getArcAngles(float* start, float* end, float* sweep) const {
    *start = normalizeArcAngle(startAngle);
    if (getIsClosed()) {
        *end = *start;
        *sweep = 360.0f;
        return;
    }
    *end = normalizeArcAngle(endAngle);
    float s = reduceDegrees(forward ? *end - *start : *start - *end);
    if (s == 360.0f && (CompatibilityFlags::getInstance().load() & CompatibilityFlags::kLegacy) != 0) {
        s = 0.0f;
    }
    *sweep = s;
}

float QuasiCircle::getRotation() const { return 0.0f; }

void QuasiCircle::setRotation(float degrees) {}

void QuasiCircle::setTrimmingSize(float margin, const Vector& size) {}

bool QuasiCircle::containsAngle(float angle) const {
    const float lo = forward ? startAngle : endAngle;
    const float hi = forward ? endAngle : startAngle;
    if (hi > lo) {
        return lo <= angle && angle <= hi;
    }
    return angle >= lo || angle <= hi;
}

float QuasiCircle::getAngleAt(float t) const {
    float start = 0.0f;
    float end = 0.0f;
    float sweep = 0.0f;
    getArcAngles(&start, &end, &sweep);
    return forward ? start + sweep * t : start - sweep * t;
}

float QuasiCircle::getParameterOfTurn(float turn) const {
    float start = 0.0f;
    float end = 0.0f;
    float sweep = 0.0f;
    getArcAngles(&start, &end, &sweep);
    float p = forward ? turn - start / sweep : start / sweep - turn;
    if (p < 0.0f) {
        p += 1.0f;
    }
    return p;
}

void QuasiCircle::addCornerIntersection(const ThreePointsPolyline& corner, const Vector& point,
                                        const Vector& offsetFromCentre, std::vector<CurveIntersectingPoint>* out) {
    const Vector& o = offsetFromCentre;
    float a = getAngleDegrees(o.y, o.x);
    if (a != 0.0f) {
        a = std::fmod(a, 360.0f);
        if (a < 0.0f) {
            a += 360.0f;
        }
        if (a == 360.0f) {
            a = 0.0f;
        }
    }
    const float ratio = a / 360.0f;
    const Vector s = corner.getStartPoint();
    const Vector e = corner.getEndPoint();
    int32_t type = CurveIntersectingPoint::Cross;
    bool atVertex = true;
    if (s != e) {
        const Vector d = e - s;
        const float u = (point - s).dot(d) / d.dot(d);
        if (!(u >= -kVertexTolerance && u < kEdgeEnd)) {
            return;
        }
        atVertex = !(u > kVertexTolerance);
    }
    if (atVertex) {
        const Vector p = corner.getEffectivePreviousPoint();
        const Vector n(-o.y, o.x);
        const ThreePointsPolyline tangent(false, point - n, point, point + n);
        const ThreePointsPolyline incoming(false, p, point, e);
        const bool tangentIncoming = (point.y - p.y) * -o.y - (point.x - p.x) * o.x == 0.0f;
        type = tangent.classifyVertexContact(incoming) == CurveIntersectingPoint::Cross || tangentIncoming
                   ? CurveIntersectingPoint::Cross
                   : CurveIntersectingPoint::Touch;
    }
    CurveIntersectingPoint record;
    record.type = type;
    record.point = point;
    record.parameter = CurveParameter(0, ratio, ratio);
    out->push_back(record);
}

void QuasiCircle::intersectCircleWithCorner(float radius, const Vector& centre, const ThreePointsPolyline& corner,
                                            std::vector<CurveIntersectingPoint>* out) {
    const Vector s = corner.getStartPoint();
    const Vector e = corner.getEndPoint();
    // A zero-length edge has no line to project on; its single point counts when it lies on
    // the circle.
    if (s == e) {
        if ((s - centre).getLength() == std::abs(radius)) {
            addCornerIntersection(corner, s, s - centre, out);
        }
        return;
    }
    const Vector d = e - s;
    const float u = (centre - s).dot(d) / d.dot(d);
    const Vector foot = s + d * u;
    const float distance = (centre - foot).getLength();
    if (radius < distance || !std::isfinite(distance)) {
        return;
    }
    if (distance != radius) {
        const float h = std::sqrt(radius * radius - distance * distance);
        const Vector direction = d.getNormalized();
        const Vector q1 = foot - direction * h;
        const Vector q2 = foot + direction * h;
        addCornerIntersection(corner, q1, q1 - centre, out);
        addCornerIntersection(corner, q2, q2 - centre, out);
        return;
    }
    if (u < -kVertexTolerance || u >= kEdgeEnd) {
        return;
    }
    float a = getAngleDegrees(foot.y - centre.y, foot.x - centre.x) / 360.0f;
    if (a < 0.0f) {
        a += 1.0f;
    }
    int32_t type = CurveIntersectingPoint::Touch;
    if (!(u > kVertexTolerance)) {
        const ThreePointsPolyline straight(false, s * 2.0f - e, s, e);
        const Vector p = corner.getEffectivePreviousPoint();
        const double sideOfPrevious = (static_cast<double>(p.y) - s.y) * (static_cast<double>(e.x) - s.x) -
                                      (static_cast<double>(p.x) - s.x) * (static_cast<double>(e.y) - s.y);
        const double sideOfCentre = (static_cast<double>(centre.y) - s.y) * (static_cast<double>(e.x) - s.x) -
                                    (static_cast<double>(centre.x) - s.x) * (static_cast<double>(e.y) - s.y);
        if (straight.classifyVertexContact(corner) == CurveIntersectingPoint::Cross ||
            sideOfPrevious * sideOfCentre > 0.0) {
            type = CurveIntersectingPoint::Cross;
        }
    }
    CurveIntersectingPoint record;
    record.type = type;
    record.point = foot;
    record.parameter = CurveParameter(0, a, a);
    out->push_back(record);
}

int QuasiCircle::findFirstCrossing(const GridMap& polygon, const std::vector<CurveIntersectingPoint>& records,
                                   bool byLength, float length, bool* insideBefore, CurveParameter* start) const {
    return findFirstTestableCrossing(
        records, byLength, length, [this, &polygon](float t) { return isInsidePolygon(t, polygon); },
        CurveParameter(-1, 0.0f, 0.0f), insideBefore, start);
}

void QuasiCircle::cutByPolygon(const Polyline& polygon, bool byLength, std::vector<CurveSubset>* out) const {
    if (out == nullptr) {
        return;
    }
    std::vector<Line> edges;
    polygon.getSegments(&edges);
    const bool polygonClosed = polygon.getIsClosed();
    std::vector<CurveIntersectingPoint> records;
    for (size_t i = 0; i < edges.size(); ++i) {
        getIntersectionLine(ThreePointsPolyline::ofSegment(edges, static_cast<int>(i), polygonClosed), &records);
    }
    std::sort(records.begin(), records.end(), [](const CurveIntersectingPoint& a, const CurveIntersectingPoint& b) {
        return a.parameter.pathParameter < b.parameter.pathParameter;
    });
    const std::unordered_set<int> ignored = getIgnoredIntersections(records, 1, getIsClosed());
    Rectangle bounds = polygon.getBoundingBox().getUnion(getBoundingRectangle());
    bounds.expand(kCutMargin);
    const GridMap grid(gridCellsAlong(bounds.width, kCutGridCell),
                       gridCellsAlong(bounds.height, kCutGridCell), bounds, edges, 0.0f, false);
    const InsideTest inside = [&grid](const Vector& p) { return grid.contains(p) || grid.isOnEdge(p); };
    const float total = getLength(0);
    bool insideBefore = false;
    CurveParameter start;
    const int first = findFirstCrossing(grid, records, byLength, total, &insideBefore, &start);
    if (first < 0) {
        addWholeCurveIfInside(false, 0, records, total, inside, out);
    } else {
        collectSubsets(records, ignored, byLength, first, 0, insideBefore, start, out);
    }
}

}  // namespace brelo
