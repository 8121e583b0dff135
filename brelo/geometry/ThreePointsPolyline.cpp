#include "brelo/geometry/ThreePointsPolyline.h"

#include "brelo/geometry/CurveIntersectingPoint.h"
#include "brelo/geometry/GeometryMath.h"

namespace brelo {

namespace {

constexpr int kSideOnPath = 0;
constexpr int kSideLeft = 1;
constexpr int kSideRight = 2;

}  // namespace

ThreePointsPolyline::ThreePointsPolyline(const Vector& startPoint, const Vector& endPoint)
    : Line(startPoint, endPoint), isFirstSegment(true), previousPoint(startPoint) {}

ThreePointsPolyline::ThreePointsPolyline(bool firstSegment, const Vector& previous, const Vector& startPoint,
                                         const Vector& endPoint)
    : Line(startPoint, endPoint), isFirstSegment(firstSegment), previousPoint(previous) {}

ThreePointsPolyline ThreePointsPolyline::ofSegment(const std::vector<Line>& segments, int i, bool closed) {
    const Line& segment = segments[static_cast<size_t>(i)];
    Vector previous;
    if (i > 0) {
        previous = segments[static_cast<size_t>(i - 1)].getStartPoint();
    } else if (closed) {
        previous = segments.back().getStartPoint();
    } else {
        previous = segment.getStartPoint();
    }
    return ThreePointsPolyline(i == 0 && !closed, previous, segment.getStartPoint(), segment.getEndPoint());
}

int ThreePointsPolyline::getSide(const Vector& point) const {
    const Vector previous = getEffectivePreviousPoint();
    if (isPointOnHalfLine(point, nullptr) || Vector::isOnRay(point, start, previous)) {
        return kSideOnPath;
    }
    const Vector direction = getDirection();
    const Vector incoming = getIncomingDirection();
    const Vector offset = point - start;
    const float turn = crossProductRounded(incoming, direction);
    const float a = crossProductRounded(direction, offset);
    const float b = crossProductRounded(incoming, offset);
    if (turn < 0.0f) {
        return (a >= 0.0f || b > 0.0f) ? kSideLeft : kSideRight;
    }
    if (turn == 0.0f && direction.dot(incoming) < 0.0f) {
        // The path turns straight back: everything off it lies on one side.
        return kSideLeft;
    }
    return (a >= 0.0f && b > 0.0f) ? kSideLeft : kSideRight;
}

bool ThreePointsPolyline::findLegsAlong(const ThreePointsPolyline& other, bool* run, bool* next) const {
    if (!other.isPointOnSegment(start, true, nullptr)) {
        return false;
    }
    if (start != other.start) {
        *run = !isFirstSegment && other.isPointOnLine(previousPoint, nullptr);
        *next = other.isPointOnLine(end, nullptr);
    } else {
        // Meeting at the other's corner: a leg lies along it when it runs on its forward leg
        // or back along its incoming leg.
        const Vector otherPrevious = other.getEffectivePreviousPoint();
        *run = !isFirstSegment && (other.isPointOnHalfLine(previousPoint, nullptr) ||
                                   Vector::isOnRay(previousPoint, other.start, otherPrevious));
        *next = other.isPointOnHalfLine(end, nullptr) || Vector::isOnRay(end, other.start, otherPrevious);
    }
    return true;
}

int ThreePointsPolyline::classifyVertexContact(const ThreePointsPolyline& other) const {
    bool run = false;
    bool next = false;
    if (!findLegsAlong(other, &run, &next) || run || next) {
        return CurveIntersectingPoint::None;
    }
    if (start != other.start) {
        const Vector otherDirection = other.getDirection();
        const float a = crossProductRounded(otherDirection, getEffectivePreviousPoint() - start);
        const float b = crossProductRounded(otherDirection, end - start);
        if (a == 0.0f || b == 0.0f) {
            return CurveIntersectingPoint::None;
        }
        return (static_cast<double>(a) * b < 0.0) ? CurveIntersectingPoint::Cross : CurveIntersectingPoint::Touch;
    }
    const int a = getSide(other.getEffectivePreviousPoint());
    const int b = getSide(other.end);
    if (a == kSideOnPath || b == kSideOnPath) {
        return CurveIntersectingPoint::None;
    }
    return a == b ? CurveIntersectingPoint::Touch : CurveIntersectingPoint::Cross;
}

int ThreePointsPolyline::classifyRunContact(const ThreePointsPolyline& other) const {
    bool run = false;
    bool next = false;
    if (!findLegsAlong(other, &run, &next)) {
        return CurveIntersectingPoint::None;
    }
    if (next && !run) {
        return CurveIntersectingPoint::RunStart;
    }
    if (run && !next) {
        return CurveIntersectingPoint::RunEnd;
    }
    return CurveIntersectingPoint::None;
}

}  // namespace brelo
