#include "brelo/geometry/PolygonSplitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/engine/Random.h"
#include "tests/brelo/geometry/PolygonShapes.h"

using brelo::Line;
using brelo::Polyline;
using brelo::PolygonSplitter;
using brelo::Random;
using brelo::Vector;
using brelo::testing::makeClosedPolygon;
using brelo::testing::makeStarPolygon;
using brelo::testing::signedAreaOf;

namespace {

using Pieces = std::vector<std::unique_ptr<Polyline>>;

Polyline makeSquare() { return makeClosedPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }

Pieces splitOf(const Polyline& polygon, const Line& line, float gap) {
    Pieces pieces;
    polygon.splitByLine(line, gap, &pieces);
    return pieces;
}

double totalArea(const Pieces& pieces) {
    double sum = 0.0;
    for (const auto& piece : pieces) {
        sum += signedAreaOf(piece->getPoints());
    }
    return sum;
}

bool containsVertex(const Polyline& piece, const Vector& p) {
    const auto& points = piece.getPoints();
    return std::count(points.begin(), points.end(), p) == 1;
}

// The part of the polygon on the side of the line where cross(b - a, p - a) >= 0
// (Sutherland-Hodgman; a concave polygon may get zero-width bridges, which add no area).
std::vector<Vector> clipToHalfPlane(const std::vector<Vector>& points, const Vector& a, const Vector& b) {
    std::vector<Vector> out;
    const auto side = [&](const Vector& p) { return static_cast<double>((b - a).cross(p - a)); };
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector p = points[i];
        const Vector q = points[(i + 1) % points.size()];
        const double sp = side(p);
        const double sq = side(q);
        if (sp >= 0.0) {
            out.push_back(p);
        }
        if ((sp < 0.0) != (sq < 0.0) && sp != 0.0 && sq != 0.0) {
            const float t = static_cast<float>(sp / (sp - sq));
            out.push_back(p + (q - p) * t);
        }
    }
    return out;
}

}  // namespace

TEST(PolygonSplitterTest, ZeroGapCuts) {
    const Polyline square = makeSquare();
    Pieces pieces = splitOf(square, Line({5, -5}, {5, 15}), 0.0f);
    ASSERT_EQ(2u, pieces.size());
    for (const auto& piece : pieces) {
        EXPECT_DOUBLE_EQ(50.0, signedAreaOf(piece->getPoints()));
        EXPECT_TRUE(containsVertex(*piece, {5, 0}));
        EXPECT_TRUE(containsVertex(*piece, {5, 10}));
        EXPECT_TRUE(piece->getIsClosed());
    }

    // A segment reaching into the polygon cuts the whole chord.
    EXPECT_EQ(2u, splitOf(square, Line({5, -5}, {5, 3}), 0.0f).size());

    struct Uncut {
        const char* name;
        Line line;
    };
    const std::vector<Uncut> uncut{
        {"misses", Line({20, -5}, {20, 15})},
        {"stops short", Line({5, -5}, {5, -1})},
        {"starts beyond", Line({5, 12}, {5, 20})},
    };
    for (const Uncut& c : uncut) {
        SCOPED_TRACE(c.name);
        pieces = splitOf(square, c.line, 0.0f);
        ASSERT_EQ(1u, pieces.size());
        EXPECT_EQ(square.getPoints(), pieces[0]->getPoints());
        EXPECT_TRUE(pieces[0]->getIsClosed());
    }

    // Vertices on the cut line stay in both pieces once.
    const Polyline diamond = makeClosedPolygon({{5, 0}, {10, 5}, {5, 10}, {0, 5}});
    pieces = splitOf(diamond, Line({5, -5}, {5, 15}), 0.0f);
    ASSERT_EQ(2u, pieces.size());
    for (const auto& piece : pieces) {
        EXPECT_EQ(3, piece->getPointCount());
        EXPECT_TRUE(containsVertex(*piece, {5, 0}));
        EXPECT_TRUE(containsVertex(*piece, {5, 10}));
        EXPECT_DOUBLE_EQ(25.0, signedAreaOf(piece->getPoints()));
    }

    // A U crossed four times: the base and both arm tips.
    const Polyline u = makeClosedPolygon({{0, 0}, {30, 0}, {30, 20}, {20, 20}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
    pieces = splitOf(u, Line({-5, 15}, {35, 15}), 0.0f);
    ASSERT_EQ(3u, pieces.size());
    EXPECT_DOUBLE_EQ(500.0, totalArea(pieces));
    std::vector<double> areas;
    for (const auto& piece : pieces) {
        areas.push_back(signedAreaOf(piece->getPoints()));
    }
    std::sort(areas.begin(), areas.end());
    EXPECT_EQ((std::vector<double>{50.0, 50.0, 400.0}), areas);
}

TEST(PolygonSplitterTest, GapRemovesTheStrip) {
    const Polyline square = makeSquare();
    Pieces pieces = splitOf(square, Line({5, -5}, {5, 15}), 2.0f);
    ASSERT_EQ(2u, pieces.size());
    for (const auto& piece : pieces) {
        EXPECT_NEAR(40.0, signedAreaOf(piece->getPoints()), 1e-4);
        for (const Vector& p : piece->getPoints()) {
            EXPECT_TRUE(p.x <= 4.0001f || p.x >= 5.9999f) << p.x;
        }
    }
    // A gap wider than the polygon leaves nothing.
    EXPECT_TRUE(splitOf(square, Line({5, -5}, {5, 15}), 30.0f).empty());
    // A segment that stops short with a gap leaves the polygon whole.
    pieces = splitOf(square, Line({5, -5}, {5, -2}), 2.0f);
    ASSERT_EQ(1u, pieces.size());
    EXPECT_DOUBLE_EQ(100.0, signedAreaOf(pieces[0]->getPoints()));
    // An edge lying on one of the cut lines.
    pieces = splitOf(square, Line({-1, -5}, {-1, 15}), 2.0f);
    EXPECT_NEAR(100.0, totalArea(pieces), 1e-3);
}

TEST(PolygonSplitterTest, RefusesWhatIsNotASimplePolygon) {
    struct Case {
        const char* name;
        std::vector<Vector> points;
        Line line;
    };
    const std::vector<Case> cases{
        {"clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, Line({5, -5}, {5, 15})},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, Line({5, -5}, {5, 15})},
        {"empty", {}, Line({5, -5}, {5, 15})},
        {"zero-length line", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, Line({5, 5}, {5, 5})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (float gap : {0.0f, 1.0f}) {
            EXPECT_TRUE(splitOf(makeClosedPolygon(c.points), c.line, gap).empty());
        }
    }
    makeSquare().splitByLine(Line({5, -5}, {5, 15}), 0.0f, nullptr);
    PolygonSplitter missing(nullptr);
    Pieces pieces;
    missing.split(Line({0, 0}, {1, 1}), 0.0f, &pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST(PolygonSplitterTest, PartsAddUpToTheWhole) {
    Random random(2718);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const Polyline polygon = makeClosedPolygon(makeStarPolygon(&random, 3 + random.nextInt(40), {0, 0}, 10.0f, 100.0f));
        if (!polygon.isCounterClockwise()) {
            continue;
        }
        const float angle = random.nextFloat() * 2.0f * std::numbers::pi_v<float>;
        const Vector direction(std::cos(angle), std::sin(angle));
        const Vector through((random.nextFloat() - 0.5f) * 60.0f, (random.nextFloat() - 0.5f) * 60.0f);
        // Half of the rounds draw a segment that ends inside the polygon.
        const float reach = round % 2 == 0 ? 300.0f : 5.0f;
        const Line line(through - direction * 300.0f, through + direction * reach);
        const Pieces pieces = splitOf(polygon, line, 0.0f);
        ASSERT_FALSE(pieces.empty());
        const double area = signedAreaOf(polygon.getPoints());
        EXPECT_NEAR(area, totalArea(pieces), 1e-4 * area);
        for (const auto& piece : pieces) {
            EXPECT_TRUE(piece->isCounterClockwise());
        }
    }
}

TEST(PolygonSplitterTest, GapPiecesAddUpToTheWholeLessTheStrip) {
    Random random(31415);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const Polyline polygon = makeClosedPolygon(makeStarPolygon(&random, 3 + random.nextInt(30), {0, 0}, 20.0f, 100.0f));
        if (!polygon.isCounterClockwise()) {
            continue;
        }
        const float angle = random.nextFloat() * 2.0f * std::numbers::pi_v<float>;
        const Vector direction(std::cos(angle), std::sin(angle));
        const Vector normal(-direction.y, direction.x);
        const Vector through((random.nextFloat() - 0.5f) * 20.0f, (random.nextFloat() - 0.5f) * 20.0f);
        const float gap = 1.0f + random.nextFloat() * 5.0f;
        const Line line(through - direction * 300.0f, through + direction * 300.0f);
        const Pieces pieces = splitOf(polygon, line, gap);
        // The strip between the two cut lines, as a band clipped out of the polygon.
        const Vector a = line.getStartPoint() - normal * (gap / 2.0f);
        const Vector b = line.getEndPoint() - normal * (gap / 2.0f);
        const std::vector<Vector> band =
            clipToHalfPlane(clipToHalfPlane(polygon.getPoints(), a, b), b + normal * gap, a + normal * gap);
        const double expected = signedAreaOf(polygon.getPoints()) - signedAreaOf(band);
        EXPECT_NEAR(expected, totalArea(pieces), 1e-3 * expected);
    }
}

TEST(PolygonSplitterTest, DegenerateShapesEndWithoutFailure) {
    // Shapes snapped to a coarse grid (equal heights, collinear runs, repeated points, edges on
    // the cut lines) with random segments and gaps, NaN included: every split ends and every
    // piece is a simple counter-clockwise polygon no larger than the input.
    Random random(777);
    int splits = 0;
    for (int round = 0; round < 3000; ++round) {
        const Polyline polygon =
            makeClosedPolygon(makeStarPolygon(&random, 3 + random.nextInt(20), {0, 0}, 0.0f, 8.0f, 1.0f));
        const Vector a(static_cast<float>(random.nextInt(21) - 10), static_cast<float>(random.nextInt(21) - 10));
        const Vector b(static_cast<float>(random.nextInt(21) - 10), static_cast<float>(random.nextInt(21) - 10));
        const float gaps[] = {0.0f, 1.0f, 2.0f, 0.5f, NAN, 20.0f};
        const float gap = gaps[random.nextInt(6)];
        const Pieces pieces = splitOf(polygon, Line(a, b), gap);
        splits += pieces.size() > 1 ? 1 : 0;
        for (const auto& piece : pieces) {
            EXPECT_TRUE(piece->isCounterClockwise());
        }
        if (gap == 0.0f && !pieces.empty()) {
            EXPECT_NEAR(signedAreaOf(polygon.getPoints()), totalArea(pieces), 1e-3);
        }
    }
    EXPECT_GT(splits, 300);
}
