#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "brelo/geometry/Vector.h"

namespace brelo {

class Polyline;

// Triangulates a simple counter-clockwise polygon with optional holes: a plane sweep adds
// diagonals until every piece is y-monotone, then each piece is triangulated by a stack
// walk. Created for one call; the polygons are borrowed.
class PolygonTriangulator {
public:
    static constexpr int32_t Regular = 0;
    static constexpr int32_t Start = 1;
    static constexpr int32_t End = 2;
    static constexpr int32_t Split = 3;
    static constexpr int32_t Merge = 4;
    // Room in the vertex table per input vertex: diagonals add two records each.
    static constexpr size_t kTableRoomPerVertex = 3;

    // One record of the sweep's vertex table; the polygons are cycles through
    // previous and next.
    struct SweepVertex {
        Vector position;
        int64_t previous = 0;
        int64_t next = 0;
        int32_t type = Regular;
        bool isVisited = false;
    };

    // A sweep status entry: the edge from record edge's position to its successor's as it
    // was when inserted. The index follows the edge when a diagonal moves it to a copy.
    struct StatusEntry {
        mutable int64_t edge = 0;
        Vector start;
        Vector end;
    };

    struct StatusOrder {
        bool operator()(const StatusEntry& a, const StatusEntry& b) const;
    };

    using Status = std::set<StatusEntry, StatusOrder>;
    // Per record: its edge's entry in the status, or the status's end for none.
    using StatusRefs = std::vector<Status::iterator>;

    explicit PolygonTriangulator(const Polyline* outerPolygon) : outer(outerPolygon) {}
    virtual ~PolygonTriangulator() = default;

    // Cuts the polygons (the outer one, then the reversed holes) into y-monotone pieces.
    virtual bool makeMonotone(const std::vector<Polyline>& polygons, std::vector<Polyline>* pieces);
    // Joins records a and b by a diagonal: two copies are appended and each ring keeps one
    // copy of both ends. False when the table has no room left.
    virtual bool addDiagonal(std::vector<SweepVertex>* table, int64_t* count, int64_t a, int64_t b,
                             StatusRefs* statusRefs, Status* status, std::vector<int64_t>* anchors);
    virtual const std::vector<const Polyline*>& getHoles() const { return holes; }
    virtual void setHoles(const std::vector<const Polyline*>& holeList) { holes = holeList; }
    // Appends three points per triangle; pieces (may be null) receives the monotone pieces.
    // Holes that are not simple counter-clockwise polygons are skipped.
    virtual bool triangulate(std::vector<Vector>* triangles, std::vector<Polyline>* pieces);

    // Fewer than three points or a piece that is not y-monotone adds nothing and fails.
    bool triangulateMonotone(const Polyline& piece, std::vector<Vector>* triangles) const;

    // p lies above q: higher y, or on equal y the greater x.
    static bool isAbove(const Vector& p, const Vector& q) { return p.y > q.y || (p.y == q.y && p.x > q.x); }

private:
    const Polyline* outer = nullptr;
    std::vector<const Polyline*> holes;
};

}  // namespace brelo
