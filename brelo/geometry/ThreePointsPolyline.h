#pragma once

#include <vector>

#include "brelo/geometry/Line.h"

namespace brelo {

// A segment with the point that comes before it on its path: the corner previous point ->
// start -> end. Cutting describes every segment of a cut curve and of a cutting polygon
// this way, so that a meeting at a vertex can be told apart as crossing or touching.
// A clone is a plain Line from start to end.
class ThreePointsPolyline : public Line {
public:
    // The segment has no previous leg: its incoming direction is its own direction.
    bool isFirstSegment = true;
    // The point before the start; not used for a first segment.
    Vector previousPoint;

    // A first segment.
    ThreePointsPolyline(const Vector& startPoint, const Vector& endPoint);
    ThreePointsPolyline(bool firstSegment, const Vector& previous, const Vector& startPoint, const Vector& endPoint);
    ThreePointsPolyline(const ThreePointsPolyline& other) = default;
    ThreePointsPolyline& operator=(const ThreePointsPolyline& other) = default;
    ~ThreePointsPolyline() override = default;

    // The corner of segment i of a segment list: the previous point is the start of the
    // segment before it (of the last one when closed); the first of an open list has none.
    static ThreePointsPolyline ofSegment(const std::vector<Line>& segments, int i, bool closed);

    // 0 on the path (exact test), 1 left of it when y points up (the inside of a left bend,
    // the outside of a right bend), 2 on the other side.
    int getSide(const Vector& point) const override;

    // Whether this corner, whose start lies on segment other, crosses other there:
    // CurveIntersectingPoint::Cross, Touch, or None when a leg runs along other or no side
    // can be told.
    int classifyVertexContact(const ThreePointsPolyline& other) const;
    // CurveIntersectingPoint::RunStart when this corner's outgoing leg runs along other
    // and its incoming leg does not, RunEnd for the reverse, None otherwise.
    int classifyRunContact(const ThreePointsPolyline& other) const;

    Vector getDirection() const { return end - start; }
    // The segment's own direction for a first segment, else start - previous point.
    Vector getIncomingDirection() const { return isFirstSegment ? end - start : start - previousPoint; }
    // The start itself for a first segment.
    Vector getEffectivePreviousPoint() const { return isFirstSegment ? start : previousPoint; }

private:
    // Shared first steps of both classifications: false when this start does not lie on
    // other (its end excluded); otherwise whether the incoming leg (run) and the outgoing
    // leg (next) lie along other.
    bool findLegsAlong(const ThreePointsPolyline& other, bool* run, bool* next) const;
};

}  // namespace brelo
