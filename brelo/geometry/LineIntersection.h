#pragma once

#include <cstddef>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "brelo/geometry/Vector.h"

namespace brelo {

class Line;

// Finds every crossing among straight segments in one sweep (Bentley-Ottmann) and
// reports, for every crossing point, the segments that meet there. Shared end points,
// T-junctions, zero-length and overlapping collinear segments are all reported. The
// sweep line moves towards growing y; one call owns all working state.
class LineIntersection {
public:
    using IndexSet = std::unordered_set<int>;
    // Only ever added to, so repeated calls accumulate.
    using PointsByLine = std::unordered_map<int, std::unordered_set<Vector>>;
    using LinesByPoint = std::unordered_map<Vector, IndexSet>;

    struct LineEvent {
        static constexpr int kKindStart = 0;
        static constexpr int kKindCrossing = 1;
        static constexpr int kKindEnd = 2;

        Vector point;
        // Segments whose upper end, interior or lower end is the point.
        IndexSet startLines;
        IndexSet crossingLines;
        IndexSet endLines;

        LineEvent(int kind, const Vector& eventPoint, IndexSet lines);
    };

    // Segments are named by their index in lines. Nothing is reported unless both maps are given.
    static void getIntersections(const std::vector<Line>& lines, PointsByLine* pointsByLine,
                                 LinesByPoint* linesByPoint);

protected:
    // By y, then by x (NaN after every number so that the order stays strict).
    struct SweepOrder {
        bool operator()(const Vector& a, const Vector& b) const;
    };
    // At most one event per point, in sweep order.
    using EventQueue = std::map<Vector, LineEvent, SweepOrder>;
    using NewEvents = std::unordered_map<Vector, IndexSet>;
    using Status = std::vector<int>;
    using IndexList = std::vector<int>;

    // What the sweep reads of one segment, taken from its Line once.
    struct Segment {
        Vector start;
        Vector end;
        // First and second end in sweep order.
        Vector upper;
        Vector lower;
        // Direction from upper to lower end in degrees; collinear segments share it exactly.
        float angle = 0.0f;
        bool horizontal = false;
        bool degenerate = false;
    };
    using Segments = std::vector<Segment>;

    // x of each segment on the current sweep line, indexed by segment; clear() is O(1).
    class XCache {
    public:
        explicit XCache(size_t segmentCount) : values(segmentCount), stamps(segmentCount, 0) {}
        const float* find(int s) const;
        // Keeps an existing entry.
        void emplace(int s, float x);
        void clear() { ++generation; }

    private:
        std::vector<float> values;
        std::vector<unsigned> stamps;
        unsigned generation = 1;
    };

    static Segments readSegments(const std::vector<Line>& lines);
    static void createEvents(const Segments& lines, EventQueue* queue);
    static void cacheEventPositions(EventQueue::const_iterator first, const EventQueue& queue, XCache* cache);
    static void updateStatus(const LineEvent& event, const Segments& lines, Status* status, XCache* cache);
    static void reportIntersections(const LineEvent& event, const Segments& lines, const Status& status,
                                    const IndexSet& activeHorizontals, XCache* cache, PointsByLine* pointsByLine,
                                    LinesByPoint* linesByPoint, size_t* first, size_t* last);
    static void addNewEvents(const LineEvent& event, const std::vector<Line>& lineValues, const Segments& lines,
                             const Status& status, size_t first, size_t last, XCache* cache,
                             IndexSet* activeHorizontals, EventQueue* queue);
    static void getEdgeLinesOnEventPoint(const LineEvent& event, const Segments& lines, const Status& status,
                                         size_t first, size_t last, IndexList* leftEdge, IndexList* rightEdge,
                                         NewEvents* newEvents);
    static void getNeighborLines(float y, const Segments& lines, const Status& status, size_t first, size_t last,
                                 IndexList* leftNeighbors, IndexList* rightNeighbors, XCache* cache);
    static void getIntersectionWithNextLines(Vector eventPoint, const std::vector<Line>& lineValues,
                                             const Segments& lines, IndexList leftEdge, IndexList rightEdge,
                                             IndexList leftNeighbors, IndexList rightNeighbors,
                                             NewEvents* newEvents);
    static void checkHorizontalLines(const LineEvent& event, const Segments& lines, const Status& status,
                                     size_t last, XCache* cache, IndexSet* activeHorizontals,
                                     NewEvents* newEvents);
};

}  // namespace brelo
