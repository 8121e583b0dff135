#include "brelo/geometry/BezierCubicConnected.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/PolylineCut.h"
#include "brelo/geometry/ThreePointsPolyline.h"

namespace brelo {

namespace {

// Below this sine the corner counts as a straight pass.
constexpr float kStraightSine = 0.01f;
// pi / 8: the handle angle of a right-angle corner, used for every sharper one.
constexpr float kRightAngleQuarter = 0.3926991f;
constexpr float kMinimumCosine = 0.01f;
// End handles turn by at most this many degrees away from the next point.
constexpr float kEndHandleTurn = 45.0f;

}  // namespace

BezierCubicConnected::BezierCubicConnected(std::vector<Vector>&& pointList, int32_t method, bool loop, bool velocity,
                                           std::vector<Vector>&& controlList)
    : CurveConnected(std::move(pointList)), methodType(method), controls(std::move(controlList)) {
    setIsLoop(loop);
    hasVelocity = velocity;
    autoControls = controls.empty();
}

std::unique_ptr<Curve> BezierCubicConnected::clone() const { return std::make_unique<BezierCubicConnected>(*this); }

String BezierCubicConnected::getClassName() const { return U"BezierCubicConnected"; }

void BezierCubicConnected::appendMethodType(String* out) const {
    switch (methodType) {
        case ControlMethodCatmullRom:
            out->append(U"ControlMethodCatmullRom");
            break;
        case ControlMethodMethodMild:
            out->append(U"ControlMethodMethodMild");
            break;
        case ControlMethodMethodHard:
            out->append(U"ControlMethodMethodHard");
            break;
        case ControlMethodRounder:
            out->append(U"ControlMethodRounder");
            break;
        default:
            out->append(U"Unknown");
            break;
    }
}

bool BezierCubicConnected::getIsPassedPointsMethod() const { return true; }

int BezierCubicConnected::getSegmentCount() const { return std::max(getPointCount() - 1, 0); }

void BezierCubicConnected::getMethodControls(int i, Vector* start, Vector* end, Vector* control1,
                                             Vector* control2) const {
    if (methodType == ControlMethodCatmullRom) {
        getCatmullRomControls(i, start, end, control1, control2);
    } else if (methodType == ControlMethodRounder) {
        getRoundedControls(i, start, end, control1, control2);
    } else {
        *start = points[static_cast<size_t>(i)];
        *end = points[static_cast<size_t>(i) + 1];
        // The graph methods' handles, segment by segment: ends get zero-length handles.
        if (methodType == ControlMethodMethodMild || methodType == ControlMethodMethodHard) {
            Vector unused;
            *control1 = *start;
            *control2 = *end;
            if (i > 0) {
                getGraphHandles(i, &unused, control1);
            }
            if (i + 1 < getPointCount() - 1) {
                getGraphHandles(i + 1, control2, &unused);
            }
        }
    }
}

void BezierCubicConnected::getSegmentControls(int i, Vector* start, Vector* end, Vector* control1,
                                              Vector* control2) const {
    if (i < 0 || i >= getSegmentCount()) {
        return;
    }
    if (controls.size() >= static_cast<size_t>(2 * i + 2)) {
        *start = points[static_cast<size_t>(i)];
        *end = points[static_cast<size_t>(i) + 1];
        *control1 = controls[static_cast<size_t>(2 * i)];
        *control2 = controls[static_cast<size_t>(2 * i + 1)];
        return;
    }
    getMethodControls(i, start, end, control1, control2);
}

std::unique_ptr<BezierCubic> BezierCubicConnected::getSegmentCubic(int i) const {
    if (i < 0 || i >= getSegmentCount()) {
        return nullptr;
    }
    Vector start;
    Vector end;
    Vector control1;
    Vector control2;
    getSegmentControls(i, &start, &end, &control1, &control2);
    return std::make_unique<BezierCubic>(start, end, control1, control2);
}

std::unique_ptr<Curve> BezierCubicConnected::getSegmentCurve(int index) const {
    if (index < 0 || index >= getSegmentCount()) {
        return nullptr;
    }
    Vector start = points[static_cast<size_t>(index)];
    Vector end = points[static_cast<size_t>(index) + 1];
    Vector control1;
    Vector control2;
    // An explicit list that lost entries falls back to the method instead of reading past it.
    if (!autoControls && controls.size() >= static_cast<size_t>(2 * index + 2)) {
        control1 = controls[static_cast<size_t>(2 * index)];
        control2 = controls[static_cast<size_t>(2 * index + 1)];
    } else {
        getMethodControls(index, &start, &end, &control1, &control2);
    }
    return std::make_unique<BezierCubic>(start, end, control1, control2);
}

void BezierCubicConnected::getCatmullRomControls(int i, Vector* start, Vector* end, Vector* control1,
                                                 Vector* control2) const {
    const int n = getPointCount();
    const int count = getSegmentCount();
    if (i < 0 || i >= count) {
        return;
    }
    const auto at = [this](int k) { return points[static_cast<size_t>(k)]; };
    const bool closed = getIsClosed();
    *start = at(i);
    *end = at(i + 1);
    if (i > 0) {
        *control1 = at(i) + (at(i + 1) - at(i - 1)) / 6.0f;
    } else if (closed) {
        *control1 = at(0) + (at(1) - at(std::max(n - 2, 0))) / 6.0f;
    } else {
        *control1 = hasVelocity ? at(0) + (at(1) - at(0)) / 3.0f : at(0);
    }
    if (i < count - 1) {
        *control2 = at(i + 1) - (at(i + 2) - at(i)) / 6.0f;
    } else if (closed) {
        *control2 = at(i + 1) + (at(i) - at(1)) / 6.0f;
    } else {
        *control2 = hasVelocity ? at(i + 1) + (at(i) - at(i + 1)) / 3.0f : at(i + 1);
    }
}

void BezierCubicConnected::getRoundedControls(int i, Vector* start, Vector* end, Vector* control1,
                                              Vector* control2) const {
    const int n = getPointCount();
    const int count = getSegmentCount();
    if (i < 0 || i >= count) {
        return;
    }
    const auto at = [this](int k) { return points[static_cast<size_t>(k)]; };
    const bool closed = getIsClosed();
    *start = at(i);
    *end = at(i + 1);
    Vector prev = i > 0 ? at(i - 1) : (closed ? at(std::max(n - 2, 0)) : at(n - 1));
    Vector next = i < count - 1 ? at(i + 2) : (closed ? at(1) : at(0));
    Vector unused;
    if (i == 0 && !closed) {
        getRoundedEndHandle(at(i), at(i + 1), next, control1);
    } else {
        getRoundedHandles(prev, at(i), at(i + 1), &unused, control1);
    }
    if (i == count - 1 && !closed) {
        getRoundedEndHandle(at(i + 1), at(i), prev, control2);
    } else {
        getRoundedHandles(at(i), at(i + 1), next, control2, &unused);
    }
}

void BezierCubicConnected::evaluateExtrapolated(float t, Vector* out) const {
    const int n = getPointCount();
    if ((t >= 0.0f && t <= 1.0f) || n < 2) {
        evaluate(t, out);
        return;
    }
    if (t < 0.0f) {
        if (const std::unique_ptr<Curve> first = getSegmentCurve(0)) {
            first->evaluate(t, out);
        }
    } else if (const std::unique_ptr<Curve> last = getSegmentCurve(n - 2)) {
        last->evaluate(static_cast<float>(n - 1) * t - static_cast<float>(n - 2), out);
    }
}

void BezierCubicConnected::evaluateExtended(float t, Vector* out) const {
    const int n = getPointCount();
    if ((t >= 0.0f && t <= 1.0f) || n < 2) {
        evaluate(t, out);
        return;
    }
    if (t < 0.0f) {
        getSegmentCubic(0)->evaluateExtended(static_cast<float>(n - 1) * t, out);
    } else {
        getSegmentCubic(n - 2)->evaluateExtended(static_cast<float>(n - 1) * t - static_cast<float>(n - 2), out);
    }
}

void BezierCubicConnected::setExplicitControls(BezierCubicConnected* chain, std::vector<Vector>&& controlList) {
    if (controlList.empty()) {
        return;
    }
    chain->autoControls = false;
    chain->controls = std::move(controlList);
    chain->clearCache();
}

void BezierCubicConnected::updateExplicitControls(std::vector<Vector>* controlList,
                                                  const std::vector<int>& changedPoints) const {
    const int count = getSegmentCount();
    const bool byMethod = methodType == ControlMethodCatmullRom || methodType == ControlMethodRounder;
    const auto controlsOf = [&](int i, Vector* c1, Vector* c2) {
        Vector start;
        Vector end;
        if (byMethod) {
            getMethodControls(i, &start, &end, c1, c2);
        }
    };
    if (changedPoints.empty()) {
        controlList->clear();
        controlList->reserve(static_cast<size_t>(2 * count));
        for (int i = 0; i < count; ++i) {
            Vector c1;
            Vector c2;
            controlsOf(i, &c1, &c2);
            controlList->push_back(c1);
            controlList->push_back(c2);
        }
        return;
    }
    const bool closed = getIsClosed();
    for (int a : changedPoints) {
        Vector c1;
        Vector c2;
        if (a >= 1) {
            controlsOf(a - 1, &c1, &c2);
            controlList->at(static_cast<size_t>(2 * a - 1)) = c2;
        } else if (a == 0 && closed) {
            controlsOf(count - 1, &c1, &c2);
            controlList->at(static_cast<size_t>(2 * count - 1)) = c2;
        }
        if (a < count) {
            controlsOf(a, &c1, &c2);
            controlList->at(static_cast<size_t>(2 * a)) = c1;
        } else if (a == count && closed) {
            controlsOf(0, &c1, &c2);
            controlList->at(0) = c1;
        }
    }
}

float BezierCubicConnected::getAngleDegrees(const Vector& a, const Vector& b, const Vector& c) {
    const float x = (b - a).getLength();
    const float y = (c - b).getLength();
    const float z = (a - c).getLength();
    const float k = std::clamp((x * x + y * y - z * z) / (2.0f * x * y), -1.0f, 1.0f);
    // Coincident points leave no angle; a straight pass is the neutral answer.
    if (std::isnan(k)) {
        return 180.0f;
    }
    return radiansToDegrees(std::acos(k));
}

float BezierCubicConnected::getRoundedHandleLength(const Vector& a, const Vector& b, const Vector& c) {
    const float e = getAngleDegrees(a, b, c);
    const float f = (c - a).getLength();
    if (e >= 90.0f) {
        const float s = std::sin(degreesToRadians(e));
        if (s <= kStraightSine) {
            return f / 3.0f;
        }
        return f * 4.0f * std::tan(degreesToRadians((180.0f - e) * 0.25f)) / 3.0f / s;
    }
    return std::tan(kRightAngleQuarter) * f * 4.0f / 3.0f;
}

void BezierCubicConnected::getRoundedHandles(const Vector& a, const Vector& b, const Vector& c, Vector* before,
                                             Vector* after) {
    const float h = (a - c).getLength();
    if (h == 0.0f) {
        *before = b;
        *after = b;
        return;
    }
    const float m = (a - b).getLength();
    const float t = (c - b).getLength();
    if (m == 0.0f || t == 0.0f) {
        *before = b + (a - b) / 3.0f;
        *after = b + (c - b) / 3.0f;
        return;
    }
    const float u = getRoundedHandleLength(a, b, c);
    const float alpha = getAngleDegrees(c, a, b);
    const float gamma = getAngleDegrees(b, c, a);
    const float delta = alpha - gamma;
    const float phi = delta * 0.5f;
    const Vector v = (a - c) * (u / h * std::max(std::cos(degreesToRadians(phi)), kMinimumCosine));
    const Vector plus = turnedByDegrees(v, phi);
    const Vector minus = turnedByDegrees(v, -phi);
    const Vector w = c - b;
    const bool usePlus = (delta > 0.0f && w.dot(minus) < w.dot(plus)) || (delta < 0.0f && w.dot(plus) < w.dot(minus));
    const Vector r = usePlus ? plus : minus;
    *before = b + r * (m / (m + t));
    *after = b - r * (t / (m + t));
}

void BezierCubicConnected::getRoundedEndHandle(const Vector& e, const Vector& n, const Vector& q, Vector* out) {
    if (e == n || e == q || n == q) {
        *out = e + (n - e) / 3.0f;
        return;
    }
    float theta = getAngleDegrees(q, e, n);
    const float u = getRoundedHandleLength(e, n, q);
    const float d = (e - n).getLength();
    const float w = d / ((q - n).getLength() + d);
    const Vector v = (n - e) * (w * u / d);
    if (theta > kEndHandleTurn) {
        theta = kEndHandleTurn * std::sin(degreesToRadians((2.0f * theta / 3.0f) + 60.0f));
    }
    const Vector plus = turnedByDegrees(v, theta);
    const Vector minus = turnedByDegrees(v, -theta);
    const Vector g = e - q;
    *out = e + (g.dot(minus) < g.dot(plus) ? plus : minus);
}

void BezierCubicConnected::computeRoundedControls(const Vector& p, const Vector& q, const Vector& r, const Vector& s,
                                                  bool qIsEnd, bool rIsEnd, Vector* control1, Vector* control2) {
    Vector unused;
    if (qIsEnd) {
        getRoundedEndHandle(q, r, s, control1);
    } else {
        getRoundedHandles(p, q, r, &unused, control1);
    }
    if (rIsEnd) {
        getRoundedEndHandle(r, q, p, control2);
    } else {
        getRoundedHandles(q, r, s, control2, &unused);
    }
}

void BezierCubicConnected::cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const {
    if (const auto* outline = dynamic_cast<const Polyline*>(&polygon)) {
        cutByPolygon(*outline, forceOpen, out);
    }
}

float BezierCubicConnected::getCrossingParameter(const CurveParameter& parameter) const {
    return (static_cast<float>(parameter.segmentIndex) + parameter.segmentRatio) /
           static_cast<float>(getPointCount() - 1);
}

bool BezierCubicConnected::getMidPoint(bool byLength, const std::vector<CurveIntersectingPoint>& crossings, int index,
                                       float length, Vector* out) const {
    const int m = static_cast<int>(crossings.size());
    const int count = getSegmentCount();
    if (index < 0 || index >= m || count <= 0) {
        return false;
    }
    const auto lengthOf = [this](int k, float u0, float u1) {
        const std::unique_ptr<Curve> segment = getSegmentCurve(k);
        return segment ? segment->getLengthBetween(u0, u1, kDefaultDivisions) : 0.0f;
    };
    // A point of a segment at ratio 0 is its stored start point.
    const auto pointOf = [this, out](int k, float ratio) {
        if (ratio == 0.0f) {
            *out = getPoint(k);
        } else if (const std::unique_ptr<Curve> segment = getSegmentCurve(k)) {
            segment->evaluate(ratio, out);
        }
        return true;
    };
    const CurveIntersectingPoint& c = crossings[static_cast<size_t>(index)];
    int d = std::clamp(c.parameter.segmentIndex, 0, count - 1);
    float e = c.parameter.segmentRatio;
    const float f = lengthOf(d, e, 1.0f);
    const bool isShort = f < kShortStretch;
    const bool closed = getIsClosed();
    if (m < 2) {
        if (isShort) {
            ++d;
            e = 0.0f;
            if (d == count) {
                if (!closed) {
                    return false;
                }
                d = 0;
            }
        }
        if (d < count - 1) {
            *out = getPoint(d + 1);
            return true;
        }
        return pointOf(d, (e + 1.0f) / 2.0f);
    }
    CurveParameter nextPlace(count - 1, 1.0f, 1.0f);
    const bool afterLast = index + 1 >= m;
    if (!afterLast) {
        nextPlace = crossings[static_cast<size_t>(index) + 1].parameter;
    } else if (closed) {
        nextPlace = crossings[0].parameter;
    }
    const int t = std::clamp(nextPlace.segmentIndex, 0, count - 1);
    const float eNext = nextPlace.segmentRatio;
    const float u = lengthOf(t, 0.0f, eNext);
    const int h = afterLast && closed ? ((d + t + count) / 2) % count : (d + t) / 2;
    if (d == t) {
        if ((nextPlace.pathParameter - c.parameter.pathParameter) * length < kShortStretch) {
            return false;
        }
        return pointOf(h, (e + eNext) / 2.0f);
    }
    if (t == d + 1) {
        if (u + f < kShortStretch) {
            return false;
        }
        if (u < kShortStretch) {
            return pointOf(d, (e + 1.0f) / 2.0f);
        }
        if (isShort) {
            return pointOf(t, eNext / 2.0f);
        }
        *out = getPoint(t);
        return true;
    }
    *out = getPoint(h);
    return true;
}

void BezierCubicConnected::splitIntoPieces(float maxDiameter, std::vector<CubicPiece>* pieces,
                                           std::vector<Polyline>* hulls) const {
    pieces->clear();
    hulls->clear();
    const float limit = maxDiameter * maxDiameter;
    struct Pending {
        CubicPiece piece;
        int halvings;
    };
    std::vector<Pending> stack;
    for (int i = 0; i < getSegmentCount(); ++i) {
        Vector start;
        Vector end;
        Vector control1;
        Vector control2;
        getSegmentControls(i, &start, &end, &control1, &control2);
        stack.push_back({{std::make_unique<BezierCubic>(start, end, control1, control2), CurveParameter(i, 0.0f, 0.0f),
                          CurveParameter(i, 1.0f, 1.0f)},
                         0});
        while (!stack.empty()) {
            Pending item = std::move(stack.back());
            stack.pop_back();
            const BezierCubic& curve = *item.piece.curve;
            Polyline hull = Polyline::getConvexHull(curve.getShapePoints());
            float diameter = 0.0f;
            const std::vector<Vector>& corners = hull.getPoints();
            for (size_t a = 0; a < corners.size(); ++a) {
                for (size_t b = a + 1; b < corners.size(); ++b) {
                    const Vector gap = corners[b] - corners[a];
                    diameter = std::max(diameter, gap.dot(gap));
                }
            }
            if (limit <= diameter && item.halvings < kMaxPieceHalvings) {
                auto first = std::make_unique<BezierCubic>();
                auto second = std::make_unique<BezierCubic>();
                curve.split(0.5f, first.get(), second.get());
                const float t0 = item.piece.from.segmentRatio;
                const float t1 = item.piece.to.segmentRatio;
                const float mid = (t1 - t0) * 0.5f + t0;
                stack.push_back({{std::move(second), CurveParameter(i, mid, mid), item.piece.to}, item.halvings + 1});
                stack.push_back({{std::move(first), item.piece.from, CurveParameter(i, mid, mid)}, item.halvings + 1});
                continue;
            }
            pieces->push_back(std::move(item.piece));
            hulls->push_back(std::move(hull));
        }
    }
}

void BezierCubicConnected::findCrossings(const std::vector<CubicPiece>& pieces, const std::vector<Line>& edges,
                                         float totalLength, bool closedChain, bool closedPolygon,
                                         const std::vector<Polyline>& hulls, const GridMap& map,
                                         std::vector<CurveIntersectingPoint>* crossings) const {
    float sum = 0.0f;
    std::vector<Line> hullEdges;
    std::vector<CurveIntersectingPoint> results;
    const int columns = map.getColumnCount();
    for (size_t k = 0; k < pieces.size(); ++k) {
        const BezierCubic& piece = *pieces[k].curve;
        Vector incoming;
        if (k > 0) {
            pieces[k - 1].curve->evaluateDerivative(1.0f, &incoming);
            incoming = -incoming;
        } else if (closedChain && !pieces.empty()) {
            pieces.back().curve->evaluateDerivative(1.0f, &incoming);
            incoming = -incoming;
        }
        const bool hasPrevious = k > 0 || closedChain;
        GridMap::CellSet cellSet;
        hullEdges.clear();
        hulls[k].getSegments(&hullEdges);
        for (const Line& edge : hullEdges) {
            map.addSegmentCells(edge, &cellSet);
        }
        std::vector<int> sorted(cellSet.begin(), cellSet.end());
        std::sort(sorted.begin(), sorted.end());
        // Fill each row between its outermost hull cells.
        for (size_t a = 0; a + 1 < sorted.size(); ++a) {
            const int from = sorted[a];
            const int to = sorted[a + 1];
            if (from / columns == to / columns) {
                for (int cell = from + 1; cell < to; ++cell) {
                    cellSet.insert(cell);
                }
            }
        }
        const GridMap::CellSet edgeSet = map.getEdgesInCells(cellSet);
        const std::set<int> candidates(edgeSet.begin(), edgeSet.end());
        const float t0 = pieces[k].from.segmentRatio;
        const float t1 = pieces[k].to.segmentRatio;
        for (int j : candidates) {
            if (j < 0 || j >= static_cast<int>(edges.size())) {
                continue;
            }
            const Line& e = edges[static_cast<size_t>(j)];
            const Line* previous = nullptr;
            if (j > 0) {
                previous = &edges[static_cast<size_t>(j) - 1];
            } else if (closedPolygon) {
                previous = &edges.back();
            }
            const Vector w = previous != nullptr ? previous->getStartPoint() - previous->getEndPoint() : Vector();
            const ThreePointsPolyline corner(previous == nullptr, e.getStartPoint() + w, e.getStartPoint(),
                                             e.getEndPoint());
            results.clear();
            piece.getIntersectionLine(corner, hasPrevious, incoming, &results);
            const Vector along = e.getEndPoint() - e.getStartPoint();
            for (const CurveIntersectingPoint& r : results) {
                if (e.getStartPoint() != e.getEndPoint()) {
                    const float s = along.dot(r.point - e.getStartPoint()) / along.dot(along);
                    // A hit at the very end of an edge belongs to the next edge.
                    if (!(s >= 0.0f && s < 1.0f)) {
                        continue;
                    }
                }
                const float ratio = r.parameter.segmentRatio;
                const float lambda = piece.getLengthBetween(0.0f, ratio, 0);
                const float t = (1.0f - ratio) * t0 + ratio * t1;
                CurveIntersectingPoint record;
                record.type = r.type;
                record.point = r.point;
                record.parameter = CurveParameter(pieces[k].from.segmentIndex, t, (lambda + sum) / totalLength);
                crossings->push_back(record);
            }
        }
        sum += piece.getLength(0);
    }
    std::sort(crossings->begin(), crossings->end(), [](const CurveIntersectingPoint& a, const CurveIntersectingPoint& b) {
        if (a.parameter.segmentIndex != b.parameter.segmentIndex) {
            return a.parameter.segmentIndex < b.parameter.segmentIndex;
        }
        return a.parameter.segmentRatio < b.parameter.segmentRatio;
    });
}

void BezierCubicConnected::cutByPolygon(const Polyline& polygon, bool forceOpen, std::vector<CurveSubset>* out) const {
    if (points.empty() || out == nullptr) {
        return;
    }
    std::vector<CubicPiece> pieces;
    std::vector<Polyline> hulls;
    splitIntoPieces(kPieceDiameter, &pieces, &hulls);
    Rectangle bounds = polygon.getBoundingBox();
    if (bounds.width < 0.0f) {
        bounds.x += bounds.width;
        bounds.width = -bounds.width;
    }
    if (bounds.height < 0.0f) {
        bounds.y += bounds.height;
        bounds.height = -bounds.height;
    }
    for (const Polyline& hull : hulls) {
        bounds.unionWith(hull.getBoundingBox());
    }
    bounds.expand(kCutBoundsMargin);
    std::vector<Line> edges;
    polygon.getSegments(&edges);
    const GridMap map(gridCellsAlong(bounds.width, kCutGridCell),
                      gridCellsAlong(bounds.height, kCutGridCell), bounds, edges, 0.0f, false);
    float totalLength = 0.0f;
    for (const CubicPiece& piece : pieces) {
        totalLength += piece.curve->getLength(0);
    }
    std::vector<CurveIntersectingPoint> crossings;
    findCrossings(pieces, edges, totalLength, getIsClosed(), true, hulls, map, &crossings);
    pieces.clear();
    const int segmentCount = getSegmentCount();
    const std::unordered_set<int> skip =
        getIgnoredIntersections(crossings, segmentCount, getIsClosed() && !forceOpen);
    const InsideTest inside = [&map](const Vector& p) { return map.contains(p) || map.isOnEdge(p); };
    const int lastSegment = segmentCount >= 2 ? segmentCount - 1 : 0;
    bool startInside = false;
    CurveParameter from;
    const int start = findNextCrossing(false, crossings, skip, forceOpen, totalLength, inside, &startInside, &from);
    if (start < 0) {
        addWholeCurveIfInside(false, lastSegment, crossings, totalLength, inside, out);
    } else {
        collectSubsets(crossings, skip, forceOpen, start, lastSegment, startInside, from, out);
    }
}

void BezierCubicConnected::insertSplitting(int a, float t, const Vector& point) {
    const size_t index = static_cast<size_t>(a);
    const Vector s = points.at(index);
    const Vector e = points.at(index + 1);
    const Vector c1 = controls.at(2 * index);
    const Vector c2 = controls.at(2 * index + 1);
    const float u = 1.0f - t;
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(index) + 1, point);
    const Vector first = s * u + c1 * t;
    const Vector second = s * (u * u) + c1 * (2.0f * t * u) + c2 * (t * t);
    const Vector third = c1 * (u * u) + c2 * (2.0f * t * u) + e * (t * t);
    const Vector fourth = c2 * u + e * t;
    controls[2 * index] = first;
    controls[2 * index + 1] = second;
    controls.insert(controls.begin() + static_cast<std::ptrdiff_t>(2 * index) + 2, {third, fourth});
    clearCache();
}

void BezierCubicConnected::insertPassingPoint(int a, const Vector& p) {
    if (a < 0 || a >= getPointCount()) {
        return;
    }
    if (controls.empty()) {
        points.insert(points.begin() + a + 1, p);
        clearCache();
        return;
    }
    if (a + 1 >= getPointCount() || controls.size() < static_cast<size_t>(2 * a + 2)) {
        return;
    }
    const BezierCubic segment(points[static_cast<size_t>(a)], points[static_cast<size_t>(a) + 1],
                              controls[static_cast<size_t>(2 * a)], controls[static_cast<size_t>(2 * a + 1)]);
    float best = kInsertSearchDistance;
    float bestT = 0.0f;
    for (int k = 0; k < kInsertSamples; ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(kInsertSamples);
        Vector q;
        segment.evaluate(t, &q);
        const float distance = (q - p).getLength();
        if (distance < best) {
            best = distance;
            bestT = t;
        }
    }
    insertSplitting(a, bestT, p);
}

void BezierCubicConnected::insertPointAt(int a, float t) {
    if (a < 0 || a + 1 >= getPointCount() || controls.size() < static_cast<size_t>(2 * a + 2)) {
        return;
    }
    const float u = 1.0f - t;
    const Vector s = points[static_cast<size_t>(a)];
    const Vector e = points[static_cast<size_t>(a) + 1];
    const Vector c1 = controls[static_cast<size_t>(2 * a)];
    const Vector c2 = controls[static_cast<size_t>(2 * a + 1)];
    const Vector point = s * (u * u * u) + c1 * (3.0f * t * u * u) + c2 * (3.0f * t * t * u) + e * (t * t * t);
    insertSplitting(a, t, point);
}

void BezierCubicConnected::getGraphHandles(int i, Vector* before, Vector* after) const {
    const Vector a = points[static_cast<size_t>(i) - 1];
    const Vector q = points[static_cast<size_t>(i)];
    const Vector c = points[static_cast<size_t>(i) + 1];
    const auto perUnitX = [](Vector v) { return v.x != 0.0f ? v / v.x : v; };
    Vector d;
    if (methodType == ControlMethodMethodMild) {
        d = perUnitX(c - a);
    } else {
        const Vector left = perUnitX(q - a);
        const Vector right = perUnitX(c - q);
        d = perUnitX((q + right) - (q - left));
    }
    *before = Vector(q.x - (q.x - a.x) * d.x / 2.0f, q.y - (q.x - a.x) * d.y / 2.0f);
    *after = Vector(q.x + (c.x - q.x) * d.x / 2.0f, q.y + (c.x - q.x) * d.y / 2.0f);
}

void BezierCubicConnected::buildGraphControls(std::vector<Vector>* out) const {
    const int n = getPointCount();
    if (n == 0) {
        return;
    }
    out->push_back(points.front());
    out->push_back(points.front());
    for (int i = 1; i + 1 < n; ++i) {
        if (methodType != ControlMethodMethodMild && methodType != ControlMethodMethodHard) {
            return;
        }
        Vector before;
        Vector after;
        getGraphHandles(i, &before, &after);
        out->insert(out->end(), {before, points[static_cast<size_t>(i)], points[static_cast<size_t>(i)], after});
    }
    out->push_back(points.back());
    out->push_back(points.back());
}

void BezierCubicConnected::sampleGraph(int divisions, float yMin, float yMax, CurveConnected* out) const {
    if (out == nullptr || (methodType != ControlMethodMethodMild && methodType != ControlMethodMethodHard)) {
        return;
    }
    std::vector<Vector> controlList;
    buildGraphControls(&controlList);
    const size_t groups = controlList.size() / 4;
    const int steps = normalizeDivisions(divisions);
    std::vector<Vector> samples;
    for (size_t k = 0; k < groups; ++k) {
        const BezierCubic segment(controlList[4 * k], controlList[4 * k + 3], controlList[4 * k + 1],
                                  controlList[4 * k + 2]);
        const int last = k + 1 == groups ? steps : steps - 1;
        for (int j = 0; j <= last; ++j) {
            Vector p;
            segment.evaluate(static_cast<float>(j) / static_cast<float>(steps), &p);
            samples.push_back(p);
        }
    }
    Polyline(std::move(samples)).clipToBand(yMin, yMax, out);
}

void BezierCubicConnected::appendMirroredEnds(bool extend, const std::vector<Vector>& reference,
                                              std::vector<Vector>* list) {
    if (list->size() < 2) {
        return;
    }
    if (!extend) {
        list->resize(list->size() - 2);
        return;
    }
    if (reference.empty()) {
        return;
    }
    const Vector last = reference.back() * 2.0f - list->back();
    const Vector first = reference.front() * 2.0f - list->front();
    list->push_back(last);
    list->push_back(first);
}

}  // namespace brelo
