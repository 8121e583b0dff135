#include "brelo/geometry/CurveConnected.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <utility>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"

namespace brelo {

namespace {

// Guards the conversion of a whole-turn count from float.
constexpr double kTurnRounding = 0.1;

// The integer part (truncation) as an int; false for NaN and values beyond the int range.
bool truncateToInt(double value, int* out) {
    const double truncated = std::trunc(value);
    if (!(truncated >= static_cast<double>(INT_MIN) && truncated <= static_cast<double>(INT_MAX))) {
        return false;
    }
    *out = static_cast<int>(truncated);
    return true;
}

// floor(value) as an int; false for NaN and values beyond the int range.
bool floorToInt(double value, int* out) {
    const double floored = std::floor(value);
    if (!(floored >= static_cast<double>(INT_MIN) && floored <= static_cast<double>(INT_MAX))) {
        return false;
    }
    *out = static_cast<int>(floored);
    return true;
}

// Largest distance between consecutive points; -1 with fewer than two.
float getMaxStep(const CurveConnected& polyline) {
    const int count = polyline.getPointCount();
    if (count < 2) {
        return -1.0f;
    }
    float largest = -1.0f;
    for (int i = 1; i < count; ++i) {
        largest = std::max(largest, (polyline.getPoint(i) - polyline.getPoint(i - 1)).getLength());
    }
    return largest;
}

}  // namespace

CurveConnected::CurveConnected(CurveConnected&& other) noexcept
    : Curve(std::move(other)), points(std::move(other.points)), hasVelocity(other.hasVelocity) {
    other.points.clear();
}

CurveConnected& CurveConnected::operator=(CurveConnected&& other) noexcept {
    if (this != &other) {
        Curve::operator=(std::move(other));
        points = std::move(other.points);
        other.points.clear();
        hasVelocity = other.hasVelocity;
    }
    return *this;
}

float CurveConnected::appendApproximation(float startLength, std::vector<Vector>* pointsOut,
                                          std::vector<float>* lengths, bool includeEnd, int divisions) const {
    float x = startLength;
    for (int i = 0; i < getSegmentCount(); ++i) {
        const std::unique_ptr<Curve> segment = getSegmentCurve(i);
        if (!segment) {
            break;
        }
        const bool last = i == getSegmentCount() - 1;
        x = segment->appendApproximation(x, pointsOut, lengths, includeEnd && last, divisions);
    }
    return x;
}

void CurveConnected::appendDescription(String* out, bool verbose) const {
    Curve::appendDescription(out, verbose);
    String method;
    appendMethodType(&method);
    if (!method.empty()) {
        out->append(U", MethodType=");
        out->append(method);
    }
    out->append(U", Points={");
    for (size_t i = 0; i < points.size(); ++i) {
        if (i > 0) {
            out->append(U", ");
        }
        out->append(points[i].toString());
    }
    out->append(U"}, HasVelocity=");
    out->append(String::fromBool(hasVelocity));
}

String CurveConnected::getClassName() const { return U"CurveConnected"; }

Vector CurveConnected::getStartPoint() const { return points.empty() ? Vector() : points.front(); }

Vector CurveConnected::getEndPoint() const { return points.empty() ? Vector() : points.back(); }

void CurveConnected::setStartPoint(const Vector& point) {
    if (points.empty()) {
        return;
    }
    points.front() = point;
    clearCache();
}

void CurveConnected::setEndPoint(const Vector& point) {
    if (points.empty()) {
        return;
    }
    points.back() = point;
    clearCache();
}

void CurveConnected::evaluate(float t, Vector* out) const {
    if (points.size() == 1) {
        *out = points.front();
        return;
    }
    const int n = getSegmentCount();
    if (n <= 0) {
        // No segment exists: the start point (the zero vector without points).
        *out = getStartPoint();
        return;
    }
    const float b = static_cast<float>(n) * t;
    int i = 0;
    if (!floorToInt(b, &i)) {
        i = std::isnan(b) || b < 0.0f ? 0 : n - 1;
    }
    // Parameters below 0 continue the first segment; above 1 the last.
    i = std::clamp(i, 0, n - 1);
    const std::unique_ptr<Curve> segment = getSegmentCurve(i);
    if (segment) {
        segment->evaluate(b - static_cast<float>(i), out);
    }
}

float CurveConnected::getLengthBetween(float t0, float t1, int divisions) const {
    if (t0 == t1) {
        return 0.0f;
    }
    if (t0 > t1) {
        std::swap(t0, t1);
    }
    const int n = getSegmentCount();
    if (n <= 0) {
        return 0.0f;
    }
    const float scaled0 = static_cast<float>(n) * t0;
    const float scaled1 = static_cast<float>(n) * t1;
    int i = 0;
    int j = 0;
    if (!floorToInt(scaled0, &i) || !floorToInt(scaled1, &j)) {
        return 0.0f;
    }
    const float u = scaled0 - static_cast<float>(i);
    const float v = scaled1 - static_cast<float>(j);
    auto segmentAt = [this](int index) { return getSegmentCurve(index); };
    if (i == j) {
        if (i < 0 || i >= n) {
            return 0.0f;
        }
        const std::unique_ptr<Curve> segment = segmentAt(i);
        return segment ? segment->getLengthBetween(u, v, divisions) : 0.0f;
    }
    float sum = 0.0f;
    if (i >= 0 && i < n) {
        if (const std::unique_ptr<Curve> segment = segmentAt(i)) {
            sum += segment->getLengthBetween(u, 1.0f, divisions);
        }
    }
    if (j >= 0 && j < n) {
        if (const std::unique_ptr<Curve> segment = segmentAt(j)) {
            sum += segment->getLengthBetween(0.0f, v, divisions);
        }
    }
    // Only segments that exist lie strictly between.
    const int first = std::max(i + 1, 0);
    const int last = std::min(j, n);
    for (int k = first; k < last; ++k) {
        if (const std::unique_ptr<Curve> segment = segmentAt(k)) {
            sum += segment->getLength(divisions);
        }
    }
    return sum;
}

float CurveConnected::getLoopLengthBetween(float t0, float t1, int divisions) const {
    const float lo = std::min(t0, t1);
    const float hi = std::max(t0, t1);
    int g = 0;
    int h = 0;
    if (!truncateToInt(std::floor(lo) + kTurnRounding, &g) || !truncateToInt(std::floor(hi) + kTurnRounding, &h)) {
        return 0.0f;
    }
    if (g == h) {
        return getLengthBetween(lo - static_cast<float>(g), hi - static_cast<float>(h), divisions);
    }
    return getLengthBetween(0.0f, hi - static_cast<float>(h), divisions) +
           getLengthBetween(lo - static_cast<float>(g), 1.0f, divisions) +
           static_cast<float>(static_cast<double>(h) - g - 1) * getLength(divisions);
}

bool CurveConnected::getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter,
                                     int divisions, float step) const {
    return findNearestPoint(byLength, point, outPoint, outParameter, nullptr, false, divisions, step);
}

void CurveConnected::appendMethodType(String* out) const {}

bool CurveConnected::getIsPassedPointsMethod() const { return false; }

int CurveConnected::getSegmentCount() const { return -1; }

void CurveConnected::addPoint(const Vector& point) {
    points.push_back(point);
    clearCache();
}

void CurveConnected::setPoint(int index, const Vector& point) {
    if (index < 0 || index >= getPointCount()) {
        return;
    }
    points[static_cast<size_t>(index)] = point;
    clearCache();
}

void CurveConnected::evaluateSegmentByLength(int segment, float ratio, Vector* out) const {
    if (const std::unique_ptr<Curve> curve = getSegmentCurve(segment)) {
        curve->evaluateByLength(ratio, out, 0);
    }
}

void CurveConnected::evaluateSegment(int segment, float t, Vector* out) const {
    if (const std::unique_ptr<Curve> curve = getSegmentCurve(segment)) {
        curve->evaluate(t, out);
    }
}

bool CurveConnected::findNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter,
                                      int* outSegment, bool segmentLocal, int divisions, float step) const {
    int s = 0;
    if (!findNearestSegment(point, &s, -1.0f, -1)) {
        return false;
    }
    if (outSegment != nullptr) {
        *outSegment = s;
    }
    if (points.size() >= 3 || getSegmentCount() > 1 || !hasVelocity) {
        const std::unique_ptr<Curve> segment = getSegmentCurve(s);
        if (!segment) {
            return false;
        }
        Vector nearest;
        float p = 0.0f;
        const bool answered = segment->getNearestPoint(byLength, point, &nearest, &p, divisions, step);
        if (!answered || !(p >= 0.0f && p <= 1.0f)) {
            // A segment chosen for one of its ends may answer off the curve (a straight
            // segment projects onto its unbounded line) or not at all (zero length): the
            // nearer end is the nearest point then.
            const Vector a = segment->getStartPoint();
            const Vector b = segment->getEndPoint();
            const bool endIsNearer = (b - point).getLength() < (a - point).getLength();
            nearest = endIsNearer ? b : a;
            p = endIsNearer ? 1.0f : 0.0f;
        }
        if (outPoint != nullptr) {
            *outPoint = nearest;
        }
        if (outParameter != nullptr) {
            *outParameter = segmentLocal ? p : toCurveParameter(byLength, s, p, kSearchDivisions);
        }
        return true;
    }
    return findNearestPointOfFewPoints(point, outPoint, outParameter);
}

bool CurveConnected::findNearestPointOfFewPoints(const Vector& point, Vector* outPoint, float* outParameter) const {
    if (points.size() >= 3 || !hasVelocity) {
        return false;
    }
    if (points.empty()) {
        return false;
    }
    if (points.size() == 1) {
        if (outPoint != nullptr) {
            *outPoint = points.front();
        }
        if (outParameter != nullptr) {
            *outParameter = 0.0f;
        }
        return true;
    }
    return Line(points[0], points[1]).getNearestPoint(false, point, outPoint, outParameter, 0, 1.0f);
}

std::unique_ptr<Curve> CurveConnected::getSegmentCurve(int index) const { return nullptr; }

void CurveConnected::addPoints(const std::vector<Vector>& pointList) {
    points.insert(points.end(), pointList.begin(), pointList.end());
    clearCache();
}

void CurveConnected::setPoints(std::vector<Vector>&& pointList) {
    points = std::move(pointList);
    clearCache();
}

std::vector<Vector> CurveConnected::takePoints() {
    std::vector<Vector> taken = std::move(points);
    points.clear();
    clearCache();
    return taken;
}

void CurveConnected::clearPoints() {
    points.clear();
    clearCache();
}

void CurveConnected::removePoint(int index) {
    if (index < 0 || index >= getPointCount()) {
        return;
    }
    points.erase(points.begin() + index);
    clearCache();
}

Vector CurveConnected::getPoint(int index) const {
    if (index < 0 || index >= getPointCount()) {
        return Vector();
    }
    return points[static_cast<size_t>(index)];
}

void CurveConnected::setHasVelocity(bool value) {
    hasVelocity = value;
    clearCache();
}

bool CurveConnected::findNearestSegment(const Vector& point, int* outSegment, float tolerance,
                                        int searchDivisions) const {
    if (points.empty()) {
        return false;
    }
    const int n = getSegmentCount();
    if (n <= 1) {
        *outSegment = n - 1;
        return true;
    }
    struct Candidate {
        int index;
        std::unique_ptr<Curve> curve;
        float lower;
        float upper;
        float sampled;
        float maxStep;
        float length;
    };
    std::vector<Candidate> segments;
    segments.reserve(static_cast<size_t>(n));
    float smallestUpper = FLT_MAX;
    for (int i = 0; i < n; ++i) {
        std::unique_ptr<Curve> curve = getSegmentCurve(i);
        if (!curve) {
            continue;
        }
        float lower = 0.0f;
        float upper = 0.0f;
        curve->getDistanceBounds(point, &lower, &upper);
        smallestUpper = std::min(smallestUpper, upper);
        segments.push_back({i, std::move(curve), lower, upper, 0.0f, 0.0f, 0.0f});
    }

    const int d = searchDivisions < 0 ? kSearchDivisions : searchDivisions;
    std::vector<Candidate*> candidates;
    float largestStep = -FLT_MAX;
    float smallestReach = FLT_MAX;
    for (Candidate& segment : segments) {
        if (!(segment.lower <= smallestUpper)) {
            continue;
        }
        const Polyline* polyline = segment.curve->getApproximatePolyline(d);
        if (polyline == nullptr) {
            continue;
        }
        segment.maxStep = getMaxStep(*polyline);
        segment.sampled = polyline->getDistance(point, 0);
        largestStep = std::max(largestStep, segment.maxStep);
        smallestReach = std::min(smallestReach, segment.sampled + segment.maxStep);
        candidates.push_back(&segment);
    }
    const float threshold = tolerance >= 0.0f ? tolerance + largestStep : smallestReach;
    std::vector<Candidate*> kept;
    for (Candidate* candidate : candidates) {
        if (candidate->sampled - candidate->maxStep < threshold) {
            candidate->length = candidate->curve->getLength(d);
            kept.push_back(candidate);
        }
    }

    float best = FLT_MAX;
    int chosen = -1;
    for (Candidate* candidate : kept) {
        Vector nearest;
        float t = 0.0f;
        const float step = std::ceil(candidate->length);
        if (candidate->curve->getNearestPoint(false, point, &nearest, &t, 0, step) && t >= 0.0f && t <= 1.0f) {
            const float distance = (nearest - point).getLength();
            if (distance < best) {
                best = distance;
                chosen = candidate->index;
            }
        }
    }
    for (Candidate* candidate : kept) {
        const float distance = std::min((candidate->curve->getStartPoint() - point).getLength(),
                                        (candidate->curve->getEndPoint() - point).getLength());
        if (distance < best) {
            best = distance;
            chosen = candidate->index;
        }
    }
    if (chosen < 0) {
        return false;
    }
    *outSegment = chosen;
    return true;
}

void CurveConnected::clipToBand(float minY, float maxY, CurveConnected* out) const {
    if (points.empty()) {
        return;
    }
    const auto inBand = [minY, maxY](const Vector& p) { return minY <= p.y && p.y <= maxY; };
    const Line lowEdge({0.0f, minY}, {1.0f, minY});
    const Line highEdge({0.0f, maxY}, {1.0f, maxY});
    for (size_t i = 1; i < points.size(); ++i) {
        const Vector& previous = points[i - 1];
        const Vector& current = points[i];
        if (inBand(previous)) {
            out->addPoint(previous);
        }
        const Line segment(previous, current);
        Vector low;
        Vector high;
        const bool hitsLow = segment.getSegmentIntersection(lowEdge, &low, nullptr, nullptr);
        const bool hitsHigh = segment.getSegmentIntersection(highEdge, &high, nullptr, nullptr);
        if (hitsLow && hitsHigh) {
            // In the order met along the graph; a vertical step meets the edge it comes from first.
            const bool highFirst = low.x != high.x ? high.x < low.x : current.y <= previous.y;
            out->addPoint(highFirst ? high : low);
            out->addPoint(highFirst ? low : high);
        } else if (hitsLow) {
            out->addPoint(low);
        } else if (hitsHigh) {
            out->addPoint(high);
        }
    }
    if (inBand(points.back())) {
        out->addPoint(points.back());
    }
}

float CurveConnected::toCurveParameter(bool byLength, int segment, float t, int divisions) const {
    const int n = getSegmentCount();
    if (n <= 0) {
        return 0.0f;
    }
    if (!byLength) {
        return (static_cast<float>(segment) + t) / static_cast<float>(n);
    }
    if (n == 1) {
        return t;
    }
    float before = 0.0f;
    float total = 0.0f;
    for (int i = 0; i < n; ++i) {
        const std::unique_ptr<Curve> curve = getSegmentCurve(i);
        const float segmentLength = curve ? curve->getLength(divisions) : 0.0f;
        if (i < segment) {
            before += segmentLength;
        } else if (i == segment) {
            before += t * segmentLength;
        }
        total += segmentLength;
    }
    return total == 0.0f ? 0.0f : before / total;
}

float CurveConnected::toSegmentParameter(bool byLength, int segment, float t) const {
    if (byLength) {
        return 0.0f;
    }
    return static_cast<float>(getSegmentCount()) * t - static_cast<float>(segment);
}

}  // namespace brelo
