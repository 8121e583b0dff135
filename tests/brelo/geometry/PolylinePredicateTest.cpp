#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/PolygonProximity.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/Rectangle.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::areSegmentsNear;
using brelo::GridMap;
using brelo::Line;
using brelo::Polyline;
using brelo::rectanglesTouch;
using brelo::Rectangle;
using brelo::Vector;
using brelo::testing::kNaN;

namespace {

Polyline makeOutline(std::vector<Vector> points, bool filled = false) {
    Polyline polyline(std::move(points));
    polyline.setFlags(filled ? (Polyline::Loop | Polyline::Fill) : Polyline::Loop);
    return polyline;
}

const std::vector<Vector> kSquarePoints{{0, 0}, {10, 0}, {10, 10}, {0, 10}};

}  // namespace

TEST(PolylinePredicateTest, OutlineShapes) {
    struct Case {
        const char* name;
        std::vector<Vector> points;
        bool convex;
        bool counterClockwise;
        bool selfIntersecting;
        float area;
    };
    const Case cases[] = {
        {"square", kSquarePoints, true, true, false, 100},
        {"reversed square", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, true, false, false, 100},
        {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false, false, true, 2},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false, true, false, 3},
        {"collinear", {{0, 0}, {1, 0}, {2, 0}}, true, false, false, 0},
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, true, true, false, 6},
        {"empty", {}, true, false, false, 0},
        {"one point", {{1, 1}}, true, false, false, 0},
    };
    for (const Case& c : cases) {
        // The flags do not matter: outlines are taken as closed.
        const Polyline open{std::vector<Vector>(c.points)};
        EXPECT_EQ(c.convex, open.isConvex()) << c.name;
        EXPECT_EQ(c.counterClockwise, open.isCounterClockwise()) << c.name;
        EXPECT_EQ(c.selfIntersecting, open.isSelfIntersecting(nullptr, nullptr, nullptr, nullptr)) << c.name;
        EXPECT_NEAR(c.area, open.getArea(), 1e-4f) << c.name;
    }
}

TEST(PolylinePredicateTest, SelfIntersectionReportsTheFirstPair) {
    const Polyline bowTie({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    std::vector<int> indices{9};
    Vector point;
    float ratioA = -1;
    float ratioB = -1;
    ASSERT_TRUE(bowTie.isSelfIntersecting(&indices, &point, &ratioA, &ratioB));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), indices);
    EXPECT_EQ(Vector(1, 1), point);
    EXPECT_EQ(0.5f, ratioA);
    EXPECT_EQ(0.5f, ratioB);
    // The closing edge counts: edges 1 and 3 of this one cross.
    const Polyline twisted({{0, 0}, {2, 0}, {0, 2}, {2, 2}});
    ASSERT_TRUE(twisted.isSelfIntersecting(&indices, &point, nullptr, nullptr));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0}), indices);
    EXPECT_EQ(Vector(1, 1), point);
    // Outputs stay untouched without a crossing.
    point = {7, 7};
    ratioA = 7;
    EXPECT_FALSE(Polyline({{0, 0}, {2, 0}, {2, 2}, {0, 2}}).isSelfIntersecting(&indices, &point, &ratioA, nullptr));
    EXPECT_EQ(Vector(7, 7), point);
    EXPECT_EQ(7.0f, ratioA);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0}), indices);
}

TEST(PolylinePredicateTest, WindingAndContainment) {
    const Polyline square(std::vector<Vector>{kSquarePoints});
    const Polyline reversed({{0, 10}, {10, 10}, {10, 0}, {0, 0}});
    struct Case {
        Vector point;
        int winding;
    };
    const Case cases[] = {{{5, 5}, 1}, {{15, 5}, 0}, {{-5, 5}, 0}, {{5, -1}, 0}, {{5, 10.5f}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.winding, square.getWindingNumber(c.point));
        EXPECT_EQ(-c.winding, reversed.getWindingNumber(c.point));
        EXPECT_EQ(c.winding != 0, square.containsPointEvenOdd(c.point));
        EXPECT_EQ(c.winding != 0, square.containsPoint(c.point));
        EXPECT_EQ(c.winding != 0, square.containsPointNonZero(c.point));
        EXPECT_EQ(c.winding != 0, square.containsPointConvex(c.point));
        EXPECT_FALSE(reversed.containsPointConvex(c.point));
    }
    // A ray through a vertex counts it once.
    EXPECT_EQ(1, Polyline({{0, 0}, {10, 5}, {0, 10}}).getWindingNumber({5, 5}));
    // Wound twice: odd-even says outside, non-zero inside.
    const Polyline twice({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_EQ(2, twice.getWindingNumber({5, 5}));
    EXPECT_FALSE(twice.containsPointEvenOdd({5, 5}));
    EXPECT_TRUE(twice.containsPointNonZero({5, 5}));

    const Polyline empty;
    EXPECT_EQ(0, empty.getWindingNumber({0, 0}));
    EXPECT_FALSE(empty.containsPoint({0, 0}));
    EXPECT_FALSE(empty.containsPointConvex({0, 0}));
    EXPECT_EQ(0, square.getWindingNumber({kNaN, 5}));
}

TEST(PolylinePredicateTest, PointsInsideAnotherOutlinesGrid) {
    const std::vector<Line> edges{{{0, 0}, {10, 0}}, {{10, 0}, {10, 10}}, {{10, 10}, {0, 10}}, {{0, 10}, {0, 0}}};
    const GridMap grid(100, 100, Rectangle(-1, -1, 12, 12), edges, 0.0f, false);
    EXPECT_TRUE(Polyline({{20, 20}, {5, 5}}).hasPointInsideEvenOdd(grid));
    EXPECT_TRUE(Polyline({{20, 20}, {5, 5}}).hasPointInsideNonZero(grid));
    EXPECT_FALSE(Polyline({{20, 20}, {-5, 5}}).hasPointInsideEvenOdd(grid));
    EXPECT_FALSE(Polyline().hasPointInsideNonZero(grid));
}

TEST(PolylinePredicateTest, RectanglesTouch) {
    struct Case {
        Rectangle a;
        Rectangle b;
        bool touch;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, true},       // equal points
        {{1, 0, 0, 0}, {0, 0, 0, 0}, false},
        {{0, 0, 10, 0}, {5, 0, 0, 0}, true},      // a point on a segment
        {{0, 0, 10, 0}, {5, 1, 0, 0}, false},
        {{0, 0, 10, 10}, {10, 0, 5, 5}, false},   // touching areas do not count
        {{0, 0, 10, 10}, {9, 0, 5, 5}, true},
        {{0, 0, 10, 10}, {10, 10, 0, 0}, true},   // a point on an area's corner counts
        {{0, 0, 10, 10}, {10, 0, 5, 0}, true},    // a segment starting on an area's edge
        {{0, 0, 10, 10}, {-5, 5, 20, 0}, true},   // a segment passing through an area
        {{0, 0, 10, 10}, {-5, 12, 20, 0}, false},
        {{0, 0, 10, 0}, {5, -5, 0, 10}, true},    // crossing segments
        {{0, 0, 10, 0}, {5, 1, 0, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.touch, rectanglesTouch(c.a, c.b)) << c.a.toString().toStdString() << c.b.toString().toStdString();
        EXPECT_EQ(c.touch, rectanglesTouch(c.b, c.a)) << c.b.toString().toStdString() << c.a.toString().toStdString();
    }
    EXPECT_TRUE(rectanglesTouch(Rectangle::infinite(), Rectangle(5, 5, 0, 0)));
    EXPECT_TRUE(rectanglesTouch(Rectangle::infinite(), Rectangle(5, 5, 3, 0)));
}

TEST(PolylinePredicateTest, BoundsOverlapAndOverlaps) {
    const Polyline left({{0, 0}, {10, 10}});
    const Polyline right({{10, 0}, {15, 5}});
    EXPECT_FALSE(rectanglesTouch(left.getBoundingBox(), right.getBoundingBox()));
    EXPECT_TRUE(left.boundsOverlap(right, 0.1f));

    const Polyline lower({{0, 0}, {10, 0}});
    const Polyline upper({{0, 3}, {10, 3}});
    struct Case {
        float distance;
        bool expected;
    };
    // 1.6: an end point lies 3 <= 3.2 from the other segment; 1.5: the grown boxes only
    // touch; 1.4: apart.
    const Case cases[] = {{1.6f, true}, {1.5f, false}, {1.4f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, lower.overlaps(upper, c.distance)) << c.distance;
        EXPECT_EQ(c.expected, lower.overlapsUsingGrid(upper, c.distance)) << c.distance;
        EXPECT_EQ(c.expected, upper.overlaps(lower, c.distance)) << c.distance;
    }

    // A filled outline counts its inside; an open one only its line.
    const Polyline dot({{4, 4}, {5, 5}});
    EXPECT_TRUE(dot.overlaps(makeOutline(kSquarePoints, true), 0));
    EXPECT_TRUE(makeOutline(kSquarePoints, true).overlaps(dot, 0));
    EXPECT_FALSE(dot.overlaps(makeOutline(kSquarePoints, false), 0));
    EXPECT_TRUE(dot.overlapsUsingGrid(makeOutline(kSquarePoints, true), 0));
    EXPECT_FALSE(dot.overlapsUsingGrid(makeOutline(kSquarePoints, false), 0));
    // A tolerance beyond the whole extent answers at once.
    EXPECT_TRUE(Polyline({{0, 0}, {1, 0}}).overlapsUsingGrid(Polyline({{2, 1}, {3, 1}}), 2.0f));
    EXPECT_FALSE(Polyline().overlaps(Polyline({{1, 1}, {2, 2}}), 1.0f));
    EXPECT_FALSE(Polyline().overlapsUsingGrid(Polyline({{1, 1}, {2, 2}}), 1.0f));
}

TEST(PolylinePredicateTest, SegmentsNear) {
    const Line a({0, 0}, {10, 0});
    EXPECT_TRUE(areSegmentsNear(a, Line({5, -1}, {5, 1}), 0));     // crossing
    EXPECT_TRUE(areSegmentsNear(a, Line({5, 2}, {5, 9}), 1));      // 2 <= 2 * 1
    EXPECT_FALSE(areSegmentsNear(a, Line({5, 2}, {5, 9}), 0.99f));
    EXPECT_TRUE(areSegmentsNear(a, Line({12, -5}, {12, 5}), 1));   // a's end lies 2 from the other
    EXPECT_FALSE(areSegmentsNear(a, Line({kNaN, 0}, {5, 5}), 100));
}

TEST(PolylinePredicateTest, TurnedRectangles) {
    const Rectangle square(0, 0, 10, 10);
    EXPECT_TRUE(square.intersectsRotated(Rectangle(5, 5, 10, 10), 0, 0));
    EXPECT_FALSE(square.intersectsRotated(Rectangle(10, 0, 10, 10), 0, 0));  // touching
    // Turned about its origin (11, 0) by 45 or 135 degrees the other square reaches left to
    // x = 3.9; by -45 degrees it stays right of x = 11.
    EXPECT_TRUE(square.intersectsRotated(Rectangle(11, 0, 10, 10), 135, 0));
    EXPECT_TRUE(square.intersectsRotated(Rectangle(11, 0, 10, 10), 45, 0));
    EXPECT_FALSE(square.intersectsRotated(Rectangle(11, 0, 10, 10), -45, 0));
    // This square turned by -10 degrees pokes its corner to x = 11.6.
    EXPECT_TRUE(square.intersectsRotated(Rectangle(11, 0, 10, 10), 0, -10));
    EXPECT_FALSE(square.intersectsRotated(Rectangle(11, 0, 10, 10), 0, 10));
    // Flat rectangles count as their diagonals.
    EXPECT_TRUE(Rectangle(0, 5, 20, 0).intersectsRotated(square, 0, 0));
    EXPECT_TRUE(Rectangle(0, 5, 20, 0).intersectsRotated(Rectangle(5, 0, 0, 20), 0, 0));
    EXPECT_FALSE(Rectangle(0, 5, 2, 0).intersectsRotated(Rectangle(5, 0, 0, 20), 0, 0));
    EXPECT_TRUE(Rectangle(-5, 5, 40, 0).intersectsRotated(square, 0, 30));
    // Only the outline counts: a segment inside does not meet it.
    EXPECT_FALSE(Rectangle(2, 5, 3, 0).intersectsRotated(square, 0, 1));

    EXPECT_TRUE(square.intersectsCurve(Line({5, 5}, {15, 5}), 0));
    EXPECT_FALSE(square.intersectsCurve(Line({2, 5}, {8, 5}), 0));
    EXPECT_TRUE(square.intersectsCurve(Line({-10, 1}, {0, 1}), 90));   // the turned square spans x from -10 to 0
    EXPECT_FALSE(Rectangle().intersectsCurve(Line({-10, 1}, {10, 1}), 0));
    // Proper rectangles pass the orientation test, flat ones fail it.
    EXPECT_TRUE(Polyline(square, {0, 0}, 33, true).isCounterClockwise());
    EXPECT_FALSE(Polyline(Rectangle(0, 0, 10, 0), {0, 0}, 0, true).isCounterClockwise());
}

// Properties over seeded random outlines: the predicates agree with the winding number,
// and the grid's winding number agrees with the outline's own.
TEST(PolylinePredicateTest, RandomOutlinesAgreeWithTheWindingNumber) {
    std::mt19937 random(314159);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    for (int round = 0; round < 60; ++round) {
        std::vector<Vector> points(static_cast<size_t>(3 + round % 12));
        for (Vector& p : points) {
            p = {coordinate(random), coordinate(random)};
        }
        const Polyline outline{std::vector<Vector>(points)};
        std::vector<Line> edges;
        makeOutline(points).getSegments(&edges);
        Rectangle bounds = outline.getBoundingBox();
        bounds.expand(0.1f);
        const GridMap grid(100, 100, bounds, edges, 0.0f, false);

        Polyline hull = Polyline::getConvexHull(points);
        std::vector<Vector> counterClockwise = hull.getPoints();
        std::reverse(counterClockwise.begin(), counterClockwise.end());
        const Polyline convex = makeOutline(counterClockwise);
        ASSERT_TRUE(convex.isCounterClockwise());

        for (int k = 0; k < 40; ++k) {
            const Vector p(coordinate(random), coordinate(random));
            const int winding = outline.getWindingNumber(p);
            EXPECT_EQ(outline.containsPointEvenOdd(p), winding % 2 != 0);
            EXPECT_EQ(outline.containsPointNonZero(p), winding != 0);
            if (bounds.containsPoint(p)) {
                EXPECT_EQ(winding, grid.getWindingNumber(p)) << round << " " << p.toString().toStdString();
            }
            if (convex.containsPointConvex(p)) {
                EXPECT_TRUE(convex.getWindingNumber(p) == 1 || convex.getDistance(p, 0) < 1e-4f);
            } else {
                EXPECT_TRUE(convex.getWindingNumber(p) == 0 || convex.getDistance(p, 0) < 1e-4f);
            }
        }
        EXPECT_TRUE(convex.isConvex());
        EXPECT_GE(convex.getArea(), 0.0f);
    }
}

TEST(PolylinePredicateTest, RandomOutlinesOverlapAlikeWithAndWithoutGrids) {
    std::mt19937 random(2718);
    std::uniform_real_distribution<float> coordinate(-20.0f, 20.0f);
    std::uniform_real_distribution<float> distance(0.0f, 2.0f);
    int overlapping = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<Vector> a(static_cast<size_t>(2 + round % 7));
        std::vector<Vector> b(static_cast<size_t>(2 + round % 5));
        const Vector shift(coordinate(random), coordinate(random));
        for (Vector& p : a) {
            p = {coordinate(random) * 0.3f, coordinate(random) * 0.3f};
        }
        for (Vector& p : b) {
            p = Vector(coordinate(random) * 0.3f, coordinate(random) * 0.3f) + shift;
        }
        const Polyline first(std::move(a));
        const Polyline second(std::move(b));
        const float d = distance(random);
        const bool plain = first.overlaps(second, d);
        overlapping += plain ? 1 : 0;
        EXPECT_EQ(plain, first.overlapsUsingGrid(second, d)) << round;
        EXPECT_EQ(plain, second.overlaps(first, d)) << round;
    }
    EXPECT_GT(overlapping, 20);
    EXPECT_LT(overlapping, 180);
}
