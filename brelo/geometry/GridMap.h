#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

class HalfLine;

// Spatial index over the edges of a polygon: a uniform grid over a bounding rectangle
// where each cell lists the edges passing through it, optionally widened by a margin. It
// answers the questions that cutting and overlap tests ask many times (inside by the
// even-odd or non-zero rule, on an edge, which edges are near) from one row or one cell
// instead of all edges.
class GridMap {
public:
    // Copies bounds and edges and fills the cells. keepEdgeCells also keeps, for every
    // edge, the list of cells it was entered in.
    GridMap(int columnCount, int rowCount, const Rectangle& area, const std::vector<Line>& edgeList,
            float edgeMargin, bool keepEdgeCells);
    virtual ~GridMap() = default;

    GridMap(const GridMap&) = delete;
    GridMap& operator=(const GridMap&) = delete;

    // Enters every edge in the cells its walk covers; the constructor calls it.
    void build();

    bool contains(const Vector& point) const;
    bool containsNonZero(const Vector& point) const;
    // Sum of the crossing signs of the ray from the point towards +x with the edges listed
    // in the point's row from its column to the last.
    int getWindingNumber(const Vector& point) const;
    // An edge listed in the point's cell contains it, ends included.
    bool isOnEdge(const Vector& point) const;

    void addHalfLineCells(const HalfLine& ray, std::unordered_set<int>* cellSet) const;
    std::unordered_set<int> getEdgesInCells(const std::unordered_set<int>& cellSet) const;
    void addEdgeCells(const Line& segment, std::unordered_set<int>* cellSet) const;
    void addSegmentCells(const Line& segment, std::unordered_set<int>* cellSet) const;
    void addDiscCells(const Vector& centre, float radius, std::unordered_set<int>* cellSet) const;

    // Cell index = column + row * columns.
    const std::vector<int>& getCellEdges(int cell) const { return cells[static_cast<size_t>(cell)]; }
    // Empty unless the edge cells are kept.
    const std::vector<int>& getEdgeCells(int edge) const;
    const std::vector<Line>& getEdges() const { return edges; }
    int getColumnCount() const { return columns; }
    int getRowCount() const { return rows; }

private:
    int getColumn(float x) const;
    int getRow(float y) const;
    int getClampedColumn(float x) const;
    int getClampedRow(float y) const;

    int columns;
    int rows;
    Rectangle bounds;
    std::vector<Line> edges;
    std::vector<std::vector<int>> cells;
    std::unique_ptr<std::vector<std::vector<int>>> edgeCells;
    float margin;
};

}  // namespace brelo
