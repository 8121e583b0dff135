#pragma once

#include <list>
#include <memory>
#include <vector>

#include "brelo/geometry/Line.h"

namespace brelo {

class Polyline;

// Cuts a simple counter-clockwise polygon along a drawn segment into simple polygons. With
// a gap, the strip of that width centred on the segment is removed and the cut works with
// two lines, one on each side of it. Chords that lie wholly beyond one end of the segment
// stay uncut. Created for one split; the polygon is borrowed.
class PolygonSplitter {
public:
    // linePosition of points on a line of zero length.
    static constexpr float kNoLinePosition = 3.4028235e38f;

    // One point of the working ring.
    struct SplitVertex {
        Vector position;
        // Line::kSideOn, kSidePositive or kSideNegative.
        int sideOfFirstLine = 0;
        int sideOfSecondLine = 0;
        // Along the line the point lies on: 0 at its start, 1 at its end.
        float linePosition = 0.0f;
        SplitVertex* previous = nullptr;
        SplitVertex* next = nullptr;
        // Along the line from the first sorted point on it.
        float distance = 0.0f;
        bool isOriginal = false;
        // Its pair is bridged even where the drawn segment does not reach.
        bool isForced = false;
        bool isBridged = false;
        bool isVisited = false;
    };

    // Owns the records; they never move, so rings and lists point into it.
    using VertexList = std::list<SplitVertex>;
    using CrossPointList = std::vector<SplitVertex*>;

    explicit PolygonSplitter(const Polyline* polygonToCut) : polygon(polygonToCut) {}
    virtual ~PolygonSplitter() = default;

    virtual void createVertexList(const Line& line, float gap, VertexList* vertices, CrossPointList* crossPoints) const;
    // Side 1: the line moved by half the gap towards side 2; side 2: towards side 1.
    virtual Line getSplitLine(const Line& line, float gap, int side) const;
    // Points on the first line first, each line's points from its end towards its start.
    virtual void sortCrossPoints(const Line& line, float gap, CrossPointList* crossPoints) const;
    virtual float getProjection(const Line& line, const Vector& point) const;
    // Pairs entering and leaving points along the lines and bridges each splittable pair.
    virtual void connectCrossPoints(const Line& line, float gap, VertexList* vertices,
                                    CrossPointList* crossPoints) const;
    // The gap passes: they force pairs that must be bridged beyond the drawn segment.
    virtual void markStripDetours(const Line& line, float gap, VertexList* vertices,
                                  CrossPointList* crossPoints) const;
    virtual void markOppositeCrossings(const Line& line, float gap, VertexList* vertices,
                                       CrossPointList* crossPoints) const;
    virtual void markCollinearRuns(const Line& line, float gap, VertexList* vertices,
                                   CrossPointList* crossPoints) const;
    virtual bool isSplittablePair(const SplitVertex* a, const SplitVertex* b) const;
    // Appends each ring that has a point outside the strip and comes out simple and
    // counter-clockwise.
    virtual void collectPolygons(const Line& line, VertexList* vertices, float gap,
                                 std::vector<std::unique_ptr<Polyline>>* out) const;
    // Appends the pieces; nothing for a missing, self-intersecting or clockwise polygon.
    virtual void split(const Line& line, float gap, std::vector<std::unique_ptr<Polyline>>* out) const;

private:
    const Polyline* polygon = nullptr;
};

}  // namespace brelo
