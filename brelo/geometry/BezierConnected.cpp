#include "brelo/geometry/BezierConnected.h"

namespace brelo {

namespace {

Vector midpointOf(const Vector& a, const Vector& b) { return (a + b) * 0.5f; }

}  // namespace

std::unique_ptr<Curve> BezierConnected::clone() const { return std::make_unique<BezierConnected>(*this); }

String BezierConnected::getClassName() const { return U"BezierConnected"; }

Vector BezierConnected::getStartPoint() const {
    if (points.empty()) {
        return {};
    }
    return closesSmoothly() ? midpointOf(points.front(), points.back()) : points.front();
}

Vector BezierConnected::getEndPoint() const {
    if (points.empty()) {
        return {};
    }
    return closesSmoothly() ? midpointOf(points.front(), points.back()) : points.back();
}

void BezierConnected::setStartPoint(const Vector& point) {
    if (!closesSmoothly()) {
        CurveConnected::setStartPoint(point);
    }
}

void BezierConnected::setEndPoint(const Vector& point) {
    if (!closesSmoothly()) {
        CurveConnected::setEndPoint(point);
    }
}

void BezierConnected::appendMethodType(String* out) const {
    switch (methodType) {
        case BezierConnectedControls:
            out->append(U"BezierConnectedControls");
            break;
        case BezierConnectedPassedPoints:
            out->append(U"BezierConnectedPassedPoints");
            break;
        default:
            out->append(U"Unknown");
            break;
    }
}

bool BezierConnected::getIsPassedPointsMethod() const { return methodType == BezierConnectedPassedPoints; }

int BezierConnected::getSegmentCount() const {
    const int n = getPointCount();
    if (methodType == BezierConnectedControls) {
        return n >= 2 ? n : 0;
    }
    if (methodType == BezierConnectedPassedPoints) {
        return std::max(n - 1, 0);
    }
    return -1;
}

void BezierConnected::setMethodType(int32_t value) {
    methodType = value;
    clearCache();
}

void BezierConnected::getSegmentPoints(int i, Vector* start, Vector* end, Vector* control) const {
    const int n = getPointCount();
    const int count = getSegmentCount();
    if (n == 0 || i < 0 || i >= count) {
        return;
    }
    const auto at = [this](int k) { return points[static_cast<size_t>(k)]; };
    if (methodType == BezierConnectedControls) {
        const bool closed = getIsClosed();
        *control = at(i);
        if (i > 0) {
            *start = midpointOf(at(i - 1), at(i));
        } else {
            *start = closed ? midpointOf(at(0), at(n - 1)) : at(0);
        }
        if (i < count - 1) {
            *end = midpointOf(at(i), at(i + 1));
        } else {
            *end = closed ? midpointOf(at(0), at(n - 1)) : at(n - 1);
        }
        if (!closed && i == 0) {
            *control = hasVelocity ? midpointOf(*start, *end) : at(0);
        } else if (!closed && i == count - 1) {
            *control = hasVelocity ? midpointOf(*start, *end) : at(n - 1);
        }
        return;
    }
    if (methodType == BezierConnectedPassedPoints) {
        *start = at(i);
        *end = n >= 2 ? at(i + 1) : at(i);
        if (hasVelocity) {
            *control = midpointOf(*start, *end);
        } else if (i == 0) {
            *control = at(0);
        } else if (i == count - 1) {
            *control = at(n - 1);
        } else {
            // Middle segments without velocity: the quadratic through the three points
            // around the segment's start keeps the chain smooth there.
            *control = *start + (*end - at(i - 1)) * 0.25f;
        }
    }
}

std::unique_ptr<Bezier> BezierConnected::makeSegment(int i) const {
    Vector start;
    Vector end;
    Vector control;
    getSegmentPoints(i, &start, &end, &control);
    return std::make_unique<Bezier>(start, control, end);
}

std::unique_ptr<Curve> BezierConnected::getSegmentCurve(int index) const { return makeSegment(index); }

float BezierConnected::getNearestLengthRatio(const Curve& segment, const Vector& point, int divisions,
                                             float step) const {
    float ratio = 0.0f;
    segment.getNearestPoint(true, point, nullptr, &ratio, divisions, step);
    return ratio;
}

bool BezierConnected::findInsertPosition(const Vector& point, Vector* outPoint, float* outRatio, int* outIndex,
                                         float tolerance, int searchDivisions, int divisions, float step) const {
    int i = 0;
    if (getPointCount() != 2 && !findNearestSegment(point, &i, tolerance, searchDivisions)) {
        return false;
    }
    if (outIndex != nullptr) {
        *outIndex = i;
    }
    if (getPointCount() <= 2 && hasVelocity) {
        return findNearestPointOfFewPoints(point, outPoint, outRatio);
    }
    const std::unique_ptr<Bezier> seg = makeSegment(i);
    float t = 0.0f;
    Vector nearest;
    seg->getNearestPoint(true, point, &nearest, &t, divisions, step);
    if (outPoint != nullptr) {
        *outPoint = nearest;
    }
    const float c = getNearestLengthRatio(*seg, getPoint(i), divisions, step);
    const int lastPoint = getPointCount() - 1;
    const bool after = (c <= t && i != lastPoint) || i == 0;
    if (!after && outIndex != nullptr) {
        --*outIndex;
    }
    if (outRatio != nullptr) {
        const float segLength = seg->getLength(kDefaultDivisions);
        float a = 0.0f;
        float b = 0.0f;
        if (after) {
            const std::unique_ptr<Bezier> nxt = makeSegment(i + 1);
            const float cNext =
                i + 1 == lastPoint ? 1.0f : getNearestLengthRatio(*nxt, getPoint(i + 1), divisions, step);
            a = (t - c) * segLength;
            b = (1.0f - t) * segLength + nxt->getLength(kDefaultDivisions) * cNext;
        } else {
            const std::unique_ptr<Bezier> prv = makeSegment(i - 1);
            const float cPrev = i - 1 == 0 ? 0.0f : getNearestLengthRatio(*prv, getPoint(i - 1), divisions, step);
            a = t * segLength + (1.0f - cPrev) * prv->getLength(kDefaultDivisions);
            b = (c - t) * segLength;
        }
        *outRatio = a / (a + b);
    }
    return true;
}

}  // namespace brelo
