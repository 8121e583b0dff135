#include "brelo/geometry/GridMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

#include "brelo/geometry/HalfLine.h"
#include "brelo/geometry/UnionRanges.h"

using brelo::GridMap;
using brelo::HalfLine;
using brelo::Line;
using brelo::Rectangle;
using brelo::Vector;

namespace {

std::vector<Line> edgesOf(const std::vector<Vector>& polygon) {
    std::vector<Line> edges;
    for (size_t i = 0; i < polygon.size(); ++i) {
        edges.emplace_back(polygon[i], polygon[(i + 1) % polygon.size()]);
    }
    return edges;
}

std::set<int> cellsOf(const Line& edge, float margin) {
    const GridMap map(10, 10, Rectangle(0, 0, 10, 10), {edge}, margin, true);
    return std::set<int>((*map.edgeCells)[0].begin(), (*map.edgeCells)[0].end());
}

std::set<int> range(int from, int to) {
    std::set<int> cells;
    for (int i = from; i <= to; ++i) {
        cells.insert(i);
    }
    return cells;
}

std::set<int> unite(std::set<int> a, const std::set<int>& b) {
    a.insert(b.begin(), b.end());
    return a;
}

}  // namespace

TEST(GridMapTest, SquareInsideOutsideAndOnEdge) {
    const GridMap map(10, 10, Rectangle(0, 0, 10, 10), edgesOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0.0f, false);
    EXPECT_EQ(1, std::abs(map.getWindingNumber(Vector(5, 5))));
    EXPECT_TRUE(map.contains(Vector(5, 5)));
    EXPECT_TRUE(map.containsNonZero(Vector(5, 5)));
    EXPECT_EQ(0, map.getWindingNumber(Vector(-3, 5)));
    EXPECT_FALSE(map.contains(Vector(-3, 5)));
    EXPECT_FALSE(map.contains(Vector(5, 20)));
    EXPECT_FALSE(map.contains(Vector(15, 5)));
    EXPECT_TRUE(map.isOnEdge(Vector(10, 5)));
    EXPECT_TRUE(map.isOnEdge(Vector(0, 0)));
    EXPECT_FALSE(map.isOnEdge(Vector(5, 5)));
    EXPECT_FALSE(map.isOnEdge(Vector(10.5f, 5)));
}

TEST(GridMapTest, EvenOddAndNonZeroRulesDiffer) {
    // The square wound twice.
    const GridMap map(4, 4, Rectangle(0, 0, 10, 10),
                      edgesOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}}), 0.0f, false);
    EXPECT_EQ(2, std::abs(map.getWindingNumber(Vector(5, 5))));
    EXPECT_FALSE(map.contains(Vector(5, 5)));
    EXPECT_TRUE(map.containsNonZero(Vector(5, 5)));
}

TEST(GridMapTest, SegmentCellsFollowTheColumnWalk) {
    EXPECT_EQ(range(31, 37), cellsOf(Line(Vector(1.5f, 3.5f), Vector(7.5f, 3.5f)), 0.0f));
    EXPECT_EQ((std::set<int>{14, 24, 34, 44, 54, 64}), cellsOf(Line(Vector(4.5f, 1.5f), Vector(4.5f, 6.5f)), 0.0f));
    EXPECT_EQ((std::set<int>{0, 10, 11, 21, 22, 32, 33}), cellsOf(Line(Vector(0.5f, 0.5f), Vector(3.5f, 3.5f)), 0.0f));
    EXPECT_EQ((std::set<int>{0, 10, 11, 21, 22, 32, 33}), cellsOf(Line(Vector(3.5f, 3.5f), Vector(0.5f, 0.5f)), 0.0f));
    // Beyond the bounds the columns are clamped to the border columns.
    EXPECT_EQ(range(50, 59), cellsOf(Line(Vector(-5, 5.5f), Vector(50, 5.5f)), 0.0f));
}

TEST(GridMapTest, MarginFillsTheBandAndTheEndDiscs) {
    const std::set<int> expected = unite(unite(range(41, 47), range(51, 58)), range(62, 67));
    EXPECT_EQ(expected, cellsOf(Line(Vector(2.5f, 5), Vector(7.5f, 5)), 1.0f));
    // A zero-length edge uses the normal (1, 0).
    EXPECT_EQ((std::set<int>{44, 54, 55, 56, 64}), cellsOf(Line(Vector(5, 5), Vector(5, 5)), 1.0f));
}

TEST(GridMapTest, KeptEdgeCellsAgreeWithTheCells) {
    const GridMap map(8, 6, Rectangle(-20, -10, 40, 30),
                      edgesOf({{-15, -5}, {10, -8}, {18, 15}, {-5, 12}, {0, 3}}), 2.5f, true);
    ASSERT_TRUE(map.edgeCells.has_value());
    for (size_t edge = 0; edge < map.edges.size(); ++edge) {
        EXPECT_FALSE((*map.edgeCells)[edge].empty());
        for (int cell : (*map.edgeCells)[edge]) {
            const std::vector<int>& listed = map.getCellEdges(cell);
            EXPECT_NE(listed.end(), std::find(listed.begin(), listed.end(), static_cast<int>(edge)));
        }
    }
    EXPECT_EQ(*map.edgeCells, std::vector<std::vector<int>>({map.getEdgeCells(0), map.getEdgeCells(1),
                                                              map.getEdgeCells(2), map.getEdgeCells(3),
                                                              map.getEdgeCells(4)}));
    EXPECT_TRUE(map.getEdgeCells(9).empty());
    EXPECT_TRUE(map.getCellEdges(-1).empty());
    GridMap::CellSet cells{0, 1, 2, 3, 4, 5, 6, 7};
    const GridMap::CellSet edgesInTopRow = map.getEdgesInCells(cells);
    EXPECT_TRUE(edgesInTopRow.count(0) == 1);
}

TEST(GridMapTest, HalfLineCellsRunToTheBorder) {
    const GridMap map(10, 10, Rectangle(0, 0, 10, 10), {}, 0.0f, false);
    GridMap::CellSet cells;
    map.addHalfLineCells(HalfLine(Vector(-5, 5.5f), 0), &cells);
    EXPECT_EQ(range(50, 59), std::set<int>(cells.begin(), cells.end()));
    cells.clear();
    map.addHalfLineCells(HalfLine(Vector(-5, 5.5f), 180), &cells);
    EXPECT_TRUE(cells.empty());
}

TEST(GridMapTest, DegenerateInputGivesPlainAnswers) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const GridMap empty(0, -3, Rectangle(), {}, 0.0f, true);
    EXPECT_EQ(1, empty.columns);
    EXPECT_FALSE(empty.contains(Vector(1, 1)));
    EXPECT_FALSE(empty.isOnEdge(Vector(1, 1)));

    const GridMap broken(5, 5, Rectangle(0, 0, 10, 10), edgesOf({{0, 0}, {nan, 3}, {10, 10}}), 1.0f, true);
    broken.contains(Vector(nan, nan));
    broken.isOnEdge(Vector(2, 2));

    // A flat polygon (all points on one line) contains nothing.
    const GridMap flat(5, 5, Rectangle(0, 0, 10, 10), edgesOf({{0, 0}, {5, 5}, {10, 10}}), 0.0f, false);
    EXPECT_FALSE(flat.contains(Vector(5, 4)));
    EXPECT_TRUE(flat.isOnEdge(Vector(5, 5)));
}

TEST(UnionRangesTest, OverlappingRangesCountOnce) {
    brelo::UnionRanges<double> ranges;
    EXPECT_TRUE(ranges.isEmpty());
    ranges.addRange(1.0, 1.5);
    ranges.addRange(1.6, 2.0);
    EXPECT_NEAR(0.9, ranges.getCoveredLength(0.5, 2.0), 1e-12);
    ranges.addRange(1.2, 1.8);
    EXPECT_NEAR(1.0, ranges.getCoveredLength(0.5, 2.0), 1e-12);
    EXPECT_NEAR(0.5, ranges.getCoveredLength(1.5, 2.0), 1e-12);
    // Touching ranges: the start sorts before the end at equal values.
    ranges.clear();
    ranges.addRange(0.0, 1.0);
    ranges.addRange(1.0, 2.0);
    EXPECT_NEAR(2.0, ranges.getCoveredLength(0.0, 3.0), 1e-12);
    ranges.removeRange(0.0, 1.0);
    EXPECT_NEAR(1.0, ranges.getCoveredLength(0.0, 3.0), 1e-12);
    EXPECT_EQ(2u, ranges.getEndpoints().size());
    ranges.removeRange(5.0, 6.0);
    EXPECT_EQ(2u, ranges.getEndpoints().size());
}
