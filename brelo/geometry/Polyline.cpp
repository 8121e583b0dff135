#include "brelo/geometry/Polyline.h"

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/PolygonOffsetter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/HalfLine.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/PolygonOffsetter.h"
#include "brelo/geometry/PolygonProximity.h"
#include "brelo/geometry/PolygonSplitter.h"
#include "brelo/geometry/PolygonTriangulator.h"
#include "brelo/geometry/PolylineCut.h"
#include "brelo/geometry/ThreePointsPolyline.h"

namespace brelo {

namespace {

// Where a polyline that meets the polygon nowhere is tested: its middle by length.
constexpr float kWholeCurveProbe = 0.5f;
constexpr const char* kLengthFormat = "%.3f";
// Samples of the lookup table of a graph, and its byte range.
constexpr int kTableSamples = 256;
constexpr float kTableScale = 255.0f;

// Shoelace sum of a closed point sequence: negative for a positive area when y points up.
float getShoelaceSum(const Vector* pointList, int count) {
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        const Vector& p = pointList[i];
        const Vector& q = pointList[(i + 1) % count];
        sum += (q.y + p.y) * (q.x - p.x);
    }
    return sum;
}

// Heron's formula; rounding can push the product of a flat triangle below zero.
float getTriangleArea(const Vector& a, const Vector& b, const Vector& c) {
    const float ab = (b - a).getLength();
    const float bc = (c - b).getLength();
    const float ca = (a - c).getLength();
    const float s = (ab + bc + ca) / 2.0f;
    const float product = s * (s - ab) * (s - bc) * (s - ca);
    return product > 0.0f ? std::sqrt(product) : 0.0f;
}

// Graph coordinates are clamped to [0, 1]; NaN counts as 0 so that it cannot reach an
// integer conversion.
float clampUnit(float value) {
    if (!(value > 0.0f)) {
        return 0.0f;
    }
    return std::min(value, 1.0f);
}

// The table holds inverted values; halves round away from zero.
uint8_t toInvertedByte(float value) {
    return static_cast<uint8_t>(255 - static_cast<int>(std::round(value * kTableScale)));
}

bool boxesTouch(Rectangle a, Rectangle b, float margin) {
    a.expand(margin);
    b.expand(margin);
    return rectanglesTouch(a, b);
}

}  // namespace

Polyline::Polyline() = default;

Polyline::Polyline(std::vector<Vector>&& pointList) : CurveConnected(std::move(pointList)) {}

Polyline::Polyline(const Rectangle& rect, const Vector& centre, float angleDegrees, bool filled) {
    flags = filled ? (Loop | Fill) : Loop;
    if (rect.state == Rectangle::kStateEmpty) {
        return;
    }
    const float minX = std::min(rect.x, rect.x + rect.width);
    const float maxX = std::max(rect.x, rect.x + rect.width);
    const float minY = std::min(rect.y, rect.y + rect.height);
    const float maxY = std::max(rect.y, rect.y + rect.height);
    const float a = degreesToRadians(angleDegrees);
    const float c = std::cos(a);
    const float s = std::sin(a);
    const Vector corners[] = {{minX, minY}, {maxX, minY}, {maxX, maxY}, {minX, maxY}};
    for (const Vector& corner : corners) {
        const float dx = corner.x - centre.x;
        const float dy = corner.y - centre.y;
        points.push_back({centre.x + c * dx - s * dy, centre.y + s * dx + c * dy});
    }
}

Polyline Polyline::getConvexHull(const std::vector<Vector>& pointList) {
    const int n = static_cast<int>(pointList.size());
    if (n < 2) {
        return Polyline(std::vector<Vector>(pointList));
    }
    int pivot = 0;
    for (int i = 1; i < n; ++i) {
        const Vector& p = pointList[static_cast<size_t>(i)];
        const Vector& best = pointList[static_cast<size_t>(pivot)];
        if (p.y < best.y || (p.y == best.y && p.x < best.x)) {
            pivot = i;
        }
    }
    const Vector origin = pointList[static_cast<size_t>(pivot)];
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // By angle about the pivot, counter-clockwise when y points up, nearer first on a common
    // ray. Rounding can make the order inconsistent for nearly collinear points; a merge sort
    // stays within bounds whatever the comparisons answer.
    std::stable_sort(order.begin(), order.end(), [&](int i, int j) {
        if (i == j || j == pivot) {
            return false;
        }
        const Vector& pi = pointList[static_cast<size_t>(i)];
        const Vector& pj = pointList[static_cast<size_t>(j)];
        if (pi == pj) {
            return false;
        }
        const Vector a = pi - origin;
        const Vector b = pj - origin;
        const float cross = a.x * b.y - a.y * b.x;
        return cross > 0.0f || (cross == 0.0f && a.dot(a) < b.dot(b));
    });
    order.push_back(pivot);
    const auto keepsTurn = [&](int o, int a, int b) {
        const Vector& po = pointList[static_cast<size_t>(o)];
        const Vector& pa = pointList[static_cast<size_t>(a)];
        const Vector& pb = pointList[static_cast<size_t>(b)];
        const float cross = crossProductRounded(pa - po, pb - po);
        if (cross != 0.0f) {
            return cross > 0.0f;
        }
        const Vector da = (pa - po).getAbsolute();
        const Vector db = (pb - po).getAbsolute();
        return da.x + da.y >= db.x + db.y;
    };
    std::vector<int> stack;
    stack.reserve(order.size());
    for (int r : order) {
        while (stack.size() > 1) {
            const int top = stack.back();
            stack.pop_back();
            if (keepsTurn(stack.back(), top, r)) {
                stack.push_back(top);
                break;
            }
        }
        stack.push_back(r);
    }
    std::vector<Vector> hull;
    hull.reserve(stack.size());
    for (size_t i = stack.size() - 1; i > 0; --i) {
        hull.push_back(pointList[static_cast<size_t>(stack[i])]);
    }
    Polyline result(std::move(hull));
    result.flags = Loop;
    return result;
}

std::unique_ptr<Curve> Polyline::clone() const { return std::make_unique<Polyline>(*this); }

void Polyline::appendDescription(String* out, bool verbose) const {
    CurveConnected::appendDescription(out, verbose);
    out->append(U", length=");
    out->append(String::formatFloat(length, kLengthFormat));
}

String Polyline::getClassName() const { return U"Polyline"; }

float Polyline::getLength(int divisions) const {
    if ((dirty & kDirtyLength) != 0) {
        updateCache(divisions);
    }
    return length;
}

int Polyline::getLengthTableSize() const {
    const int n = getPointCount();
    return (getIsClosed() && n > 1) ? n + 1 : n;
}

void Polyline::updateCache(int divisions) const {
    const int entries = getLengthTableSize();
    if ((dirty & (kDirtyLength | kDirtyParameters)) == 0 &&
        pathParameters.size() == static_cast<size_t>(entries)) {
        return;
    }
    dirty &= ~(kDirtyLength | kDirtyParameters);
    pathParameters.clear();
    if (points.empty()) {
        length = 0.0f;
        return;
    }
    const size_t n = points.size();
    pathParameters.reserve(static_cast<size_t>(entries));
    pathParameters.push_back(0.0f);
    float sum = 0.0f;
    for (size_t k = 1; k < static_cast<size_t>(entries); ++k) {
        sum += (points[k % n] - points[k - 1]).getLength();
        pathParameters.push_back(sum);
    }
    length = pathParameters.back();
    if (length > 0.0f) {
        for (float& entry : pathParameters) {
            entry /= length;
        }
    }
}

void Polyline::evaluatePathPoint(int index, float t, int* segmentHint, std::vector<Vector>* out) const {
    if (out == nullptr || index < 0 || static_cast<size_t>(index) >= out->size()) {
        return;
    }
    Vector& result = (*out)[static_cast<size_t>(index)];
    const float total = getLength(0);
    const int n = getPointCount();
    if (total == 0.0f || n < 2) {
        result = getStartPoint();
        return;
    }
    const bool closed = getIsClosed();
    if (!closed) {
        if (t <= 0.0f) {
            result = points.front();
            return;
        }
        if (t >= 1.0f) {
            result = points.back();
            return;
        }
    }
    const int lastEntry = static_cast<int>(pathParameters.size()) - 1;
    int ownHint = 0;
    if (segmentHint == nullptr) {
        segmentHint = &ownHint;
    }
    int i = *segmentHint;
    if (i < 0 || i >= lastEntry) {
        i = 0;
        *segmentHint = 0;
    }
    if (t == pathParameters[static_cast<size_t>(i)]) {
        result = points[static_cast<size_t>(i)];
        return;
    }
    while (t >= pathParameters[static_cast<size_t>(i) + 1]) {
        ++i;
        *segmentHint = i;
        if (i == lastEntry) {
            result = closed ? getStartPoint() : getEndPoint();
            return;
        }
    }
    const Vector& p = points[static_cast<size_t>(i)];
    const Vector& q = points[static_cast<size_t>((i + 1) % n)];
    const float from = pathParameters[static_cast<size_t>(i)];
    const float span = pathParameters[static_cast<size_t>(i) + 1] - from;
    result = {(q.x - p.x) * (t - from) / span + p.x, (q.y - p.y) * (t - from) / span + p.y};
}

void Polyline::evaluateMultipointPath(const std::vector<float>& lengthRatios, std::vector<Vector>* out) const {
    getLength(0);
    const size_t m = lengthRatios.size();
    std::vector<float> fractions(m);
    for (size_t k = 0; k < m; ++k) {
        float v = std::fmod(lengthRatios[k], 1.0f);
        if (!(v > 0.0f) && v != 0.0f) {
            v += 1.0f;
        }
        fractions[k] = v;
    }
    std::vector<int> order(m);
    std::iota(order.begin(), order.end(), 0);
    // NaN sorts last so that the order stays strict.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const float va = fractions[static_cast<size_t>(a)];
        const float vb = fractions[static_cast<size_t>(b)];
        if (std::isnan(va)) {
            return false;
        }
        return std::isnan(vb) || va < vb;
    });
    out->assign(m, Vector());
    int segmentHint = 0;
    for (int k : order) {
        evaluatePathPoint(k, fractions[static_cast<size_t>(k)], &segmentHint, out);
    }
}

float Polyline::getEdgeLength(int index) const {
    const size_t n = points.size();
    const size_t i = static_cast<size_t>(index);
    return (points[(i + 1) % n] - points[i]).getLength();
}

float Polyline::getPathLengthBetween(float r0, float r1, int divisions) const {
    const float lo = std::min(r0, r1);
    const float hi = std::max(r0, r1);
    const float c = std::floor(lo);
    const float d = std::floor(hi);
    const float f1 = lo - c;
    const float f2 = hi - d;
    const float total = getLength(divisions);
    const int segmentCount = getSegmentCount();
    float h = 0.0f;
    if (segmentCount > 0) {
        int s1 = 0;
        int s2 = 0;
        float ignored = 0.0f;
        findPathParameter(f1, &s1, &ignored, divisions);
        findPathParameter(f2, &s2, &ignored, divisions);
        // A fractional part rounded up to 1 would name the entry past the last segment.
        s1 = std::clamp(s1, 0, segmentCount - 1);
        s2 = std::clamp(s2, 0, segmentCount - 1);
        Vector q1;
        Vector q2;
        evaluateByLength(f1, &q1, divisions);
        evaluateByLength(f2, &q2, divisions);
        if (s1 == s2) {
            h = (q2 - q1).getLength();
        } else {
            const int sa = std::min(s1, s2);
            const int sb = std::max(s1, s2);
            const Vector& qa = s1 < s2 ? q1 : q2;
            const Vector& qb = s1 < s2 ? q2 : q1;
            const size_t n = points.size();
            h = (points[static_cast<size_t>(sa + 1) % n] - qa).getLength() +
                (qb - points[static_cast<size_t>(sb)]).getLength();
            for (int s = sa + 1; s < sb; ++s) {
                h += getEdgeLength(s);
            }
        }
    }
    return f1 <= f2 ? total * (d - c) + h : total * (d - c) - h;
}

float Polyline::getPolylineLengthBetween(float r0, float r1) const { return getPathLengthBetween(r0, r1, 0); }

float Polyline::getDistance(const Vector& point, int divisions) const {
    if (points.size() == 1) {
        return (points.front() - point).getLength();
    }
    float best = kNoDistance;
    const int segmentCount = getSegmentCount();
    const size_t n = points.size();
    for (int i = 0; i < segmentCount; ++i) {
        const size_t k = static_cast<size_t>(i);
        best = std::min(best, Line::getPointDistance(points[k], points[(k + 1) % n], point, true));
    }
    return best;
}

int Polyline::getDivisionCount(float step) const { return getSegmentCount(); }

const Polyline* Polyline::getApproximatePolyline(int divisions) const { return this; }

void Polyline::cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const {
    if (const auto* outline = dynamic_cast<const Polyline*>(&polygon)) {
        cutByPolygon(*outline, forceOpen, out);
    }
}

int Polyline::getSegmentCount() const {
    const int n = getPointCount();
    if (getIsClosed()) {
        return n > 1 ? n : 0;
    }
    return std::max(n - 1, 0);
}

bool Polyline::findNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter,
                                int* outSegment, bool segmentLocal, int divisions, float step) const {
    const int segmentCount = getSegmentCount();
    // Candidates replace the best only when strictly nearer: the first of equal segments
    // wins, and a vertex never replaces a segment at the same distance.
    float bestDistance = std::numeric_limits<float>::infinity();
    int bestSegment = 0;
    float bestRatio = 0.0f;
    Vector bestPoint;
    for (int i = 0; i < segmentCount; ++i) {
        const std::unique_ptr<Curve> segment = getSegmentCurve(i);
        Vector candidate;
        float u = 0.0f;
        if (!segment->getNearestPoint(true, point, &candidate, &u, 0, 1.0f) || !(u >= 0.0f && u <= 1.0f)) {
            continue;
        }
        const float distance = (candidate - point).getLength();
        if (distance < bestDistance) {
            bestDistance = distance;
            bestSegment = i;
            bestRatio = u;
            bestPoint = candidate;
        }
    }
    const int n = getPointCount();
    for (int k = 0; k < n; ++k) {
        const Vector& vertex = points[static_cast<size_t>(k)];
        const float distance = (vertex - point).getLength();
        if (!(distance < bestDistance)) {
            continue;
        }
        bestDistance = distance;
        bestPoint = vertex;
        if (segmentCount == 0) {
            // No segment to name: the place is the start.
            bestSegment = 0;
            bestRatio = 0.0f;
        } else if (k == segmentCount) {
            bestSegment = segmentCount - 1;
            bestRatio = 1.0f;
        } else {
            bestSegment = k;
            bestRatio = 0.0f;
        }
    }
    // Nothing is nearer than infinity for no points or a NaN point.
    if (!(bestDistance < std::numeric_limits<float>::infinity())) {
        return false;
    }
    if (outSegment != nullptr) {
        *outSegment = bestSegment;
    }
    if (outParameter != nullptr) {
        *outParameter = segmentLocal ? bestRatio : toCurveParameter(byLength, bestSegment, bestRatio, 0);
    }
    if (outPoint != nullptr) {
        *outPoint = bestPoint;
    }
    return true;
}

std::unique_ptr<Curve> Polyline::getSegmentCurve(int index) const {
    const int segmentCount = getSegmentCount();
    if (index < 0 || index >= segmentCount) {
        return nullptr;
    }
    const size_t n = points.size();
    const Vector& p = points[static_cast<size_t>(index)];
    const Vector& q = points[static_cast<size_t>(index + 1) % n];
    return std::make_unique<Line>(p, q);
}

Rectangle Polyline::getBoundingBox() const {
    Rectangle box;
    for (const Vector& p : points) {
        box.unionWithPoint(p);
    }
    return box;
}

float Polyline::getMaxSegmentLength() const {
    float longest = 0.0f;
    const int n = getPointCount();
    for (int i = 0; i < n; ++i) {
        longest = std::max(longest, getEdgeLength(i));
    }
    return longest;
}

Vector Polyline::getCentroid() const {
    if (points.empty()) {
        return {};
    }
    Vector sum;
    for (const Vector& p : points) {
        sum += p;
    }
    return sum / static_cast<float>(points.size());
}

bool Polyline::isCounterClockwise() const {
    if (points.empty() || isSelfIntersecting(nullptr, nullptr, nullptr, nullptr)) {
        return false;
    }
    return getShoelaceSum(points.data(), getPointCount()) < 0.0f;
}

bool Polyline::containsPointConvex(const Vector& point) const {
    if (points.empty()) {
        return false;
    }
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector& p = points[i];
        if (crossProductRounded(points[(i + 1) % n] - p, point - p) < 0.0f) {
            return false;
        }
    }
    return true;
}

bool Polyline::containsPointEvenOdd(const Vector& point) const { return getWindingNumber(point) % 2 != 0; }

bool Polyline::containsPointNonZero(const Vector& point) const { return getWindingNumber(point) != 0; }

int Polyline::getWindingNumber(const Vector& point) const {
    const HalfLine ray(point, 0.0f);
    const size_t n = points.size();
    int winding = 0;
    for (size_t i = 0; i < n; ++i) {
        winding += ray.getCrossingSign(Line(points[i], points[(i + 1) % n]));
    }
    return winding;
}

bool Polyline::containsPoint(const Vector& point) const { return containsPointEvenOdd(point); }

bool Polyline::hasPointInsideEvenOdd(const GridMap& grid) const {
    return std::any_of(points.begin(), points.end(), [&](const Vector& p) { return grid.contains(p); });
}

bool Polyline::hasPointInsideNonZero(const GridMap& grid) const {
    return std::any_of(points.begin(), points.end(), [&](const Vector& p) { return grid.containsNonZero(p); });
}

bool Polyline::isConvex() const {
    const size_t n = points.size();
    float sense = 0.0f;
    for (size_t k = 0; k < n; ++k) {
        const Vector& previous = points[(k + n - 1) % n];
        const Vector& current = points[k];
        const Vector& next = points[(k + 1) % n];
        const float bend = crossProductRounded(current - previous, next - current);
        if (bend == 0.0f) {
            continue;
        }
        if (sense == 0.0f) {
            sense = bend;
        } else if ((bend > 0.0f) != (sense > 0.0f)) {
            return false;
        }
    }
    return true;
}

bool Polyline::mayBeSelfIntersecting() const {
    const int n = getPointCount();
    if (n < kSweptSimplicityCheck) {
        return true;
    }
    float longest = 0.0f;
    float shortest = std::numeric_limits<float>::infinity();
    float extent = 0.0f;
    for (int k = 0; k < n; ++k) {
        const Vector& p = points[static_cast<size_t>(k)];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return true;
        }
        const float edge = (points[static_cast<size_t>((k + 1) % n)] - p).getLength();
        longest = std::max(longest, edge);
        if (edge > 0.0f) {
            shortest = std::min(shortest, edge);
        }
        extent = std::max(extent, std::max(std::abs(p.x), std::abs(p.y)));
    }
    // Two edges that the exact test can find meeting lie within this distance of each other:
    // its collinearity tolerance is relative to the longer edge, and its parameters carry
    // float rounding.
    const float margin = shortest < std::numeric_limits<float>::infinity()
                             ? Line::kIntersectionTolerance * longest / shortest +
                                   kSimplicityRounding * (extent + longest)
                             : 0.0f;
    if (!(margin <= kSimplicityMarginShare * (extent + longest))) {
        return true;
    }
    struct Box {
        float minX;
        float maxX;
        float minY;
        float maxY;
        int edge;
    };
    std::vector<Box> boxes;
    boxes.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const Vector& a = points[static_cast<size_t>(k)];
        const Vector& b = points[static_cast<size_t>((k + 1) % n)];
        boxes.push_back({std::min(a.x, b.x) - margin, std::max(a.x, b.x) + margin, std::min(a.y, b.y) - margin,
                         std::max(a.y, b.y) + margin, k});
    }
    std::sort(boxes.begin(), boxes.end(), [](const Box& a, const Box& b) { return a.minX < b.minX; });
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        for (size_t j = i + 1; j < boxes.size() && boxes[j].minX <= a.maxX; ++j) {
            const Box& b = boxes[j];
            const int k = std::min(a.edge, b.edge);
            const int l = std::max(a.edge, b.edge);
            if ((k + 1) % n == l || (l + 1) % n == k || b.minY > a.maxY || a.minY > b.maxY) {
                continue;
            }
            const Line edgeK(points[static_cast<size_t>(k)], points[static_cast<size_t>((k + 1) % n)]);
            const Line edgeL(points[static_cast<size_t>(l)], points[static_cast<size_t>((l + 1) % n)]);
            if (edgeK.getSegmentIntersection(edgeL, nullptr, nullptr, nullptr)) {
                return true;
            }
        }
    }
    return false;
}

bool Polyline::isSelfIntersecting(std::vector<int>* pointIndices, Vector* point, float* ratioA,
                                  float* ratioB) const {
    // Long outlines are first checked by a sweep over the edges' bounds; only when it finds
    // a meeting does the ordered search below run to name the first pair.
    if (!mayBeSelfIntersecting()) {
        return false;
    }
    const int n = getPointCount();
    for (int k = 0; k < n; ++k) {
        const Line edgeK(points[static_cast<size_t>(k)], points[static_cast<size_t>((k + 1) % n)]);
        for (int j = k + 1; j < n; ++j) {
            if ((k + 1) % n == j || (j + 1) % n == k) {
                continue;  // neighbours share a point
            }
            const Line edgeJ(points[static_cast<size_t>(j)], points[static_cast<size_t>((j + 1) % n)]);
            Vector crossing;
            float alongK = 0.0f;
            float alongJ = 0.0f;
            if (edgeK.getSegmentIntersection(edgeJ, &crossing, &alongK, &alongJ)) {
                if (pointIndices != nullptr) {
                    pointIndices->assign({k, (k + 1) % n, j, (j + 1) % n});
                }
                if (point != nullptr) {
                    *point = crossing;
                }
                if (ratioA != nullptr) {
                    *ratioA = alongK;
                }
                if (ratioB != nullptr) {
                    *ratioB = alongJ;
                }
                return true;
            }
        }
    }
    return false;
}

float Polyline::getArea() const {
    const int n = getPointCount();
    if (n == 4 && !isConvex()) {
        std::vector<int> indices;
        Vector crossing;
        if (isSelfIntersecting(&indices, &crossing, nullptr, nullptr)) {
            // A bow tie: the two triangles between the crossing and the edges that do not cross.
            float area = 0.0f;
            for (int i = 0; i < 4; ++i) {
                if (i != indices[0] && i != indices[2]) {
                    area += getTriangleArea(crossing, points[static_cast<size_t>(i)],
                                            points[static_cast<size_t>((i + 1) % 4)]);
                }
            }
            return area;
        }
    }
    const Vector centre = getCentroid();
    float total = 0.0f;
    for (int i = 0; i < n; ++i) {
        const Vector triangle[] = {centre, points[static_cast<size_t>(i)], points[static_cast<size_t>((i + 1) % n)]};
        const float area = getTriangleArea(triangle[0], triangle[1], triangle[2]);
        total += getShoelaceSum(triangle, 3) < 0.0f ? area : -area;
    }
    return std::fabs(total);
}

void Polyline::getSegments(std::vector<Line>* out) const {
    const size_t n = points.size();
    const size_t count = (getIsClosed() || n < 2) ? n : n - 1;
    out->reserve(out->size() + count);
    for (size_t i = 0; i < count; ++i) {
        out->emplace_back(points[i], points[(i + 1) % n]);
    }
}

bool Polyline::getIntersectionPoints(const Line& line, std::vector<Vector>* out) const {
    std::vector<Line> segments;
    getSegments(&segments);
    bool found = false;
    for (const Line& segment : segments) {
        Vector crossing;
        if (segment.getSegmentIntersection(line, &crossing, nullptr, nullptr)) {
            if (out == nullptr) {
                return true;
            }
            found = true;
            out->push_back(crossing);
        }
    }
    return found;
}

bool Polyline::getIntersections(const Line& line, std::vector<CurveParameter>* parameters,
                                std::vector<Vector>* pointsOut) const {
    std::vector<Line> segments;
    getSegments(&segments);
    const float total = getLength(0);
    bool found = false;
    float before = 0.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        const Line& segment = segments[i];
        const float segmentLength = (segment.getEndPoint() - segment.getStartPoint()).getLength();
        Vector crossing;
        float ratio = 0.0f;
        if (segment.getSegmentIntersection(line, &crossing, &ratio, nullptr)) {
            if (parameters == nullptr && pointsOut == nullptr) {
                return true;
            }
            found = true;
            if (parameters != nullptr) {
                // A polyline of zero length has all its places at its start.
                const float place = total > 0.0f ? (ratio * segmentLength + before) / total : 0.0f;
                parameters->emplace_back(static_cast<int32_t>(i), ratio, place);
            }
            if (pointsOut != nullptr) {
                pointsOut->push_back(crossing);
            }
        }
        before += segmentLength;
    }
    return found;
}

Vector Polyline::getSegmentPoint(int segment, float ratio) const {
    const size_t n = points.size();
    const Vector& p = points[static_cast<size_t>(segment)];
    const Vector& q = points[static_cast<size_t>(segment + 1) % n];
    return p + (q - p) * ratio;
}

void Polyline::getCutPoints(const CurveParameter& from, const CurveParameter& to, std::vector<Vector>* out) const {
    const int count = getSegmentCount();
    const auto isValid = [count](const CurveParameter& p) {
        return p.segmentIndex >= 0 && p.segmentIndex < count && p.segmentRatio >= 0.0f && p.segmentRatio <= 1.0f &&
               p.pathParameter >= 0.0f && p.pathParameter <= 1.0f;
    };
    if (out == nullptr || !isValid(from) || !isValid(to)) {
        return;
    }
    out->clear();
    for (int i = from.segmentIndex; i <= to.segmentIndex; ++i) {
        if (i == from.segmentIndex) {
            out->push_back(getSegmentPoint(i, from.segmentRatio));
        }
        if (i == to.segmentIndex) {
            out->push_back(getSegmentPoint(i, to.segmentRatio));
            return;
        }
        out->push_back(getSegmentPoint(i, 1.0f));
    }
}

void Polyline::findCutIntersections(const std::vector<Line>& curveSegments, bool curveClosed,
                                    const std::vector<Line>& polygonSegments, bool polygonClosed, float curveLength,
                                    const GridMap& curveGrid, const GridMap& polygonGrid,
                                    std::vector<CurveIntersectingPoint>* records) {
    const int curveCount = static_cast<int>(curveSegments.size());
    const int polygonCount = static_cast<int>(polygonSegments.size());
    // Marks the polygon segments already tried for the current curve segment.
    std::vector<int> triedFor(static_cast<size_t>(polygonCount), -1);
    std::vector<ThreePointsPolyline> polygonCorners;
    polygonCorners.reserve(static_cast<size_t>(polygonCount));
    for (int j = 0; j < polygonCount; ++j) {
        polygonCorners.push_back(ThreePointsPolyline::ofSegment(polygonSegments, j, polygonClosed));
    }
    const auto clampPlace = [](float value) {
        value = std::min(value, 1.0f);
        return value > 0.0f ? value : 0.0f;
    };
    float before = 0.0f;
    for (int i = 0; i < curveCount; ++i) {
        const Line& segment = curveSegments[static_cast<size_t>(i)];
        const float after = before + (segment.getEndPoint() - segment.getStartPoint()).getLength();
        float t0 = 1.0f;
        float t1 = 1.0f;
        if (curveLength != 0.0f) {
            t0 = clampPlace(before / curveLength);
            t1 = clampPlace(after / curveLength);
        }
        before = after;
        const ThreePointsPolyline curveCorner = ThreePointsPolyline::ofSegment(curveSegments, i, curveClosed);
        for (int cell : curveGrid.getEdgeCells(i)) {
            for (int j : polygonGrid.getCellEdges(cell)) {
                if (triedFor[static_cast<size_t>(j)] == i) {
                    continue;
                }
                triedFor[static_cast<size_t>(j)] = i;
                for (CurveIntersectingPoint& record :
                     getIntersectingPoints(curveCorner, polygonCorners[static_cast<size_t>(j)], i, t0, t1)) {
                    records->push_back(record);
                }
            }
        }
    }
    if (!curveClosed && curveCount > 0) {
        // An open curve that ends on the boundary after running along it leaves the run there.
        const Line& last = curveSegments.back();
        const Vector endPoint = last.getEndPoint();
        const ThreePointsPolyline reversed(true, Vector(), endPoint, last.getStartPoint());
        bool done = false;
        for (int cell : curveGrid.getEdgeCells(curveCount - 1)) {
            for (int j : polygonGrid.getCellEdges(cell)) {
                for (const CurveIntersectingPoint& record :
                     getIntersectingPoints(reversed, polygonCorners[static_cast<size_t>(j)], -1, 0.0f, 1.0f)) {
                    if (record.type == CurveIntersectingPoint::RunStart && record.point == endPoint) {
                        CurveIntersectingPoint runEnd = record;
                        runEnd.type = CurveIntersectingPoint::RunEnd;
                        runEnd.parameter = CurveParameter(curveCount, 0.0f, 1.0f);
                        records->push_back(runEnd);
                        done = true;
                        break;
                    }
                }
                if (done) {
                    break;
                }
            }
            if (done) {
                break;
            }
        }
    }
    std::stable_sort(records->begin(), records->end(),
                     [](const CurveIntersectingPoint& a, const CurveIntersectingPoint& b) {
                         if (a.parameter.segmentIndex != b.parameter.segmentIndex) {
                             return a.parameter.segmentIndex < b.parameter.segmentIndex;
                         }
                         return a.parameter.segmentRatio < b.parameter.segmentRatio;
                     });
}

void Polyline::cutByPolygon(const Polyline& polygon, bool forceOpen, std::vector<CurveSubset>* out) const {
    out->clear();
    // Without points there is no piece; the probe of the whole-curve test would otherwise
    // look at (0, 0).
    const Rectangle curveBox = getBoundingBox();
    const Rectangle polygonBox = polygon.getBoundingBox();
    if (points.empty() || !boxesTouch(curveBox, polygonBox, kCutMargin)) {
        return;
    }
    std::vector<Line> curveSegments;
    getSegments(&curveSegments);
    std::vector<Line> polygonSegments;
    polygon.getSegments(&polygonSegments);
    Rectangle bounds = curveBox.getUnion(polygonBox);
    bounds.expand(kCutMargin);
    const GridMap curveGrid(kGridCells, kGridCells, bounds, curveSegments, 0.0f, true);
    const GridMap polygonGrid(kGridCells, kGridCells, bounds, polygonSegments, 0.0f, false);
    // The boundary belongs to the inside.
    const InsideTest inside = [&polygonGrid](const Vector& p) {
        return polygonGrid.contains(p) || polygonGrid.isOnEdge(p);
    };
    const float total = getLength(0);
    std::vector<CurveIntersectingPoint> records;
    findCutIntersections(curveSegments, getIsClosed(), polygonSegments, polygon.getIsClosed(), total, curveGrid,
                         polygonGrid, &records);
    const int segmentCount = static_cast<int>(curveSegments.size());
    const std::unordered_set<int> ignored = getIgnoredIntersections(records, segmentCount, getIsClosed());
    const int lastSegment = segmentCount >= 2 ? segmentCount - 1 : 0;
    // Crossings carry their place by length, so the probes between them go by length.
    bool startInside = false;
    CurveParameter from;
    const int start = findNextCrossing(true, records, ignored, forceOpen, total, inside, &startInside, &from);
    if (start < 0 && records.empty()) {
        // Without any meeting the polyline lies on one side. Its start may lie on the
        // boundary (a stroke leaving the polygon from its edge), which would count it as
        // inside; its middle decides instead.
        Vector middle;
        evaluateByLength(kWholeCurveProbe, &middle, 0);
        if (inside(middle)) {
            out->push_back({this, CurveParameter(0, 0.0f, 0.0f), CurveParameter(lastSegment, 1.0f, 1.0f)});
        }
    } else if (start < 0) {
        addWholeCurveIfInside(true, lastSegment, records, total, inside, out);
    } else {
        collectSubsets(records, ignored, forceOpen, start, lastSegment, startInside, from, out);
    }
}

bool Polyline::boundsOverlap(const Polyline& other, float margin) const {
    return boxesTouch(getBoundingBox(), other.getBoundingBox(), margin);
}

bool Polyline::overlaps(const Polyline& other, float distance) const {
    if (!boundsOverlap(other, distance)) {
        return false;
    }
    if (other.getIsFilled() &&
        std::any_of(points.begin(), points.end(), [&](const Vector& p) { return other.containsPointNonZero(p); })) {
        return true;
    }
    if (getIsFilled() && std::any_of(other.points.begin(), other.points.end(),
                                     [&](const Vector& p) { return containsPointNonZero(p); })) {
        return true;
    }
    std::vector<Line> mine;
    getSegments(&mine);
    std::vector<Line> theirs;
    other.getSegments(&theirs);
    for (const Line& a : mine) {
        for (const Line& b : theirs) {
            if (areSegmentsNear(a, b, distance)) {
                return true;
            }
        }
    }
    return false;
}

bool Polyline::overlapsUsingGrid(const Polyline& other, float distance) const {
    // An outline without points is near nothing; its empty box would otherwise let the
    // extent test below answer true.
    if (points.empty() || other.points.empty() || !boundsOverlap(other, distance)) {
        return false;
    }
    Rectangle bounds = getBoundingBox().getUnion(other.getBoundingBox());
    const float reach = 2.0f * distance;
    if (reach > std::sqrt(bounds.width * bounds.width + bounds.height * bounds.height)) {
        return true;
    }
    bounds.expand(distance > kSmallOverlapDistance ? reach : kCutMargin);
    std::vector<Line> mine;
    getSegments(&mine);
    std::vector<Line> theirs;
    other.getSegments(&theirs);
    const GridMap myGrid(kGridCells, kGridCells, bounds, mine, distance, false);
    const GridMap theirGrid(kGridCells, kGridCells, bounds, theirs, distance, true);
    if (other.getIsFilled() && hasPointInsideEvenOdd(theirGrid)) {
        return true;
    }
    if (getIsFilled() && other.hasPointInsideEvenOdd(myGrid)) {
        return true;
    }
    for (size_t s = 0; s < theirs.size(); ++s) {
        for (int cell : theirGrid.getEdgeCells(static_cast<int>(s))) {
            for (int t : myGrid.getCellEdges(cell)) {
                if (areSegmentsNear(theirs[s], mine[static_cast<size_t>(t)], distance)) {
                    return true;
                }
            }
        }
    }
    return false;
}

float Polyline::getMaxPointSpacing() const {
    if (points.size() < 2) {
        return -1.0f;
    }
    float largest = 0.0f;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        largest = std::max(largest, (points[i + 1] - points[i]).getLength());
    }
    return largest;
}

bool Polyline::getValueAtX(float x, float* y) const {
    // -1 marks an empty tracker (graph values lie in [0, 1]).
    constexpr float kEmpty = -1.0f;
    float lowest = kEmpty;
    float highest = kEmpty;
    int matches = 0;
    for (const Vector& p : points) {
        if (p.x != x) {
            continue;
        }
        ++matches;
        if (lowest == kEmpty || p.y < lowest) {
            lowest = p.y;
        }
        if (highest == kEmpty || p.y > highest) {
            highest = p.y;
        }
    }
    if (matches >= 2) {
        *y = (lowest + highest) / 2.0f;
        return true;
    }
    const Line vertical({x, 0.0f}, {x, 1.0f});
    for (size_t i = 1; i < points.size(); ++i) {
        const Line segment(points[i - 1], points[i]);
        Vector crossing;
        float ratio = 0.0f;
        if (segment.getIntersection(vertical, &crossing, &ratio, nullptr) && ratio >= 0.0f && ratio <= 1.0f) {
            *y = crossing.y;
            return true;
        }
    }
    return false;
}

void Polyline::writeLookupTable(int offset, int stride, uint8_t* table) const {
    if (points.empty()) {
        return;
    }
    const auto write = [&](int sample, float value) {
        table[offset + sample * stride] = toInvertedByte(value);
    };
    Vector previous(0.0f, clampUnit(points.front().y));
    // The last sample written lay exactly on the previous point.
    bool onPoint = false;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        float x = std::max(previous.x, clampUnit(points[i].x));
        float y = clampUnit(points[i].y);
        const int first = static_cast<int>(std::ceil(previous.x * kTableScale));
        const int last = std::min(static_cast<int>(std::floor(x * kTableScale)), kTableSamples - 1);
        if (x != previous.x || std::max(first, 0) != last) {
            for (int k = std::max(first, 0) + (onPoint ? 1 : 0); k <= last; ++k) {
                const float sampleX = static_cast<float>(k) / kTableScale;
                const float value =
                    x == previous.x ? y : previous.y + (y - previous.y) * (sampleX - previous.x) / (x - previous.x);
                write(k, value);
            }
            onPoint = last == static_cast<int>(std::ceil(x * kTableScale));
        } else {
            // A vertical step exactly at a sample reads as the middle of the step.
            float lowest = std::min(previous.y, y);
            float highest = std::max(previous.y, y);
            while (i + 1 < n && clampUnit(points[i + 1].x) <= previous.x) {
                ++i;
                y = clampUnit(points[i].y);
                lowest = std::min(lowest, y);
                highest = std::max(highest, y);
            }
            write(last, (lowest + highest) / 2.0f);
            onPoint = true;
        }
        previous = {x, y};
    }
    const int rest = static_cast<int>(std::ceil(previous.x * kTableScale)) + (onPoint ? 1 : 0);
    for (int k = rest; k < kTableSamples; ++k) {
        write(k, previous.y);
    }
}

bool Polyline::offset(float distance, std::vector<std::unique_ptr<Polyline>>* out, int joinType, float arcTolerance,
                      float miterLimit) const {
    // The smallest normal float stands for "keep the offsetter's own value".
    constexpr float kKeepDefault = 1.1754944e-38f;
    if (out == nullptr) {
        return false;
    }
    PolygonOffsetter offsetter(this);
    offsetter.setJoinType(joinType);
    if (arcTolerance != kKeepDefault) {
        offsetter.setArcTolerance(arcTolerance);
    }
    if (miterLimit != kKeepDefault) {
        offsetter.setMiterLimit(miterLimit);
    }
    return offsetter.offset(distance, out);
}

void Polyline::splitByLine(const Line& line, float gap, std::vector<std::unique_ptr<Polyline>>* out) const {
    if (out == nullptr) {
        return;
    }
    PolygonSplitter(this).split(line, gap, out);
}

bool Polyline::triangulate(const std::vector<const Polyline*>& holes, std::vector<Vector>* triangles) const {
    if (triangles == nullptr) {
        return false;
    }
    PolygonTriangulator triangulator(this);
    triangulator.setHoles(holes);
    return triangulator.triangulate(triangles, nullptr);
}

}  // namespace brelo
