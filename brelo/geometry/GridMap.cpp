#include "brelo/geometry/GridMap.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/HalfLine.h"

namespace brelo {

namespace {

// Beyond this a cell coordinate is far outside any grid; it also keeps the conversion to
// int defined.
constexpr float kCoordinateLimit = 1.0e9f;

// floor((v - o) * n / e), converted by adding 0.1 and truncating towards zero. A
// coordinate that is not a number (NaN input, a grid without extent) goes to cell 0.
int getCellCoordinate(float value, float origin, float extent, int count) {
    const float k = std::floor((value - origin) * static_cast<float>(count) / extent);
    if (std::isnan(k)) {
        return 0;
    }
    return static_cast<int>(std::clamp(k, -kCoordinateLimit, kCoordinateLimit) + 0.1f);
}

void addColumnCells(int column, int firstRow, int lastRow, int columns, std::unordered_set<int>* cellSet) {
    for (int row = firstRow; row <= lastRow; ++row) {
        cellSet->insert(column + row * columns);
    }
}

}  // namespace

GridMap::GridMap(int columnCount, int rowCount, const Rectangle& area, const std::vector<Line>& edgeList,
                 float edgeMargin, bool keepEdgeCells)
    : columns(std::max(columnCount, 1)),
      rows(std::max(rowCount, 1)),
      bounds(area),
      edges(edgeList),
      cells(static_cast<size_t>(columns) * static_cast<size_t>(rows)),
      margin(edgeMargin) {
    if (keepEdgeCells) {
        edgeCells = std::make_unique<std::vector<std::vector<int>>>(edges.size());
    }
    build();
}

int GridMap::getColumn(float x) const { return getCellCoordinate(x, bounds.x, bounds.width, columns); }

int GridMap::getRow(float y) const { return getCellCoordinate(y, bounds.y, bounds.height, rows); }

int GridMap::getClampedColumn(float x) const { return std::clamp(getColumn(x), 0, columns - 1); }

int GridMap::getClampedRow(float y) const { return std::clamp(getRow(y), 0, rows - 1); }

const std::vector<int>& GridMap::getEdgeCells(int edge) const {
    static const std::vector<int> kNone;
    if (!edgeCells || edge < 0 || static_cast<size_t>(edge) >= edgeCells->size()) {
        return kNone;
    }
    return (*edgeCells)[static_cast<size_t>(edge)];
}

void GridMap::build() {
    std::unordered_set<int> cellSet;
    std::vector<int> sorted;
    for (size_t i = 0; i < edges.size(); ++i) {
        cellSet.clear();
        addEdgeCells(edges[i], &cellSet);
        // Ascending cell order keeps the edge lists independent of the hash set's order.
        sorted.assign(cellSet.begin(), cellSet.end());
        std::sort(sorted.begin(), sorted.end());
        for (int cell : sorted) {
            cells[static_cast<size_t>(cell)].push_back(static_cast<int>(i));
            if (edgeCells) {
                (*edgeCells)[i].push_back(cell);
            }
        }
    }
}

void GridMap::addSegmentCells(const Line& segment, std::unordered_set<int>* cellSet) const {
    const Vector start = segment.getStartPoint();
    const Vector end = segment.getEndPoint();
    const int startColumn = getClampedColumn(start.x);
    const int endColumn = getClampedColumn(end.x);
    const int startRow = getClampedRow(start.y);
    const int endRow = getClampedRow(end.y);
    if (startColumn == endColumn) {
        addColumnCells(startColumn, std::min(startRow, endRow), std::max(startRow, endRow), columns, cellSet);
        return;
    }
    // Walk the columns from the left end to the right end, each covering the rows between
    // where the segment enters and leaves it.
    const bool startIsLeft = start.x < end.x;
    const float leftX = startIsLeft ? start.x : end.x;
    const float spanX = std::fabs(end.x - start.x);
    const int firstColumn = std::min(startColumn, endColumn);
    const int lastColumn = std::max(startColumn, endColumn);
    int previousRow = startIsLeft ? startRow : endRow;
    for (int i = firstColumn; i <= lastColumn; ++i) {
        float leave;
        if (i == lastColumn) {
            leave = startIsLeft ? 1.0f : 0.0f;
        } else {
            leave = (bounds.x + static_cast<float>(i + 1) * bounds.width / static_cast<float>(columns) - leftX) /
                    spanX;
            if (!startIsLeft) {
                leave = 1.0f - leave;
            }
        }
        Vector leavePoint;
        segment.evaluate(leave, &leavePoint);
        const int row = getRow(leavePoint.y);
        addColumnCells(i, std::max(0, std::min(row, previousRow)), std::min(rows - 1, std::max(row, previousRow)),
                       columns, cellSet);
        previousRow = row;
    }
}

void GridMap::addDiscCells(const Vector& centre, float radius, std::unordered_set<int>* cellSet) const {
    const int firstColumn = getClampedColumn(centre.x - radius);
    const int lastColumn = getClampedColumn(centre.x + radius);
    const int firstRow = getClampedRow(centre.y - radius);
    const int lastRow = getClampedRow(centre.y + radius);
    if (firstColumn == lastColumn) {
        addColumnCells(firstColumn, firstRow, lastRow - 1, columns, cellSet);
    }
    for (int i = firstColumn; i <= lastColumn; ++i) {
        if (i == lastColumn) {
            cellSet->insert(i + getClampedRow(centre.y) * columns);
        }
        const float border = bounds.x + static_cast<float>(i + 1) * bounds.width / static_cast<float>(columns);
        const float offset = border - centre.x;
        const float squared = radius * radius - offset * offset;
        if (squared >= 0.0f) {
            const float halfHeight = std::sqrt(squared);
            addColumnCells(i, getClampedRow(centre.y - halfHeight), getClampedRow(centre.y + halfHeight), columns,
                           cellSet);
        }
    }
}

void GridMap::addEdgeCells(const Line& segment, std::unordered_set<int>* cellSet) const {
    if (!(margin > 0.0f)) {
        addSegmentCells(segment, cellSet);
        return;
    }
    const Vector start = segment.getStartPoint();
    const Vector end = segment.getEndPoint();
    Vector normal(-(end.y - start.y), end.x - start.x);
    normal.normalize();
    const Vector shift = normal * margin;
    std::unordered_set<int> band;
    addSegmentCells(Line(start + shift, end + shift), &band);
    addSegmentCells(Line(start - shift, end - shift), &band);
    addDiscCells(start, margin, &band);
    addDiscCells(end, margin, &band);
    // Fill every row of the band between its first and last cell; the sentinel closes the
    // last row.
    std::vector<int> sorted(band.begin(), band.end());
    sorted.push_back(columns * rows);
    std::sort(sorted.begin(), sorted.end());
    int rowFirst = sorted.front();
    int rowLast = rowFirst;
    for (size_t k = 1; k < sorted.size(); ++k) {
        const int cell = sorted[k];
        if (cell / columns == rowFirst / columns) {
            rowLast = cell;
            continue;
        }
        for (int c = rowFirst; c <= rowLast; ++c) {
            cellSet->insert(c);
        }
        rowFirst = cell;
        rowLast = cell;
    }
}

void GridMap::addHalfLineCells(const HalfLine& ray, std::unordered_set<int>* cellSet) const {
    Line visible;
    if (ray.getSegmentInRectangle(bounds, &visible)) {
        addEdgeCells(visible, cellSet);
    }
}

std::unordered_set<int> GridMap::getEdgesInCells(const std::unordered_set<int>& cellSet) const {
    std::unordered_set<int> found;
    for (int cell : cellSet) {
        if (cell >= 0 && static_cast<size_t>(cell) < cells.size()) {
            found.insert(cells[static_cast<size_t>(cell)].begin(), cells[static_cast<size_t>(cell)].end());
        }
    }
    return found;
}

int GridMap::getWindingNumber(const Vector& point) const {
    const HalfLine ray(point, 0.0f);
    const int column = getClampedColumn(point.x);
    const int row = getClampedRow(point.y);
    std::vector<int> listed;
    for (int c = column; c < columns; ++c) {
        const std::vector<int>& cellEdges = cells[static_cast<size_t>(c + row * columns)];
        listed.insert(listed.end(), cellEdges.begin(), cellEdges.end());
    }
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    int winding = 0;
    for (int edge : listed) {
        winding += ray.getCrossingSign(edges[static_cast<size_t>(edge)]);
    }
    return winding;
}

bool GridMap::contains(const Vector& point) const { return getWindingNumber(point) % 2 != 0; }

bool GridMap::containsNonZero(const Vector& point) const { return getWindingNumber(point) != 0; }

bool GridMap::isOnEdge(const Vector& point) const {
    const int cell = getClampedColumn(point.x) + getClampedRow(point.y) * columns;
    for (int edge : cells[static_cast<size_t>(cell)]) {
        if (edges[static_cast<size_t>(edge)].isPointOnSegment(point, false, nullptr)) {
            return true;
        }
    }
    return false;
}

}  // namespace brelo
