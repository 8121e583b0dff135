#include "brelo/geometry/PseudoEllipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using brelo::PseudoEllipse;
using brelo::Rectangle;
using brelo::String;
using brelo::TrimmingAngle;
using brelo::Vector;

namespace {

// acos(0.6) in degrees.
constexpr float kCut = 53.130102f;

PseudoEllipse makeTrimmed(bool closed, bool forward) {
    PseudoEllipse ellipse;
    ellipse.setRadius({100, 50});
    ellipse.setForward(forward);
    if (!closed) {
        ellipse.setAngles(20.0f, 200.0f);
    }
    ellipse.setTrimmingRectangle(0.0f, Rectangle(-60, -200, 120, 400));
    return ellipse;
}

void expectOnEllipseAt(const PseudoEllipse& ellipse, float degrees, const Vector& actual) {
    const float a = degrees * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(100.0f * std::cos(a), actual.x, 2e-3f);
    EXPECT_NEAR(50.0f * std::sin(a), actual.y, 2e-3f);
}

}  // namespace

TEST(PseudoEllipseTest, TrimsCapsBeyondTheRectangle) {
    const PseudoEllipse ellipse = makeTrimmed(true, true);
    const std::vector<TrimmingAngle>& ranges = ellipse.getAngleArray();
    ASSERT_EQ(2u, ranges.size());
    EXPECT_NEAR(360.0f - kCut, ranges[0].start, 1e-3f);
    EXPECT_NEAR(kCut, ranges[0].end, 1e-3f);
    EXPECT_NEAR(180.0f - kCut, ranges[1].start, 1e-3f);
    EXPECT_NEAR(180.0f + kCut, ranges[1].end, 1e-3f);
    EXPECT_NEAR(kCut, ellipse.getPseudoStartAngle(), 1e-3f);
    EXPECT_NEAR(360.0f - kCut, ellipse.getPseudoEndAngle(), 1e-3f);
    EXPECT_NEAR(360.0f - 4.0f * kCut, ellipse.getPseudoIncludingAngle(), 1e-2f);

    Vector p;
    ellipse.getPseudoPoint(0.0f, &p);
    expectOnEllipseAt(ellipse, kCut, p);
    ellipse.getPseudoPoint(0.5f, &p);
    expectOnEllipseAt(ellipse, 180.0f - kCut, p);
    // 163.74 lies inside the cut around 180 and moves past it.
    ellipse.getPseudoPoint(0.75f, &p);
    expectOnEllipseAt(ellipse, 270.0f, p);
    ellipse.evaluateFraction(3.0f, 4.0f, &p);
    expectOnEllipseAt(ellipse, 270.0f, p);

    EXPECT_EQ(String(U"TrimmingAngle(Start=306.87, End=53.13)"), ranges[0].toString());
    String text = ellipse.toString();
    EXPECT_NE(std::u32string::npos,
              std::u32string(text.data(), text.size())
                  .find(U", AngleArray=[TrimmingAngle(Start=306.87, End=53.13),TrimmingAngle(Start=126.87, "
                        U"End=233.13)], PseudoStartAngle=53.13, PseudoEndAngle=306.87, PseudoIncludingAngle=147.48"));

    // The cut length is what is left of the whole ellipse less both caps.
    const float whole = ellipse.getLength(0);
    const float length = ellipse.getPseudoLength(0, false);
    EXPECT_GT(length, 0.0f);
    EXPECT_LT(length, whole);
}

TEST(PseudoEllipseTest, UntrimmedAndOpenArcs) {
    PseudoEllipse free;
    free.setRadius({100, 50});
    free.setTrimmingRectangle(10.0f, Rectangle(-200, -200, 400, 400));
    EXPECT_TRUE(free.getAngleArray().empty());
    EXPECT_EQ(360.0f, free.getPseudoIncludingAngle());
    EXPECT_NEAR(free.getLength(0), free.getPseudoLength(0, false), 1e-3f);

    // An open arc lying wholly inside one cut.
    PseudoEllipse inside;
    inside.setRadius({100, 50});
    inside.setAngles(-10.0f, 10.0f);
    inside.setTrimmingRectangle(0.0f, Rectangle(-60, -200, 120, 400));
    EXPECT_EQ(0.0f, inside.getPseudoIncludingAngle());
    EXPECT_EQ(0.0f, inside.getPseudoLength(0, false));

    // An open arc from 20 to 200 loses its start up to 53.13 and its end from 126.87.
    const PseudoEllipse open = makeTrimmed(false, true);
    EXPECT_NEAR(kCut, open.getPseudoStartAngle(), 1e-3f);
    EXPECT_NEAR(180.0f - kCut, open.getPseudoEndAngle(), 1e-3f);
    EXPECT_NEAR(180.0f - 2.0f * kCut, open.getPseudoIncludingAngle(), 1e-3f);
    Vector p;
    open.getPseudoPoint(1.0f, &p);
    expectOnEllipseAt(open, 180.0f - kCut, p);

    Vector nearest;
    float turn = 0.0f;
    ASSERT_TRUE(open.getNearestPoint(false, {0, 200}, &nearest, &turn, 0, 0.0f));
    EXPECT_NEAR(0.25f, turn, 1e-6f);
    expectOnEllipseAt(open, 90.0f, nearest);

    std::vector<float> table;
    open.buildParameterTable(3, &table);
    ASSERT_EQ(3u, table.size());
    EXPECT_EQ(0.0f, table[0]);
    open.getPointByTable(0.5f, &p, table);
    Vector middle;
    open.getPseudoPoint(table[1], &middle);
    EXPECT_EQ(middle, p);
    Vector last;
    open.getPointByTable(2.0f, &last, table);
    open.getPseudoPoint(table[2], &p);
    EXPECT_EQ(p, last);
}
