#include "brelo/geometry/ThinArrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using brelo::ArrowChord;
using brelo::ArrowHead;
using brelo::String;
using brelo::ThinArrow;
using brelo::Vector;

namespace {

void expectArrowPoint(const Vector& expected, const Vector& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

const ArrowChord kChord{{0, 0}, {60, 0}};

}  // namespace

TEST(ThinArrowTest, HeadsAndShafts) {
    const ArrowHead head = ThinArrow::createArrowHead(kChord, 1);
    EXPECT_EQ(1, head.kind);
    expectArrowPoint({-8.660254f, 5}, head.wing1);
    expectArrowPoint({-8.660254f, -5}, head.wing2);

    std::vector<Vector> shaft;
    ThinArrow::sampleShaft(1, kChord, {30, 0}, 1.0f, &shaft);
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {60, 0}}), shaft);
    shaft.clear();
    ThinArrow::sampleShaft(10, kChord, {30, 20}, 1.0f, &shaft);
    ASSERT_EQ(11u, shaft.size());
    EXPECT_EQ(Vector(60, 0), shaft.back());

    const ThinArrow arrow({0, 0}, {60, 0}, {30, 0}, head);
    EXPECT_EQ(ThinArrow::kArrowKind, arrow.getArrowHead().kind);
    EXPECT_EQ(String(U"ThinArrow"), arrow.getClassName());
    std::vector<Vector> outline;
    ASSERT_TRUE(arrow.getArrowPoints(4, true, false, &outline));
    ASSERT_EQ(8u, outline.size());
    expectArrowPoint(Vector(60, 0) + head.wing1, outline[5]);
    EXPECT_EQ(Vector(60, 0), outline[6]);

    // A closed head stops the straight shaft where it enters the head triangle.
    outline.clear();
    ASSERT_TRUE(arrow.getArrowPoints(4, true, true, &outline));
    EXPECT_NEAR(60.0f - 8.660254f, outline[4].x, 0.1f);
    EXPECT_EQ(9u, outline.size());
    EXPECT_EQ(outline[4], outline.back());
}

TEST(ThinArrowTest, ShaftLimits) {
    const ArrowHead back = ThinArrow::createArrowHead(kChord, 0);
    float limit = 0.0f;
    ThinArrow::getShaftLimit(kChord, {30, 0}, back, &limit);
    EXPECT_NEAR((60.0f - 8.660254f) / 60.0f, limit, 2e-3f);
    // A head pointing forward lies ahead of the tip.
    ArrowHead ahead = back;
    ahead.wing1 = -back.wing1;
    ahead.wing2 = -back.wing2;
    ThinArrow::getShaftLimit(kChord, {30, 0}, ahead, &limit);
    EXPECT_EQ(1.0f, limit);
    // A shaft that never enters the triangle (it comes in from the side) runs to the tip.
    ArrowHead side;
    side.wing1 = {-10, 30};
    side.wing2 = {10, 30};
    ThinArrow::getShaftLimit({{60, -100}, {60, 0}}, {60, -50}, side, &limit);
    EXPECT_EQ(1.0f, limit);
}

TEST(ThinArrowTest, HeadParts) {
    ArrowHead head = ThinArrow::createArrowHead(kChord, 0);
    const Vector t(60, 0);
    const Vector w1 = t + head.wing1;
    const Vector w2 = t + head.wing2;
    struct Case {
        int kind;
        int part;
        bool closed;
        std::vector<Vector> expected;
    };
    const std::vector<Case> cases{
        {0, 1, false, {w1, t, w2}}, {0, 1, true, {w1, t, w2, w1}}, {0, 2, false, {}},
        {1, 1, false, {t, w1}},     {1, 1, true, {t, w1, w2}},     {1, 2, false, {t, w2}},
        {2, 1, false, {w1, t}},     {2, 1, true, {w2, w1, t}},     {2, 2, false, {w2, t}},
        {5, 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.part);
        head.kind = c.kind;
        std::vector<Vector> out{{9, 9}};
        ThinArrow::getHeadPart(kChord, head, c.part, c.closed, &out);
        EXPECT_EQ(c.expected, out);
    }
    EXPECT_EQ(2, ThinArrow::getPartCount(0));
    EXPECT_EQ(3, ThinArrow::getPartCount(2));
    EXPECT_EQ(0, ThinArrow::getPartCount(7));

    std::vector<Vector> closedHead;
    ArrowHead replaced;
    ThinArrow::getClosedHead(kChord, &replaced, false, &closedHead);
    ASSERT_EQ(4u, closedHead.size());
    EXPECT_EQ(closedHead.front(), closedHead.back());
}

TEST(ThinArrowTest, PointsAnglesAndControls) {
    Vector offset(5, 5);
    ArrowHead head;
    std::vector<Vector> out;
    ASSERT_TRUE(ThinArrow::createArrowPoints(2, kChord, &offset, true, false, &out, &head, false));
    EXPECT_EQ(Vector(), offset);
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {30, 0}, {60, 0}, Vector(60, 0) + head.wing1, {60, 0},
                                   Vector(60, 0) + head.wing2}),
              out);

    float relative = 0.0f;
    const float wingAngle = ThinArrow::getHeadAngle({0, 0}, {60, 0}, {30, 0}, head.wing1, &relative);
    EXPECT_NEAR(150.0f, wingAngle, 1e-3f);
    // Plain atan2 angles: -180 for the reversed tangent, 30 degrees modulo a turn.
    EXPECT_NEAR(-330.0f, relative, 1e-3f);

    ArrowHead mirrored;
    mirrored.wing1 = head.wing1;
    EXPECT_NEAR(60.0f, mirrored.mirrorSecondWing({0, 0}, {60, 0}, {30, 0}), 1e-3f);
    expectArrowPoint(head.wing2, mirrored.wing2);
    ArrowHead still;
    still.wing1 = {3, 4};
    EXPECT_EQ(0.0f, still.mirrorSecondWing({1, 1}, {1, 1}, {1, 1}));
    EXPECT_EQ(Vector(5, 0), still.wing2);

    const std::vector<Vector> points{{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}, {50, 10}, {60, 0}};
    std::vector<Vector> controls;
    ThinArrow::calculateControlPoints(points, &controls, false, false);
    ASSERT_EQ(12u, controls.size());
    expectArrowPoint({10.0f / 3.0f, 10.0f / 3.0f}, controls[0]);
    ThinArrow::calculateControlPoints(points, &controls, false, true);
    ASSERT_EQ(12u, controls.size());
    // The first segment stays rounded; the last four are straight.
    EXPECT_GT(std::abs(controls[0].cross(Vector(1, 1))), 1e-3f);
    expectArrowPoint({50.0f + 10.0f / 3.0f, 10.0f - 10.0f / 3.0f}, controls[10]);
    ThinArrow::calculateControlPoints({{1, 1}}, &controls, false, false);
    EXPECT_TRUE(controls.empty());
}

TEST(ThinArrowTest, BoundsHoldShaftAndHead) {
    const ArrowHead head = ThinArrow::createArrowHead(kChord, 0);
    const brelo::RotatedRectangle flat = ThinArrow::getArrowBounds({0, 0}, {60, 0}, {0, 20}, head, 0.0f);
    EXPECT_NEAR(0.0f, flat.x, 1e-4f);
    EXPECT_NEAR(60.0f, flat.width, 1e-3f);
    // The shaft bulges to y = 10 (half the control offset) and the barbs reach y = -5.
    EXPECT_NEAR(-5.0f, flat.y, 1e-3f);
    EXPECT_NEAR(15.0f, flat.height, 1e-2f);
    const brelo::RotatedRectangle turned = ThinArrow::getArrowBounds({0, 0}, {60, 0}, {0, 0}, head, 30.0f);
    EXPECT_EQ(30.0f, turned.angle);
    for (const Vector& p : {Vector(0, 0), Vector(60, 0), Vector(60, 0) + head.wing1, Vector(60, 0) + head.wing2}) {
        const Vector unit = turned.toUnit(p);
        EXPECT_GE(unit.x, -1e-4f);
        EXPECT_LE(unit.x, 1.0f + 1e-4f);
        EXPECT_GE(unit.y, -1e-4f);
        EXPECT_LE(unit.y, 1.0f + 1e-4f);
    }
}
