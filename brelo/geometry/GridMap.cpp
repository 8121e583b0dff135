#include "brelo/geometry/GridMap.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/HalfLine.h"

namespace brelo {

namespace {

// Guards the conversion of a cell coordinate from float.
constexpr float kCellRounding = 0.1f;

// The cell coordinate of a value; unclamped results are saturated to [-1, count], which no
// caller can tell apart from farther cells outside the grid.
int cellCoordinate(float value, float origin, float extent, int count, bool clamped) {
    const float k = std::floor((value - origin) * static_cast<float>(count) / extent) + kCellRounding;
    int cell = 0;
    if (std::isnan(k)) {
        cell = 0;
    } else if (k <= -1.0f) {
        cell = -1;
    } else if (k >= static_cast<float>(count)) {
        cell = count;
    } else {
        cell = static_cast<int>(k);
    }
    return clamped ? std::clamp(cell, 0, count - 1) : cell;
}

}  // namespace

GridMap::GridMap(int columnCount, int rowCount, const Rectangle& area, const std::vector<Line>& edgeList,
                 float edgeMargin, bool keepEdgeCells)
    : columns(std::max(columnCount, 1)), rows(std::max(rowCount, 1)), bounds(area), edges(edgeList),
      margin(edgeMargin) {
    cells.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    if (keepEdgeCells) {
        edgeCells.emplace(edges.size());
    }
    build();
}

int GridMap::getColumn(float x, bool clamped) const {
    return cellCoordinate(x, bounds.x, bounds.width, columns, clamped);
}

int GridMap::getRow(float y, bool clamped) const { return cellCoordinate(y, bounds.y, bounds.height, rows, clamped); }

const std::vector<int>& GridMap::getCellEdges(int cell) const {
    static const std::vector<int> kNone;
    return cell >= 0 && static_cast<size_t>(cell) < cells.size() ? cells[static_cast<size_t>(cell)] : kNone;
}

const std::vector<int>& GridMap::getEdgeCells(int edge) const {
    static const std::vector<int> kNone;
    if (!edgeCells || edge < 0 || static_cast<size_t>(edge) >= edgeCells->size()) {
        return kNone;
    }
    return (*edgeCells)[static_cast<size_t>(edge)];
}

void GridMap::build() {
    const size_t cellCount = static_cast<size_t>(std::max(columns, 1)) * static_cast<size_t>(std::max(rows, 1));
    if (cells.size() != cellCount) {
        cells.resize(cellCount);
    }
    if (edgeCells && edgeCells->size() != edges.size()) {
        edgeCells->resize(edges.size());
    }
    for (size_t i = 0; i < edges.size(); ++i) {
        CellSet covered;
        addEdgeCells(edges[i], &covered);
        for (int cell : covered) {
            cells[static_cast<size_t>(cell)].push_back(static_cast<int>(i));
            if (edgeCells) {
                (*edgeCells)[i].push_back(cell);
            }
        }
    }
}

void GridMap::addColumnCells(int column, int fromRow, int toRow, CellSet* out) const {
    for (int row = fromRow; row <= toRow; ++row) {
        out->insert(column + row * columns);
    }
}

void GridMap::addSegmentCells(const Line& segment, CellSet* out) const {
    const Vector start = segment.getStartPoint();
    const Vector end = segment.getEndPoint();
    const int cs = getColumn(start.x, true);
    const int ce = getColumn(end.x, true);
    const int rs = getRow(start.y, true);
    const int re = getRow(end.y, true);
    if (cs == ce) {
        addColumnCells(cs, std::min(rs, re), std::max(rs, re), out);
        return;
    }
    const bool startIsLeft = cs < ce;
    const float leftX = startIsLeft ? start.x : end.x;
    const float span = std::fabs(end.x - start.x);
    const float columnWidth = bounds.width / static_cast<float>(columns);
    int previous = startIsLeft ? rs : re;
    const int first = std::min(cs, ce);
    const int last = std::max(cs, ce);
    for (int i = first; i <= last; ++i) {
        float f = 0.0f;
        if (i == last) {
            f = startIsLeft ? 1.0f : 0.0f;
        } else {
            f = (bounds.x + static_cast<float>(i + 1) * columnWidth - leftX) / span;
            if (!startIsLeft) {
                f = 1.0f - f;
            }
        }
        Vector p;
        segment.evaluate(f, &p);
        const int row = getRow(p.y, false);
        addColumnCells(i, std::max(0, std::min(row, previous)), std::min(rows - 1, std::max(row, previous)), out);
        previous = row;
    }
}

void GridMap::addDiscCells(const Vector& centre, float radius, CellSet* out) const {
    const int c0 = getColumn(centre.x - radius, true);
    const int c1 = getColumn(centre.x + radius, true);
    const int r0 = getRow(centre.y - radius, true);
    const int r1 = getRow(centre.y + radius, true);
    if (c0 == c1) {
        addColumnCells(c0, r0, r1 - 1, out);
    }
    const float columnWidth = bounds.width / static_cast<float>(columns);
    for (int i = c0; i <= c1; ++i) {
        if (i == c1) {
            out->insert(i + getRow(centre.y, true) * columns);
        }
        const float x = bounds.x + static_cast<float>(i + 1) * columnWidth;
        const float q = radius * radius - (x - centre.x) * (x - centre.x);
        if (q >= 0.0f) {
            const float w = std::sqrt(q);
            addColumnCells(i, getRow(centre.y - w, true), getRow(centre.y + w, true), out);
        }
    }
}

void GridMap::addEdgeCells(const Line& segment, CellSet* out) const {
    if (!(margin > 0.0f)) {
        addSegmentCells(segment, out);
        return;
    }
    const Vector start = segment.getStartPoint();
    const Vector end = segment.getEndPoint();
    Vector normal(-(end.y - start.y), end.x - start.x);
    normal.normalize();
    const Vector offset = normal * margin;
    CellSet band;
    addSegmentCells(Line(start + offset, end + offset), &band);
    addSegmentCells(Line(start - offset, end - offset), &band);
    addDiscCells(start, margin, &band);
    addDiscCells(end, margin, &band);

    // Fill every row of the band between its first and last cell.
    std::vector<int> sorted(band.begin(), band.end());
    sorted.push_back(columns * rows);
    std::sort(sorted.begin(), sorted.end());
    size_t runStart = 0;
    for (size_t i = 1; i < sorted.size(); ++i) {
        if (sorted[i] / columns != sorted[runStart] / columns) {
            for (int cell = sorted[runStart]; cell <= sorted[i - 1]; ++cell) {
                out->insert(cell);
            }
            runStart = i;
        }
    }
}

void GridMap::addHalfLineCells(const HalfLine& ray, CellSet* out) const {
    Line segment;
    if (ray.getSegmentInRectangle(bounds, &segment)) {
        addEdgeCells(segment, out);
    }
}

GridMap::CellSet GridMap::getEdgesInCells(const CellSet& cellIndices) const {
    CellSet result;
    for (int cell : cellIndices) {
        if (cell < 0 || static_cast<size_t>(cell) >= cells.size()) {
            continue;
        }
        result.insert(cells[static_cast<size_t>(cell)].begin(), cells[static_cast<size_t>(cell)].end());
    }
    return result;
}

int GridMap::getWindingNumber(const Vector& p) const {
    const HalfLine ray(p, 0.0f);
    const int column = getColumn(p.x, true);
    const int row = getRow(p.y, true);
    CellSet seen;
    int sum = 0;
    for (int c = column; c < columns; ++c) {
        for (int edge : cells[static_cast<size_t>(c + row * columns)]) {
            if (seen.insert(edge).second) {
                sum += ray.getCrossingSign(edges[static_cast<size_t>(edge)]);
            }
        }
    }
    return sum;
}

bool GridMap::contains(const Vector& p) const { return (getWindingNumber(p) % 2) != 0; }

bool GridMap::containsNonZero(const Vector& p) const { return getWindingNumber(p) != 0; }

bool GridMap::isOnEdge(const Vector& p) const {
    const int cell = getColumn(p.x, true) + getRow(p.y, true) * columns;
    for (int edge : cells[static_cast<size_t>(cell)]) {
        if (edges[static_cast<size_t>(edge)].isPointOnSegment(p, false, nullptr)) {
            return true;
        }
    }
    return false;
}

}  // namespace brelo
