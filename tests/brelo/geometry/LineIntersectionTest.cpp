#include "brelo/geometry/LineIntersection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "brelo/geometry/Line.h"

using brelo::Line;
using brelo::LineIntersection;
using brelo::Vector;

namespace {

using Crossings = std::map<std::pair<float, float>, std::set<int>>;

// Runs the sweep and checks that both maps tell the same story.
Crossings sweep(const std::vector<Line>& lines) {
    LineIntersection::PointsByLine pointsByLine;
    LineIntersection::LinesByPoint linesByPoint;
    LineIntersection::getIntersections(lines, &pointsByLine, &linesByPoint);
    Crossings crossings;
    size_t recorded = 0;
    for (const auto& [point, indexes] : linesByPoint) {
        crossings[{point.x, point.y}].insert(indexes.begin(), indexes.end());
        for (int s : indexes) {
            EXPECT_EQ(1u, pointsByLine[s].count(point)) << s;
        }
        recorded += indexes.size();
    }
    size_t mirrored = 0;
    for (const auto& [s, points] : pointsByLine) {
        mirrored += points.size();
    }
    EXPECT_EQ(recorded, mirrored);
    return crossings;
}

Line segment(float x0, float y0, float x1, float y1) { return Line(Vector(x0, y0), Vector(x1, y1)); }

std::set<std::pair<int, int>> pairsOf(const Crossings& crossings) {
    std::set<std::pair<int, int>> pairs;
    for (const auto& [point, indexes] : crossings) {
        for (int a : indexes) {
            for (int b : indexes) {
                if (a < b) {
                    pairs.emplace(a, b);
                }
            }
        }
    }
    return pairs;
}

std::set<std::pair<int, int>> bruteForcePairs(const std::vector<Line>& lines) {
    std::set<std::pair<int, int>> pairs;
    for (size_t i = 0; i < lines.size(); ++i) {
        for (size_t j = i + 1; j < lines.size(); ++j) {
            // Two single points at one place meet, though the segment test (whose tolerance is
            // then 0) does not say so.
            const bool samePoint = lines[i].getStartPoint() == lines[i].getEndPoint() &&
                                   lines[j].getStartPoint() == lines[j].getEndPoint() &&
                                   lines[i].getStartPoint() == lines[j].getStartPoint();
            if (samePoint || lines[i].getSegmentIntersection(lines[j], nullptr, nullptr, nullptr)) {
                pairs.emplace(static_cast<int>(i), static_cast<int>(j));
            }
        }
    }
    return pairs;
}

}  // namespace

TEST(LineIntersectionTest, TableOfJunctions) {
    struct Case {
        const char* name;
        std::vector<Line> lines;
        Crossings expected;
    };
    const std::vector<Case> cases = {
        {"cross", {segment(0, 0, 10, 10), segment(10, 0, 0, 10)}, {{{5, 5}, {0, 1}}}},
        {"shared upper end", {segment(3, 1, 0, 9), segment(3, 1, 8, 4)}, {{{3, 1}, {0, 1}}}},
        {"shared lower end", {segment(0, 0, 5, 5), segment(10, 0, 5, 5)}, {{{5, 5}, {0, 1}}}},
        {"tee", {segment(0, 0, 10, 10), segment(5, 5, 5, 10)}, {{{5, 5}, {0, 1}}}},
        {"horizontal crossed", {segment(0, 5, 10, 5), segment(2, 0, 6, 10)}, {{{4, 5}, {0, 1}}}},
        {"starts on horizontal", {segment(0, 5, 10, 5), segment(4, 5, 4, 9)}, {{{4, 5}, {0, 1}}}},
        {"ends on horizontal", {segment(0, 5, 10, 5), segment(4, 0, 7, 5)}, {{{7, 5}, {0, 1}}}},
        {"point on segment", {segment(0, 0, 0, 10), segment(0, 4, 0, 4)}, {{{0, 4}, {0, 1}}}},
        {"two points", {segment(2, 2, 2, 2), segment(2, 2, 2, 2)}, {{{2, 2}, {0, 1}}}},
        {"collinear inside", {segment(0, 0, 0, 10), segment(0, 2, 0, 5)}, {{{0, 2}, {0, 1}}, {{0, 5}, {0, 1}}}},
        {"collinear overlap", {segment(0, 0, 0, 10), segment(0, 5, 0, 15)}, {{{0, 5}, {0, 1}}}},
        {"disjoint", {segment(0, 0, 1, 1), segment(5, 0, 6, 1)}, {}},
        {"parallel", {segment(0, 0, 10, 10), segment(1, 0, 11, 10)}, {}},
        {"lone point", {segment(3, 3, 3, 3)}, {}},
        {"empty", {}, {}},
        {"three through one point",
         {segment(0, 0, 10, 10), segment(10, 0, 0, 10), segment(5, 0, 5, 10)},
         {{{5, 5}, {0, 1, 2}}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, sweep(c.lines)) << c.name;
    }
}

TEST(LineIntersectionTest, MissingOutputsAndRepeatedCalls) {
    const std::vector<Line> lines = {segment(0, 0, 10, 10), segment(10, 0, 0, 10)};
    LineIntersection::PointsByLine pointsByLine;
    LineIntersection::LinesByPoint linesByPoint;
    LineIntersection::getIntersections(lines, &pointsByLine, nullptr);
    LineIntersection::getIntersections(lines, nullptr, &linesByPoint);
    EXPECT_TRUE(pointsByLine.empty());
    EXPECT_TRUE(linesByPoint.empty());

    linesByPoint[Vector(99, 99)].insert(7);
    LineIntersection::getIntersections(lines, &pointsByLine, &linesByPoint);
    LineIntersection::getIntersections({segment(0, 0, 0, 4), segment(0, 4, 3, 9)}, &pointsByLine, &linesByPoint);
    EXPECT_EQ(3u, linesByPoint.size());
    EXPECT_EQ(1u, linesByPoint[Vector(99, 99)].size());
    EXPECT_EQ((std::unordered_set<int>{0, 1}), linesByPoint[Vector(5, 5)]);
    EXPECT_EQ((std::unordered_set<int>{0, 1}), linesByPoint[Vector(0, 4)]);
    EXPECT_EQ(2u, pointsByLine[0].size());
}

TEST(LineIntersectionTest, DegenerateCoordinatesEndTheSweep) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Line> lines = {segment(nan, 0, 5, 5), segment(0, nan, 5, 5), segment(nan, nan, nan, nan),
                               segment(0, 0, inf, 3),  segment(-inf, 2, 4, 2), segment(0, 0, 10, 10),
                               segment(10, 0, 0, 10),  segment(1, 1, 1, 1),   segment(0, 5, 10, 5)};
    for (int i = 0; i < 200; ++i) {
        lines.push_back(segment(static_cast<float>(i % 7), nan, static_cast<float>(i % 5), static_cast<float>(i)));
    }
    LineIntersection::PointsByLine pointsByLine;
    LineIntersection::LinesByPoint linesByPoint;
    LineIntersection::getIntersections(lines, &pointsByLine, &linesByPoint);
    EXPECT_TRUE(linesByPoint[Vector(5, 5)].count(5) == 1 && linesByPoint[Vector(5, 5)].count(6) == 1);
}

TEST(LineIntersectionTest, MatchesBruteForceOnRandomSegments) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> coordinate(0, 100);
        std::uniform_real_distribution<float> offset(-15, 15);
        std::vector<Line> lines;
        for (int i = 0; i < 400; ++i) {
            const Vector start(coordinate(random), coordinate(random));
            lines.emplace_back(start, start + Vector(offset(random), offset(random)));
        }
        const Crossings crossings = sweep(lines);
        const auto expected = bruteForcePairs(lines);
        EXPECT_GT(expected.size(), 100u);
        EXPECT_EQ(expected, pairsOf(crossings)) << "seed " << seed;
        for (const auto& [point, indexes] : crossings) {
            EXPECT_EQ(2u, indexes.size());
        }
    }
}

TEST(LineIntersectionTest, MatchesBruteForceOnAGrid) {
    // Whole-number end points with horizontal, vertical and diagonal directions give many
    // shared ends, T-junctions and crossings of three or more segments, all computed exactly.
    std::mt19937 random(9);
    std::uniform_int_distribution<int> coordinate(0, 12);
    std::uniform_int_distribution<int> length(0, 6);
    const Vector directions[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int round = 0; round < 20; ++round) {
        std::vector<Line> lines;
        for (int i = 0; i < 60; ++i) {
            const Vector start(static_cast<float>(coordinate(random)), static_cast<float>(coordinate(random)));
            const Vector direction = directions[i % 4];
            lines.emplace_back(start, start + direction * static_cast<float>(length(random)));
        }
        const auto found = pairsOf(sweep(lines));
        for (const auto& pair : bruteForcePairs(lines)) {
            const Line& a = lines[static_cast<size_t>(pair.first)];
            const Line& b = lines[static_cast<size_t>(pair.second)];
            // Crossings of non-parallel segments with length are the ones the sweep promises.
            if (a.getIntersection(b, nullptr, nullptr, nullptr) && a.getStartPoint() != a.getEndPoint() &&
                b.getStartPoint() != b.getEndPoint()) {
                EXPECT_EQ(1u, found.count(pair))
                    << a.getStartPoint().toString().toUtf8() << a.getEndPoint().toString().toUtf8() << " / "
                    << b.getStartPoint().toString().toUtf8() << b.getEndPoint().toString().toUtf8();
            }
        }
        // Nothing is reported that brute force does not confirm.
        const auto expected = bruteForcePairs(lines);
        for (const auto& pair : found) {
            EXPECT_EQ(1u, expected.count(pair)) << pair.first << " " << pair.second;
        }
    }
}
