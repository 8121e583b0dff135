#include "brelo/geometry/ThreePointsPolyline.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "brelo/geometry/CurveIntersectingPoint.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::CurveIntersectingPoint;
using brelo::Line;
using brelo::String;
using brelo::ThreePointsPolyline;
using brelo::Vector;
using brelo::testing::kNaN;

namespace {

struct SideCase {
    Vector point;
    int side;
};

void expectSides(const ThreePointsPolyline& corner, const std::vector<SideCase>& cases, const char* name) {
    for (const SideCase& c : cases) {
        EXPECT_EQ(c.side, corner.getSide(c.point)) << name << " " << c.point.toString().toStdString();
    }
}

}  // namespace

TEST(ThreePointsPolylineTest, SideOfABentPath) {
    // (0, 0) -> (10, 0) -> (10, 10): a left bend when y points up.
    expectSides(ThreePointsPolyline(false, {0, 0}, {10, 0}, {10, 10}),
                {{{5, 5}, 1}, {{15, 5}, 2}, {{10, 5}, 0}, {{5, 0}, 0}, {{15, 0}, 2}, {{10, -5}, 2}, {{10, 20}, 0}},
                "left bend");
    expectSides(ThreePointsPolyline(false, {10, 10}, {10, 0}, {20, 0}), {{{15, 5}, 1}, {{5, -5}, 2}}, "left bend 2");
    // A right bend: side 1 is its outside.
    expectSides(ThreePointsPolyline(false, {0, 0}, {10, 0}, {10, -10}),
                {{{5, 5}, 1}, {{5, -5}, 2}, {{15, -5}, 1}, {{15, 5}, 1}}, "right bend");
    // The end lies back on the previous leg: every point off the path is on side 1.
    expectSides(ThreePointsPolyline(false, {0, 0}, {10, 0}, {5, 0}),
                {{{3, 4}, 1}, {{3, -4}, 1}, {{20, 0}, 1}, {{7, 0}, 0}, {{0, 0}, 0}}, "back");
    // A first segment is a plain line; behind its start counts as side 2.
    expectSides(ThreePointsPolyline({0, 0}, {10, 0}),
                {{{5, 1}, 1}, {{5, -1}, 2}, {{-5, 0}, 2}, {{5, 0}, 0}, {{0, 0}, 0}, {{20, 0}, 0}}, "first");
    // A straight path through its start.
    expectSides(ThreePointsPolyline(false, {-10, 0}, {0, 0}, {10, 0}), {{{-5, 0}, 0}, {{5, 3}, 1}, {{-5, -3}, 2}},
                "straight");
    // No direction at all: nothing is on a side to tell.
    expectSides(ThreePointsPolyline(true, {}, {1, 1}, {1, 1}), {{{1, 1}, 0}, {{5, 5}, 2}}, "point");
    EXPECT_EQ(2, ThreePointsPolyline({0, 0}, {10, 0}).getSide({kNaN, 1}));
}

TEST(ThreePointsPolylineTest, ConstructionProjectionAndClone) {
    const ThreePointsPolyline first({1, 2}, {3, 4});
    EXPECT_TRUE(first.isFirstSegment);
    EXPECT_EQ(Vector(1, 2), first.previousPoint);
    EXPECT_EQ(Vector(2, 2), first.getIncomingDirection());
    const ThreePointsPolyline corner(false, {0, 0}, {10, 0}, {10, 10});
    EXPECT_EQ(Vector(10, 0), corner.getIncomingDirection());
    EXPECT_EQ(0.5f, Line({0, 0}, {10, 0}).getProjectionRatio({5, 5}));
    EXPECT_EQ(-0.5f, Line({0, 0}, {10, 0}).getProjectionRatio({-5, 5}));
    EXPECT_EQ(0.0f, Line({3, 3}, {3, 3}).getProjectionRatio({5, 5}));
    const std::unique_ptr<brelo::Curve> copy = corner.clone();
    EXPECT_EQ(String("Line"), copy->getClassName());
    EXPECT_EQ(nullptr, dynamic_cast<ThreePointsPolyline*>(copy.get()));
    EXPECT_EQ(Vector(10, 0), copy->getStartPoint());
    EXPECT_EQ(Vector(10, 10), copy->getEndPoint());
}

TEST(ThreePointsPolylineTest, VertexContact) {
    const ThreePointsPolyline edge({0, 0}, {10, 0});
    struct Case {
        const char* name;
        ThreePointsPolyline corner;
        int expected;
    };
    const Case cases[] = {
        {"crossing inside", {false, {5, -5}, {5, 0}, {5, 5}}, CurveIntersectingPoint::Cross},
        {"touching inside", {false, {3, 5}, {5, 0}, {7, 5}}, CurveIntersectingPoint::Touch},
        {"start off the edge", {false, {5, -5}, {5, 1}, {5, 5}}, CurveIntersectingPoint::None},
        {"start on the edge's end", {false, {10, -5}, {10, 0}, {10, 5}}, CurveIntersectingPoint::None},
        {"arriving along the edge", {false, {2, 0}, {5, 0}, {5, 5}}, CurveIntersectingPoint::None},
        {"leaving along the edge", {false, {5, -5}, {5, 0}, {8, 0}}, CurveIntersectingPoint::None},
        {"first segment", {true, {}, {5, 0}, {5, 5}}, CurveIntersectingPoint::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.corner.classifyVertexContact(edge)) << c.name;
    }
    // Meeting at the other's corner: the polygon comes up x = 0 and turns right along y = 0.
    const ThreePointsPolyline polygonCorner(false, {0, -10}, {0, 0}, {10, 0});
    EXPECT_EQ(CurveIntersectingPoint::Touch,
              ThreePointsPolyline(false, {-5, -5}, {0, 0}, {5, 5}).classifyVertexContact(polygonCorner));
    EXPECT_EQ(CurveIntersectingPoint::Cross,
              ThreePointsPolyline(false, {5, -5}, {0, 0}, {-5, 5}).classifyVertexContact(polygonCorner));
    EXPECT_EQ(CurveIntersectingPoint::None,
              ThreePointsPolyline(false, {0, -5}, {0, 0}, {-5, 5}).classifyVertexContact(polygonCorner));
}

TEST(ThreePointsPolylineTest, RunContact) {
    const ThreePointsPolyline edge({0, 0}, {10, 0});
    EXPECT_EQ(CurveIntersectingPoint::RunStart,
              ThreePointsPolyline(false, {5, -5}, {5, 0}, {8, 0}).classifyRunContact(edge));
    EXPECT_EQ(CurveIntersectingPoint::RunEnd,
              ThreePointsPolyline(false, {2, 0}, {5, 0}, {5, 5}).classifyRunContact(edge));
    EXPECT_EQ(CurveIntersectingPoint::None,
              ThreePointsPolyline(false, {2, 0}, {5, 0}, {8, 0}).classifyRunContact(edge));
    EXPECT_EQ(CurveIntersectingPoint::None,
              ThreePointsPolyline(false, {5, -5}, {5, 0}, {5, 5}).classifyRunContact(edge));
    // A first segment never arrives along anything.
    EXPECT_EQ(CurveIntersectingPoint::RunStart, ThreePointsPolyline(true, {}, {5, 0}, {8, 0}).classifyRunContact(edge));
    EXPECT_EQ(CurveIntersectingPoint::None,
              ThreePointsPolyline(false, {2, 0}, {5, 1}, {8, 1}).classifyRunContact(edge));
}
