#include "brelo/geometry/RoundedRectangle.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/geometry/Circle.h"
#include "brelo/geometry/CompatibilityFlags.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/PolylineCut.h"
#include "brelo/geometry/ThreePointsPolyline.h"

namespace brelo {

namespace {

constexpr const char* kRoundedRadiusFormat = "%.3f";
constexpr float kRoundedGridCell = 40.0f;
constexpr float kRoundedCutMargin = 0.1f;
// An edge shorter than this has vanished; its neighbour gives the tangent.
constexpr float kVanishedEdge = 0.001f;
constexpr float kHandleTwoThirds = 0.6666667f;

int wrapCorner(int k) { return ((k % 4) + 4) % 4; }

}  // namespace

RoundedRectangle::RoundedRectangle() { flags |= Loop; }

RoundedRectangle::RoundedRectangle(const Vector& positionValue, const Vector& sizeValue, float radiusValue)
    : position(positionValue), size(sizeValue), radius(radiusValue) {
    flags |= Loop;
}

RoundedRectangle::RoundedRectangle(const RoundedRectangle& other)
    : Curve(other),
      position(other.position),
      size(other.size),
      radius(other.radius),
      angle(other.angle),
      startCorner(other.startCorner),
      forward(other.forward) {
    if (other.getIsClosed()) {
        flags |= Loop;
    } else {
        flags &= ~Loop;
    }
    clearCache();
}

RoundedRectangle& RoundedRectangle::operator=(const RoundedRectangle& other) {
    if (this != &other) {
        Curve::operator=(other);
        position = other.position;
        size = other.size;
        radius = other.radius;
        angle = other.angle;
        startCorner = other.startCorner;
        setIsLoop(other.getIsClosed());
        forward = other.forward;
    }
    return *this;
}

std::unique_ptr<Curve> RoundedRectangle::clone() const { return std::make_unique<RoundedRectangle>(*this); }

void RoundedRectangle::appendDescription(String* out, bool verbose) const {
    Curve::appendDescription(out, verbose);
    out->append(U", Position=");
    out->append(position.toString());
    out->append(U", Size=");
    out->append(size.toString());
    out->append(U", Radius=");
    out->append(String::formatFloat(radius, kRoundedRadiusFormat));
}

String RoundedRectangle::getClassName() const { return U"RoundedRectangle"; }

Vector RoundedRectangle::toWorld(const Vector& local) const { return position + turnedByDegrees(local, angle); }

Vector RoundedRectangle::getArcCentre(int corner) const {
    const float w = size.x;
    const float h = size.y;
    const float r = radius;
    switch (wrapCorner(corner)) {
        case 0:
            return {w - r, h - r};
        case 1:
            return {r, h - r};
        case 2:
            return {r, r};
        default:
            return {w - r, r};
    }
}

Vector RoundedRectangle::getArcStart(int corner) const {
    const int k = wrapCorner(corner);
    return getArcCentre(k) + Vector::fromAngle(90.0f * static_cast<float>(k)) * radius;
}

Vector RoundedRectangle::getArcEnd(int corner) const {
    const int k = wrapCorner(corner);
    return getArcCentre(k) + Vector::fromAngle(90.0f * static_cast<float>(k + 1)) * radius;
}

int RoundedRectangle::getWalkCorner(int i) const {
    return wrapCorner(forward ? startCorner + 1 + i : startCorner + 3 - i);
}

Vector RoundedRectangle::getStartPoint() const {
    return toWorld(forward ? getArcEnd(startCorner) : getArcStart(startCorner));
}

Vector RoundedRectangle::getEndPoint() const { return getStartPoint(); }

void RoundedRectangle::setStartPoint(const Vector& point) {}

void RoundedRectangle::setEndPoint(const Vector& point) {}

void RoundedRectangle::evaluate(float t, Vector* out) const {
    int q = 3;
    if (t > 0.0f && t <= 0.25f) {
        q = 0;
    } else if (t > 0.25f && t <= 0.5f) {
        q = 1;
    } else if (t > 0.5f && t <= 0.75f) {
        q = 2;
    }
    const int m = forward ? startCorner + 1 + q : startCorner + 3 - q;
    const float theta = forward ? 360.0f * t + 90.0f * static_cast<float>(wrapCorner(startCorner + 1))
                                : 90.0f * static_cast<float>(startCorner) - 360.0f * t;
    const float a = degreesToRadians(theta);
    *out = toWorld(getArcCentre(m) + Vector(std::cos(a), std::sin(a)) * radius);
}

void RoundedRectangle::cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const {
    if (const auto* outline = dynamic_cast<const Polyline*>(&polygon)) {
        cutByPolygon(*outline, forceOpen, out);
    }
}

void RoundedRectangle::setForward(bool value) {
    forward = value;
    clearCache();
}

void RoundedRectangle::setPosition(const Vector& p) {
    position = p;
    clearCache();
}

void RoundedRectangle::setAngle(float degrees) {
    angle = degrees;
    clearCache();
}

void RoundedRectangle::setRadius(float r) {
    radius = std::abs(r);
    clearCache();
}

void RoundedRectangle::setSize(const Vector& s) {
    if (s.x >= 0.0f && s.y >= 0.0f) {
        size = s;
        clearCache();
    }
}

void RoundedRectangle::setStartCornerByDirection(const Vector& d) {
    if (d.x < 0.0f && d.y < 0.0f) {
        startCorner = 0;
    } else if (d.x > 0.0f && d.y < 0.0f) {
        startCorner = 1;
    } else if (d.x > 0.0f && d.y > 0.0f) {
        startCorner = 2;
    } else {
        startCorner = 3;
    }
    clearCache();
}

void RoundedRectangle::getPieces(std::vector<Circle>* arcs, std::vector<ThreePointsPolyline>* edges) const {
    for (int i = 0; i < 4; ++i) {
        const int k = getWalkCorner(i);
        Circle arc(toWorld(getArcCentre(k)), radius);
        const float low = reduceDegrees(90.0f * static_cast<float>(k) + angle);
        const float high = reduceDegrees(90.0f * static_cast<float>(k + 1) + angle);
        if (forward) {
            arc.setAngles(low, high);
        } else {
            arc.setAngles(high, low);
        }
        arc.setForward(forward);
        arcs->push_back(arc);
        if (forward) {
            edges->emplace_back(toWorld(getArcEnd(k - 1)), toWorld(getArcStart(k)));
        } else {
            edges->emplace_back(toWorld(getArcStart(k + 1)), toWorld(getArcEnd(k)));
        }
    }
}

void RoundedRectangle::getPointAtPieceParameter(float t, Vector* out) const {
    std::vector<Circle> arcs;
    std::vector<ThreePointsPolyline> edges;
    getPieces(&arcs, &edges);
    const float scaled = static_cast<float>(kPieceCount) * t;
    const int a = std::clamp(static_cast<int>(std::isfinite(scaled) ? scaled : 0.0f), 0, kPieceCount - 1);
    const float u = scaled - static_cast<float>(a);
    if (a % 2 == 1) {
        arcs[static_cast<size_t>((a - 1) / 2)].evaluate(u, out);
    } else {
        const ThreePointsPolyline& edge = edges[static_cast<size_t>(a / 2)];
        *out = edge.getStartPoint() + (edge.getEndPoint() - edge.getStartPoint()) * u;
    }
}

void RoundedRectangle::getOutlinePoints(int count, std::vector<Vector>* out) const {
    std::vector<Circle> circles;
    for (int i = 0; i < 4; ++i) {
        const int k = getWalkCorner(i);
        Circle circle(toWorld(getArcCentre(k)), radius);
        circle.setStartPoint(toWorld(forward ? getArcStart(k) : getArcEnd(k)));
        circle.setEndPoint(toWorld(forward ? getArcEnd(k) : getArcStart(k)));
        circle.setIsLoop(false);
        circle.setForward(forward);
        circles.push_back(circle);
    }
    const size_t first = out->size();
    out->push_back(getStartPoint());
    if (count <= 0) {
        return;
    }
    const int a = count / 4;
    const float step = 1.0f / (static_cast<float>(count) * 0.25f - 1.0f);
    int c = 0;
    int j = 0;
    int g = 1;
    for (int i = 1; i <= count; ++i) {
        if (i == count || c >= 4) {
            out->push_back((*out)[first]);
            return;
        }
        Vector p;
        circles[static_cast<size_t>(c)].evaluate(static_cast<float>(j) * step, &p);
        out->push_back(p);
        ++j;
        if (i == a * g) {
            ++g;
            ++c;
            j = 0;
        }
    }
}

Rectangle RoundedRectangle::getBoundingBox() const {
    Rectangle box;
    for (int k = 0; k < 4; ++k) {
        box.unionWithPoint(toWorld(getArcStart(k)));
        box.unionWithPoint(toWorld(getArcEnd(k)));
        const Vector centre = toWorld(getArcCentre(k));
        const float from = reduceDegrees(90.0f * static_cast<float>(k) + angle);
        for (int m = 0; m < 4; ++m) {
            const float axis = 90.0f * static_cast<float>(m);
            if (reduceDegrees(axis - from) <= 90.0f) {
                box.unionWithPoint(centre + Vector::fromAngle(axis) * radius);
            }
        }
    }
    return box;
}

bool RoundedRectangle::isParameterInside(float pieceParameter, const GridMap& grid) const {
    Vector p;
    getPointAtPieceParameter(pieceParameter, &p);
    return grid.isOnEdge(p) || grid.contains(p);
}

int RoundedRectangle::findFirstCrossing(const GridMap& grid, const std::vector<CurveIntersectingPoint>& records,
                                        bool byLength, float length, bool* insideBefore,
                                        CurveParameter* startParameter) const {
    return findFirstTestableCrossing(
        records, byLength, length, [this, &grid](float t) { return isParameterInside(t, grid); },
        CurveParameter(0, 0.0f, 0.0f), insideBefore, startParameter);
}

void RoundedRectangle::cutByPolygon(const Polyline& polygon, bool byLength, std::vector<CurveSubset>* out) const {
    if (out == nullptr) {
        return;
    }
    std::vector<Line> lines;
    polygon.getSegments(&lines);
    std::vector<Circle> arcs;
    std::vector<ThreePointsPolyline> edges;
    getPieces(&arcs, &edges);
    const bool legacy = (CompatibilityFlags::getInstance().load() & CompatibilityFlags::kLegacy) != 0;
    std::vector<CurveIntersectingPoint> records;
    std::vector<CurveIntersectingPoint> found;
    for (size_t d = 0; d < lines.size(); ++d) {
        const Line& e = lines[d];
        const ThreePointsPolyline corner =
            ThreePointsPolyline::ofSegment(lines, static_cast<int>(d), polygon.getIsClosed());
        const ThreePointsPolyline segment(e.getStartPoint(), e.getEndPoint());
        for (int i = 0; i < 4; ++i) {
            for (CurveIntersectingPoint record : intersectCorners(edges[static_cast<size_t>(i)], segment)) {
                record.parameter.segmentIndex = 2 * i;
                record.parameter.pathParameter = (static_cast<float>(2 * i) + record.parameter.segmentRatio) / 8.0f;
                records.push_back(record);
            }
            const Circle& arc = arcs[static_cast<size_t>(i)];
            found.clear();
            QuasiCircle::intersectCircleWithCorner(radius, arc.getCenter(), corner, &found);
            for (CurveIntersectingPoint record : found) {
                const Vector offset = record.point - arc.getCenter();
                const float phi = reduceDegrees(getAngleDegrees(offset.y, offset.x));
                if (!arc.containsAngle(phi)) {
                    continue;
                }
                float turn = reduceDegrees(forward ? phi - arc.getStartAngle() : arc.getStartAngle() - phi);
                if (legacy && turn == 360.0f) {
                    turn = 0.0f;
                }
                const float ratio = turn / 90.0f;
                record.parameter =
                    CurveParameter(2 * i + 1, ratio, (static_cast<float>(2 * i + 1) + ratio) / 8.0f);
                records.push_back(record);
            }
        }
    }
    std::sort(records.begin(), records.end(), [](const CurveIntersectingPoint& a, const CurveIntersectingPoint& b) {
        if (a.parameter.segmentIndex != b.parameter.segmentIndex) {
            return a.parameter.segmentIndex < b.parameter.segmentIndex;
        }
        return a.parameter.segmentRatio < b.parameter.segmentRatio;
    });
    const std::unordered_set<int> ignored = getIgnoredIntersections(records, 1, getIsClosed());
    Rectangle area = polygon.getBoundingBox().getUnion(getBoundingBox());
    area.expand(kRoundedCutMargin);
    const GridMap grid(gridCellsAlong(area.width, kRoundedGridCell), gridCellsAlong(area.height, kRoundedGridCell),
                       area, lines, 0.0f, false);
    const InsideTest inside = [&grid](const Vector& p) { return grid.contains(p) || grid.isOnEdge(p); };
    const float length = getLength(0);
    bool insideBefore = false;
    CurveParameter start;
    const int k = findFirstCrossing(grid, records, byLength, length, &insideBefore, &start);
    if (k < 0) {
        addWholeCurveIfInside(false, 1, records, length, inside, out);
    } else {
        collectSubsets(records, ignored, byLength, k, kPieceCount, insideBefore, start, out);
    }
}

bool RoundedRectangle::makeOutlineFromDrag(int count, float radiusRatio, const std::array<Vector, 2>& drag,
                                           bool reverse, float angleDegrees, bool useAngle, std::vector<Vector>* out) {
    if (radiusRatio < 0.00999f) {
        radiusRatio = kMinimumRadiusRatio;
    } else if (radiusRatio > 0.50001f) {
        radiusRatio = kMaximumRadiusRatio;
    }
    const Vector s = drag[0];
    const Vector e = drag[1];
    Vector d = e - s;
    RoundedRectangle shape;
    Vector p(std::min(s.x, e.x), std::min(s.y, e.y));
    if (useAngle && angleDegrees != 0.0f) {
        const Vector h = turnedByDegrees(d / 2.0f, -angleDegrees).getAbsolute();
        p = s + d / 2.0f + turnedByDegrees(-h, angleDegrees);
        d = turnedByDegrees(d, -angleDegrees);
        shape.setAngle(angleDegrees);
    }
    const float r = std::min(std::abs(d.x), std::abs(d.y)) * radiusRatio;
    shape.position = p;
    shape.setSize(d.getAbsolute());
    shape.setRadius(r);
    shape.setStartCornerByDirection(d);
    shape.forward = !reverse;
    shape.setIsLoop(true);
    shape.getOutlinePoints(count, out);
    return true;
}

void RoundedRectangle::getBezierHandles(const std::vector<Vector>& points, std::vector<Vector>* handles) {
    const int n = static_cast<int>(points.size());
    if (n < 4) {
        return;
    }
    std::vector<Vector> pointList = points;
    const BezierCubicConnected chain(std::move(pointList), BezierCubicConnected::ControlMethodRounder, true, false,
                                     {});
    std::vector<Vector> h;
    chain.updateExplicitControls(&h, {});
    const int m = static_cast<int>(h.size());
    if (n - 1 != m / 2) {
        handles->clear();
        return;
    }
    const auto at = [&points](int i) { return points[static_cast<size_t>(i)]; };
    const int q = (n - 1) / 4;
    const float w = (at(2 * q).y - at(q).y) * (at(q).x - at(0).x) - (at(q).y - at(0).y) * (at(2 * q).x - at(q).x) >= 0.0f
                        ? 90.0f
                        : -90.0f;
    Vector v = at(1) - at(0);
    float l = (h[2] - at(1)).getLength();
    if ((at(1) - at(0)).getLength() < kVanishedEdge && q > 0) {
        v = turnedByDegrees(at(q + 1) - at(q), -w);
        l = (h[static_cast<size_t>(2 * q - 1)] - at(q)).getLength();
    }
    v.normalize();
    v *= l;
    for (int e = 0; e < 4; ++e) {
        const int s = e * q;
        const Vector ve = turnedByDegrees(v, w * static_cast<float>(e));
        h[static_cast<size_t>(2 * s)] = at(s) + (at(s + 1) - at(s)) / 3.0f;
        h[static_cast<size_t>(2 * s + 1)] = at(s) + (at(s + 1) - at(s)) * kHandleTwoThirds;
        h[static_cast<size_t>(s == 0 ? m - 1 : 2 * s - 1)] = at(s) - ve;
        h[static_cast<size_t>(2 * s + 2)] = at(s + 1) + ve;
    }
    *handles = std::move(h);
}

}  // namespace brelo
