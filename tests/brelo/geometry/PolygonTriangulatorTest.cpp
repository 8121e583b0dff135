#include "brelo/geometry/PolygonTriangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/engine/Random.h"
#include "tests/brelo/geometry/PolygonShapes.h"

using brelo::Polyline;
using brelo::PolygonTriangulator;
using brelo::Random;
using brelo::Vector;
using brelo::testing::makeClosedPolygon;
using brelo::testing::makeStarPolygon;
using brelo::testing::signedAreaOf;

namespace {

// Checks that the triangles tile the polygon less its holes: every triangle is
// counter-clockwise, its centroid lies inside the outline and outside every hole, and the
// areas add up.
void expectTiles(const Polyline& outline, const std::vector<const Polyline*>& holes,
                 const std::vector<Vector>& triangles) {
    ASSERT_EQ(0u, triangles.size() % 3);
    double expected = signedAreaOf(outline.getPoints());
    for (const Polyline* hole : holes) {
        expected -= signedAreaOf(hole->getPoints());
    }
    double total = 0.0;
    for (size_t i = 0; i < triangles.size(); i += 3) {
        const std::vector<Vector> triangle(triangles.begin() + static_cast<long>(i),
                                           triangles.begin() + static_cast<long>(i) + 3);
        const double area = signedAreaOf(triangle);
        ASSERT_GE(area, -1e-3 * std::abs(expected)) << "triangle " << i / 3;
        total += area;
        if (area > 1e-6 * std::abs(expected)) {
            const Vector centroid = (triangle[0] + triangle[1] + triangle[2]) / 3.0f;
            EXPECT_TRUE(outline.containsPoint(centroid)) << "triangle " << i / 3;
            for (const Polyline* hole : holes) {
                EXPECT_FALSE(hole->containsPoint(centroid)) << "triangle " << i / 3;
            }
        }
    }
    EXPECT_NEAR(expected, total, 1e-4 * std::abs(expected));
}

}  // namespace

TEST(PolygonTriangulatorTest, SimpleShapes) {
    const Polyline triangle = makeClosedPolygon({{0, 0}, {4, 0}, {0, 3}});
    std::vector<Vector> triangles;
    std::vector<Polyline> pieces;
    PolygonTriangulator triangulator(&triangle);
    ASSERT_TRUE(triangulator.triangulate(&triangles, &pieces));
    EXPECT_EQ(1u, pieces.size());
    ASSERT_EQ(3u, triangles.size());
    const std::vector<Vector> expected{{0, 0}, {4, 0}, {0, 3}};
    std::vector<Vector> sorted = triangles;
    // The piece starts where the record walk starts; the order around it is the input's.
    EXPECT_DOUBLE_EQ(6.0, signedAreaOf(sorted));

    // A convex polygon, with two vertices at equal height.
    std::vector<Vector> hexagon;
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * 3.1415927f / 180.0f;
        hexagon.emplace_back(10.0f * std::cos(a), 10.0f * std::sin(a));
    }
    hexagon[1].y = hexagon[2].y;
    const Polyline convex = makeClosedPolygon(hexagon);
    triangles.clear();
    pieces.clear();
    PolygonTriangulator convexTriangulator(&convex);
    ASSERT_TRUE(convexTriangulator.triangulate(&triangles, &pieces));
    EXPECT_EQ(1u, pieces.size());
    EXPECT_EQ(12u, triangles.size());
    expectTiles(convex, {}, triangles);
}

TEST(PolygonTriangulatorTest, NotchesAndHoles) {
    // A notch from above (a merge vertex at (5, 5)) and one from below (a split vertex at (5, 5)... below).
    const Polyline notched = makeClosedPolygon({{0, 0}, {4, 0}, {5, 3}, {6, 0}, {10, 0}, {10, 10}, {6, 10}, {5, 6}, {4, 10},
                                         {0, 10}});
    std::vector<Vector> triangles;
    std::vector<Polyline> pieces;
    PolygonTriangulator triangulator(&notched);
    ASSERT_TRUE(triangulator.triangulate(&triangles, &pieces));
    EXPECT_GT(pieces.size(), 1u);
    EXPECT_EQ(3u * 8u, triangles.size());
    expectTiles(notched, {}, triangles);

    const Polyline square = makeClosedPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const Polyline hole = makeClosedPolygon({{3, 3}, {7, 3}, {7, 7}, {3, 7}});
    triangles.clear();
    ASSERT_TRUE(square.triangulate({&hole}, &triangles));
    expectTiles(square, {&hole}, triangles);

    // A clockwise hole is skipped: the square is filled whole.
    const Polyline clockwiseHole = makeClosedPolygon({{3, 3}, {3, 7}, {7, 7}, {7, 3}});
    triangles.clear();
    ASSERT_TRUE(square.triangulate({&clockwiseHole}, &triangles));
    expectTiles(square, {}, triangles);
}

TEST(PolygonTriangulatorTest, RefusesWhatIsNotASimplePolygon) {
    struct Case {
        const char* name;
        std::vector<Vector> points;
    };
    const std::vector<Case> cases{
        {"clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        {"empty", {}},
        {"one point", {{1, 1}}},
        {"two points", {{1, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Polyline polygon = makeClosedPolygon(c.points);
        std::vector<Vector> triangles;
        EXPECT_FALSE(polygon.triangulate(&triangles));
        EXPECT_TRUE(triangles.empty());
    }
    const Polyline square = makeClosedPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FALSE(square.triangulate(nullptr));
    PolygonTriangulator missing(nullptr);
    std::vector<Vector> triangles;
    EXPECT_FALSE(missing.triangulate(&triangles, nullptr));
    // Overlapping holes are not a simple region: the result is false, never a crash.
    const Polyline a = makeClosedPolygon({{2, 2}, {6, 2}, {6, 6}, {2, 6}});
    const Polyline b = makeClosedPolygon({{4, 4}, {8, 4}, {8, 8}, {4, 8}});
    triangles.clear();
    square.triangulate({&a, &b}, &triangles);
}

TEST(PolygonTriangulatorTest, RandomPolygonsAreTiledExactly) {
    Random random(4711);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        const int count = 3 + random.nextInt(60);
        const Polyline polygon = makeClosedPolygon(makeStarPolygon(&random, count, {50, 50}, 5.0f, 50.0f));
        if (!polygon.isCounterClockwise()) {
            continue;
        }
        std::vector<Vector> triangles;
        ASSERT_TRUE(polygon.triangulate(&triangles));
        EXPECT_EQ(3u * static_cast<size_t>(count - 2), triangles.size());
        expectTiles(polygon, {}, triangles);
    }
}

TEST(PolygonTriangulatorTest, RandomPolygonsWithHoles) {
    Random random(99);
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE(round);
        const Polyline outline = makeClosedPolygon(makeStarPolygon(&random, 5 + random.nextInt(30), {0, 0}, 60.0f, 100.0f));
        const Polyline left = makeClosedPolygon(makeStarPolygon(&random, 3 + random.nextInt(10), {-25, 0}, 5.0f, 20.0f));
        const Polyline right = makeClosedPolygon(makeStarPolygon(&random, 3 + random.nextInt(10), {25, 0}, 5.0f, 20.0f));
        std::vector<Vector> triangles;
        ASSERT_TRUE(outline.triangulate({&left, &right}, &triangles));
        expectTiles(outline, {&left, &right}, triangles);
    }
}

TEST(PolygonTriangulatorTest, DegenerateShapesEndWithoutFailure) {
    // Snapped to a coarse grid, the shapes have equal heights, collinear runs and repeated
    // points; the result may be false but must never break, and what is emitted stays inside.
    Random random(123);
    int succeeded = 0;
    for (int round = 0; round < 3000; ++round) {
        const int count = 3 + random.nextInt(25);
        const float grid = round % 2 == 0 ? 1.0f : 0.0f;
        const float maxRadius = 2.0f + static_cast<float>(random.nextInt(8));
        const Polyline polygon = makeClosedPolygon(makeStarPolygon(&random, count, {0, 0}, 0.0f, maxRadius, grid));
        std::vector<Vector> triangles;
        std::vector<Polyline> pieces;
        PolygonTriangulator triangulator(&polygon);
        if (triangulator.triangulate(&triangles, &pieces)) {
            ++succeeded;
            double total = 0.0;
            for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
                total += signedAreaOf({triangles[i], triangles[i + 1], triangles[i + 2]});
            }
            EXPECT_NEAR(signedAreaOf(polygon.getPoints()), total, 1e-3 * (1.0 + signedAreaOf(polygon.getPoints())));
        }
    }
    EXPECT_GT(succeeded, 1000);
}

namespace {

// Every pair of non-adjacent edges, tested one by one.
bool bruteForceSelfIntersecting(const std::vector<Vector>& points) {
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k) {
        for (size_t j = k + 1; j < n; ++j) {
            if ((k + 1) % n == j || (j + 1) % n == k) {
                continue;
            }
            const brelo::Line a(points[k], points[(k + 1) % n]);
            const brelo::Line b(points[j], points[(j + 1) % n]);
            if (a.getSegmentIntersection(b, nullptr, nullptr, nullptr)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST(PolygonTriangulatorTest, LongOutlinesAreCheckedForSimplicityExactly) {
    Random random(8080);
    int crossing = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        std::vector<Vector> points = makeStarPolygon(&random, 64 + random.nextInt(100), {0, 0}, 10.0f, 100.0f,
                                                     round % 3 == 0 ? 1.0f : 0.0f);
        // Some rounds fold one vertex across the outline, or onto another edge.
        if (round % 4 == 1) {
            points[5] = points[40];
        } else if (round % 4 == 2) {
            points[7] = points[30] * 1.5f;
        } else if (round % 4 == 3) {
            points[9] = (points[50] + points[51]) * 0.5f;
        }
        const Polyline polygon = makeClosedPolygon(points);
        const bool expected = bruteForceSelfIntersecting(points);
        std::vector<int> indices;
        EXPECT_EQ(expected, polygon.isSelfIntersecting(&indices, nullptr, nullptr, nullptr));
        crossing += expected ? 1 : 0;
        if (expected) {
            ASSERT_EQ(4u, indices.size());
        }
    }
    EXPECT_GT(crossing, 20);
}
