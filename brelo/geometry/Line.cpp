#include "brelo/geometry/Line.h"

#include <cmath>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Polyline.h"

namespace brelo {

namespace {

// Both end points of a line's cache table.
constexpr size_t kLineTableSize = 2;

// a x b with the products formed in double precision.
double crossDouble(const Vector& a, const Vector& b) {
    return static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
}

// Parameter of the projection of p onto the line through a and b; not finite when a equals b.
float projectionParameter(const Vector& a, const Vector& b, const Vector& p) {
    const Vector d = b - a;
    return (p - a).dot(d) / d.dot(d);
}

bool inUnitRange(float t) { return t >= 0.0f && t <= 1.0f; }

void store(Vector* out, const Vector& value) {
    if (out != nullptr) {
        *out = value;
    }
}

void store(float* out, float value) {
    if (out != nullptr) {
        *out = value;
    }
}

bool hasNaN(const Line& a, const Line& b) {
    return a.getStartPoint().isNaN() || a.getEndPoint().isNaN() || b.getStartPoint().isNaN() ||
           b.getEndPoint().isNaN();
}

}  // namespace

std::unique_ptr<Curve> Line::clone() const { return std::make_unique<Line>(*this); }

String Line::getClassName() const { return U"Line"; }

float Line::getLength(int divisions) const {
    if ((dirty & kDirtyLength) != 0) {
        length = (end - start).getLength();
        dirty &= ~kDirtyLength;
    }
    return length;
}

void Line::updateCache(int divisions) const {
    if ((dirty & kDirtyParameters) != 0 || pathParameters.size() != kLineTableSize) {
        pathParameters = {0.0f, 1.0f};
        dirty &= ~kDirtyParameters;
    }
}

std::vector<Vector> Line::getControlPoints() const { return {start, end}; }

void Line::setStartPoint(const Vector& point) {
    start = point;
    clearCache();
}

void Line::setEndPoint(const Vector& point) {
    end = point;
    clearCache();
}

std::vector<Vector> Line::getShapePoints() const { return {start, end}; }

void Line::evaluateByLength(float lengthRatio, Vector* out, int divisions) const { evaluate(lengthRatio, out); }

void Line::evaluate(float t, Vector* out) const { *out = getPointAtParameter(t); }

void Line::evaluateDerivative(float t, Vector* out) const { *out = end - start; }

void Line::evaluateSecondDerivative(float t, Vector* out) const { *out = Vector(); }

float Line::getDistance(const Vector& point, int divisions) const { return getPointDistance(point, true); }

float Line::getLengthBetween(float t0, float t1, int divisions) const {
    return (getPointAtParameter(t1) - getPointAtParameter(t0)).getLength();
}

int Line::getDivisionCount(float step) const { return 1; }

bool Line::getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter, int divisions,
                           float step) const {
    const float t = projectionParameter(start, end, point);
    if (!std::isfinite(t)) {
        return false;
    }
    store(outPoint, getPointAtParameter(t));
    store(outParameter, t);
    return true;
}

bool Line::findParameterAtDistance(double t0, double distance, int precision, double* outT) const {
    const Vector p = getPointAtParameter(static_cast<float>(t0));
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const double sx = static_cast<double>(start.x) - p.x;
    const double sy = static_cast<double>(start.y) - p.y;
    const double a = dx * dx + dy * dy;
    const double b = 2.0 * (dx * sx + dy * sy);
    const double c = sx * sx + sy * sy - distance * distance;
    double roots[2];
    int rootCount = 0;
    if (a == 0.0) {
        // A zero-length line has no parameter at any distance (the division gives no number).
        if (b != 0.0) {
            roots[rootCount++] = -c / b;
        }
    } else {
        const double half = b / a;
        const double q = half * half / 4.0 - c / a;
        if (q == 0.0) {
            roots[rootCount++] = -half / 2.0;
        } else if (q > 0.0) {
            roots[rootCount++] = std::sqrt(q) - half / 2.0;
            roots[rootCount++] = -std::sqrt(q) - half / 2.0;
        }
    }
    for (int i = 0; i < rootCount; ++i) {
        if (std::isfinite(roots[i]) && roots[i] >= t0) {
            if (outT != nullptr) {
                *outT = roots[i];
            }
            return true;
        }
    }
    return false;
}

const Polyline* Line::getApproximatePolyline(int divisions) const {
    if ((dirty & kDirtyPolyline) != 0 || pathParameters.size() != kLineTableSize) {
        updateCache(divisions);
        dirty &= ~kDirtyPolyline;
        setCachedPolyline(std::make_unique<Polyline>(std::vector<Vector>{start, end}));
    }
    return approximatePolyline.get();
}

int Line::getSide(const Vector& point) const {
    const double c = (static_cast<double>(point.y) - start.y) * (static_cast<double>(end.x) - start.x) -
                     (static_cast<double>(end.y) - start.y) * (static_cast<double>(point.x) - start.x);
    const float lineLength = (end - start).getLength();
    if (static_cast<double>(kSideTolerance * lineLength) > std::fabs(c)) {
        return kSideOn;
    }
    if (c > 0.0) {
        return kSidePositive;
    }
    if (c < 0.0) {
        return kSideNegative;
    }
    return kSideOn;
}

float Line::getPointDistance(const Vector& point, bool clampToSegment) const {
    return getPointDistance(start, end, point, clampToSegment);
}

float Line::getPointDistance(const Vector& start, const Vector& end, const Vector& point, bool clampToSegment) {
    if (start == end) {
        return (start - point).getLength();
    }
    const float t = projectionParameter(start, end, point);
    // Ends so close that the squared length underflows behave like a single point.
    if (!std::isfinite(t)) {
        return (start - point).getLength();
    }
    if (clampToSegment && t < 0.0f) {
        return (start - point).getLength();
    }
    if (clampToSegment && t > 1.0f) {
        return (end - point).getLength();
    }
    const Vector q = (end - start) * t + start;
    return (q - point).getLength();
}

bool Line::getIntersection(const Line& other, Vector* outPoint, float* outThis, float* outOther) const {
    return intersect(other, false, outPoint, outThis, outOther);
}

bool Line::getSegmentIntersection(const Line& other, Vector* outPoint, float* outThis, float* outOther) const {
    return intersect(other, true, outPoint, outThis, outOther);
}

void Line::getCrossingParameters(const Line& other, float* tThis, float* tOther) const {
    const Vector d1 = end - start;
    const Vector d2 = other.end - other.start;
    const double a0 = crossDouble(d2, start - other.start);
    const double a1 = crossDouble(d2, end - other.start);
    const double b0 = crossDouble(d1, other.start - start);
    const double b1 = crossDouble(d1, other.end - start);
    *tThis = static_cast<float>(a0 / (a0 - a1));
    *tOther = static_cast<float>(b0 / (b0 - b1));
}

void Line::storeCrossing(const Line& other, float tThis, float tOther, Vector* outPoint, float* outThis,
                         float* outOther) const {
    store(outPoint, (getPointAtParameter(tThis) + other.getPointAtParameter(tOther)) * 0.5f);
    store(outThis, tThis);
    store(outOther, tOther);
}

bool Line::intersect(const Line& other, bool segmentsOnly, Vector* outPoint, float* outThis, float* outOther) const {
    if (hasNaN(*this, other)) {
        return false;
    }
    const Vector d1 = end - start;
    const Vector d2 = other.end - other.start;
    const float thisLength = d1.getLength();
    const float otherLength = d2.getLength();
    const double tolerance = static_cast<double>(kIntersectionTolerance * std::max(thisLength, otherLength));
    const double denominator = crossDouble(d1, d2);
    const bool crossing = segmentsOnly ? std::fabs(denominator) >= tolerance : std::fabs(denominator) > tolerance;
    if (crossing) {
        // Two single points: the formulas give no number, so they never cross as segments.
        if (thisLength == 0.0f && otherLength == 0.0f) {
            return false;
        }
        float tThis = 0.0f;
        float tOther = 0.0f;
        getCrossingParameters(other, &tThis, &tOther);
        if (segmentsOnly && !(inUnitRange(tThis) && inUnitRange(tOther))) {
            return false;
        }
        storeCrossing(other, tThis, tOther, outPoint, outThis, outOther);
        return true;
    }
    const double startCrossThis = std::fabs(crossDouble(d1, other.start - start));
    const double startCrossOther = std::fabs(crossDouble(d2, start - other.start));
    const bool distinct = segmentsOnly ? (startCrossThis >= tolerance || startCrossOther >= tolerance)
                                       : (startCrossThis > tolerance || startCrossOther > tolerance);
    if (distinct) {
        return false;
    }
    if (thisLength == 0.0f || otherLength == 0.0f) {
        return intersectDegenerate(other, segmentsOnly, outPoint, outThis, outOther);
    }
    if (!segmentsOnly) {
        store(outPoint, start);
        store(outThis, 0.0f);
        store(outOther, projectionParameter(other.start, other.end, start));
        return true;
    }
    // Collinear segments: the first end point that lies on the other segment.
    float t = projectionParameter(other.start, other.end, start);
    if (inUnitRange(t)) {
        store(outPoint, start);
        store(outThis, 0.0f);
        store(outOther, t);
        return true;
    }
    t = projectionParameter(other.start, other.end, end);
    if (inUnitRange(t)) {
        store(outPoint, end);
        store(outThis, 1.0f);
        store(outOther, t);
        return true;
    }
    t = projectionParameter(start, end, other.start);
    if (inUnitRange(t)) {
        store(outPoint, other.start);
        store(outThis, t);
        store(outOther, 0.0f);
        return true;
    }
    t = projectionParameter(start, end, other.end);
    if (inUnitRange(t)) {
        store(outPoint, other.end);
        store(outThis, t);
        store(outOther, 1.0f);
        return true;
    }
    return false;
}

bool Line::intersectDegenerate(const Line& other, bool segmentsOnly, Vector* outPoint, float* outThis,
                               float* outOther) const {
    const bool thisIsPoint = start == end;
    const bool otherIsPoint = other.start == other.end;
    if (thisIsPoint && otherIsPoint) {
        const struct {
            float thisT;
            float otherT;
        } pairs[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
        for (const auto& pair : pairs) {
            const Vector p = pair.thisT == 0.0f ? start : end;
            const Vector q = pair.otherT == 0.0f ? other.start : other.end;
            if (p == q) {
                store(outPoint, p);
                store(outThis, pair.thisT);
                store(outOther, pair.otherT);
                return true;
            }
        }
        return false;
    }
    // Exactly one single point m: it must lie exactly on the other line.
    const Line& pointLine = thisIsPoint ? *this : other;
    const Line& realLine = thisIsPoint ? other : *this;
    const Vector m = pointLine.start;
    const float t = projectionParameter(realLine.start, realLine.end, m);
    const Vector foot = realLine.getPointAtParameter(t);
    const Vector miss = foot - m;
    if (miss.dot(miss) != 0.0f) {
        return false;
    }
    constexpr float kPointParameter = 0.5f;
    if (segmentsOnly && !inUnitRange(t)) {
        return false;
    }
    store(outPoint, m);
    store(outThis, thisIsPoint ? kPointParameter : t);
    store(outOther, thisIsPoint ? t : kPointParameter);
    return true;
}

bool Line::getIntersectionWithTolerance(const Line& other, float tolerance, Vector* outPoint, float* outThis,
                                        float* outOther) const {
    if (hasNaN(*this, other)) {
        return false;
    }
    const Vector d1 = end - start;
    const Vector d2 = other.end - other.start;
    const double tol = tolerance;
    if (std::fabs(crossDouble(d1, d2)) <= tol || std::fabs(crossDouble(d1, start - other.start)) <= tol ||
        std::fabs(crossDouble(d2, other.start - start)) <= tol) {
        return false;
    }
    float tThis = 0.0f;
    float tOther = 0.0f;
    getCrossingParameters(other, &tThis, &tOther);
    storeCrossing(other, tThis, tOther, outPoint, outThis, outOther);
    return true;
}

bool Line::intersectsSegment(const Line& other) const {
    if (hasNaN(*this, other)) {
        return false;
    }
    const Vector d1 = end - start;
    const Vector d2 = other.end - other.start;
    const double tolerance = static_cast<double>(kSegmentTestTolerance * d1.getLength() * d2.getLength());
    const double denominator = crossDouble(d1, d2);
    if (std::fabs(denominator) > tolerance) {
        const double a0 = crossDouble(d2, start - other.start);
        const double a1 = crossDouble(d2, end - other.start);
        const double b0 = crossDouble(d1, other.start - start);
        const double b1 = crossDouble(d1, other.end - start);
        return inUnitRange(static_cast<float>(a0 / (a0 - a1))) && inUnitRange(static_cast<float>(b0 / (b0 - b1)));
    }
    if (!(std::fabs(crossDouble(d1, other.start - start)) <= tolerance &&
          std::fabs(crossDouble(d2, start - other.start)) <= tolerance)) {
        return false;
    }
    return inUnitRange(projectionParameter(other.start, other.end, start)) ||
           inUnitRange(projectionParameter(other.start, other.end, end)) ||
           inUnitRange(projectionParameter(start, end, other.start)) ||
           inUnitRange(projectionParameter(start, end, other.end));
}

bool Line::isPointOnLine(const Vector& point, float* outT) const { return isPointOnLine(start, end, point, outT); }

bool Line::isPointOnHalfLine(const Vector& point, float* outT) const {
    return isPointOnHalfLine(start, end, point, outT);
}

bool Line::isPointOnSegment(const Vector& point, bool excludeEnd, float* outT) const {
    return isPointOnSegment(start, end, point, excludeEnd, outT);
}

float Line::getProjectionRatio(const Vector& point) const {
    return start == end ? 0.0f : projectionParameter(start, end, point);
}

bool Line::isPointOnLine(const Vector& a, const Vector& b, const Vector& point, float* outT) {
    if (a == b) {
        store(outT, 0.0f);
        return point == a;
    }
    store(outT, projectionParameter(a, b, point));
    const double c = (static_cast<double>(point.y) - a.y) * (static_cast<double>(b.x) - a.x) -
                     (static_cast<double>(b.y) - a.y) * (static_cast<double>(point.x) - a.x);
    return static_cast<float>(c) == 0.0f;
}

bool Line::isPointOnHalfLine(const Vector& a, const Vector& b, const Vector& point, float* outT) {
    float t = 0.0f;
    const bool onLine = isPointOnLine(a, b, point, &t);
    store(outT, t);
    return onLine && t >= 0.0f;
}

bool Line::isPointOnSegment(const Vector& a, const Vector& b, const Vector& point, bool excludeEnd, float* outT) {
    float t = 0.0f;
    const bool onLine = isPointOnLine(a, b, point, &t);
    store(outT, t);
    return onLine && inUnitRange(t) && !(excludeEnd && point == b);
}

Line Line::getShiftedLine(const Vector& offset) const {
    const float degrees = radiansToDegrees(std::atan2(end.y - start.y, end.x - start.x));
    const float radians = degreesToRadians(degrees);
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vector w(offset.x * c - offset.y * s, offset.x * s + offset.y * c);
    return Line(start + w, end + w);
}

bool Line::getDividedPoints(int count, std::vector<Vector>* out) const {
    if (out == nullptr) {
        return true;
    }
    for (int i = 0; i < count; ++i) {
        out->push_back(start + (end - start) * (static_cast<float>(i) / static_cast<float>(count)));
    }
    out->push_back(end);
    return true;
}

}  // namespace brelo
