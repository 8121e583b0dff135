#pragma once

#include <optional>
#include <unordered_set>
#include <vector>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

class HalfLine;

// Spatial index over the edges of a polygon: a uniform grid over a bounding rectangle
// whose cells list the edges passing through them (widened by a margin when one is
// given). Inside tests cast a ray against the edges of one grid row only.
//
// Cell coordinate of v on an axis with origin o, extent e and n cells:
// floor((v - o) n / e), plus 0.1 and truncated, clamped to [0, n - 1] where clamped.
class GridMap {
public:
    using CellSet = std::unordered_set<int>;

    int columns = 1;
    int rows = 1;
    Rectangle bounds;
    std::vector<Line> edges;
    // Edge indices per cell; cell index = column + row * columns.
    std::vector<std::vector<int>> cells;
    // Per edge, the cells it was entered in; only when asked for.
    std::optional<std::vector<std::vector<int>>> edgeCells;
    // Half-width of the band around each edge; 0 for plain edges.
    float margin = 0.0f;

    // Column and row counts below 1 count as 1.
    GridMap(int columnCount, int rowCount, const Rectangle& area, const std::vector<Line>& edgeList,
            float edgeMargin, bool keepEdgeCells);
    GridMap(const GridMap&) = default;
    GridMap& operator=(const GridMap&) = default;
    virtual ~GridMap() = default;

    // Enters every edge into its cells (and the cells into the edge's list when kept).
    void build();
    // Inside by the even-odd rule.
    bool contains(const Vector& p) const;
    // Inside by the non-zero winding rule.
    bool containsNonZero(const Vector& p) const;
    int getWindingNumber(const Vector& p) const;
    // On one of the edges listed in the point's cell, ends included.
    bool isOnEdge(const Vector& p) const;
    void addHalfLineCells(const HalfLine& ray, CellSet* out) const;
    CellSet getEdgesInCells(const CellSet& cellIndices) const;
    void addEdgeCells(const Line& segment, CellSet* out) const;
    void addSegmentCells(const Line& segment, CellSet* out) const;
    void addDiscCells(const Vector& centre, float radius, CellSet* out) const;

    int getColumn(float x, bool clamped) const;
    int getRow(float y, bool clamped) const;
    int getColumnCount() const { return columns; }
    int getRowCount() const { return rows; }
    const std::vector<Line>& getEdges() const { return edges; }
    // The edges listed in a cell (cell index = column + row * columns).
    const std::vector<int>& getCellEdges(int cell) const;
    // The cells an edge was entered in; empty unless they are kept.
    const std::vector<int>& getEdgeCells(int edge) const;

private:
    void addColumnCells(int column, int fromRow, int toRow, CellSet* out) const;
};

}  // namespace brelo
