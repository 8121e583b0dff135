#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "brelo/geometry/PolylineUtil.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::intersectAngleRanges;
using brelo::intersectAngleRangeSets;
using brelo::makeRegularPolygonPoints;
using brelo::Vector;
using brelo::testing::kNaN;
using brelo::testing::kInfinity;

TEST(AngleRangeTest, OverlapOfTwoArcs) {
    struct Case {
        float a0, a1, b0, b1;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {350, 370, 0, 20, {0, 10}},        // the first arc wraps to [350, 10]
        {10, 20, 30, 40, {}},              // apart
        {10, 20, 20, 30, {}},              // only touching
        {10, 10, 0, 20, {10, 10}},         // a single angle on the arc
        {10, 10, 30, 40, {}},              // a single angle off the arc
        {10, 10, 370, 370, {10, 10}},      // two equal single angles
        {10, 10, 11, 11, {}},              // two different single angles
        {10, 10, 50, 50 + 360, {10, 10}},  // the second range is a full circle
        {0, 360, 30, 40, {30, 40}},        // full circle against an arc
        {300, 420, 330, 390, {0, 30, 330, 360}},  // both wrap: the overlap is split at 0
        {-30, 30, 20, 100, {20, 30}},      // negative start reduced into [0, 360)
        {10, 20, 15, 15, {10, 20}},        // a single angle as the second range counts as a full circle
        {30, 20, 0, 360, {}},              // a range running backwards is rejected
    };
    for (const Case& c : cases) {
        std::vector<float> out{99};
        intersectAngleRanges(c.a0, c.a1, c.b0, c.b1, &out);
        EXPECT_EQ(c.expected, out) << c.a0 << " " << c.a1 << " " << c.b0 << " " << c.b1;
    }
}

TEST(AngleRangeTest, NonFiniteEndsGiveNothing) {
    std::vector<float> out{1, 2};
    intersectAngleRanges(kNaN, 20, 0, 30, &out);
    EXPECT_TRUE(out.empty());
    intersectAngleRanges(0, kInfinity, 0, 30, &out);
    EXPECT_TRUE(out.empty());
    intersectAngleRanges(0, 30, 0, kNaN, &out);
    EXPECT_TRUE(out.empty());
}

TEST(AngleRangeTest, UnionOfOverlapsOfTwoSets) {
    struct Case {
        std::vector<float> a;
        std::vector<float> b;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {{0, 360}, {350, 370}, {0, 10, 350, 360}},
        {{0, 90, 180, 270}, {45, 200}, {45, 90, 180, 200}},
        {{0, 90}, {30, 60, 50, 80}, {30, 80}},     // overlapping pieces merge
        {{10, 10}, {0, 20}, {}},                   // zero-length overlaps vanish
        {{0, 90}, {}, {}},
        {{0, 90, 5}, {0, 360}, {0, 90}},           // a trailing unpaired value is ignored
    };
    for (const Case& c : cases) {
        std::vector<float> out{7, 8};
        intersectAngleRangeSets(c.a, c.b, &out);
        EXPECT_EQ(c.expected, out);
    }
    // The result may replace one of the inputs.
    std::vector<float> allowed{0, 360};
    intersectAngleRangeSets(allowed, {20, 40}, &allowed);
    EXPECT_EQ((std::vector<float>{20, 40}), allowed);
}

TEST(RegularPolygonTest, SamplesEveryEdgeAndCloses) {
    std::vector<Vector> out{{9, 9}};
    EXPECT_TRUE(makeRegularPolygonPoints(2, {0, 0}, {1, 0}, 4, false, &out));
    const Vector expected[] = {{9, 9},     {1, 0},     {0.5f, 0.5f}, {0, 1},      {-0.5f, 0.5f},
                               {-1, 0},    {-0.5f, -0.5f}, {0, -1},  {0.5f, -0.5f}, {1, 0}};
    ASSERT_EQ(std::size(expected), out.size());
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_NEAR(expected[i].x, out[i].x, 1e-6f) << i;
        EXPECT_NEAR(expected[i].y, out[i].y, 1e-6f) << i;
    }
    std::vector<Vector> negative;
    makeRegularPolygonPoints(1, {0, 0}, {1, 0}, 4, true, &negative);
    ASSERT_EQ(5u, negative.size());
    EXPECT_NEAR(-1.0f, negative[1].y, 1e-6f);
}

TEST(RegularPolygonTest, DegenerateSideCounts) {
    std::vector<Vector> out;
    makeRegularPolygonPoints(3, {0, 0}, {2, 0}, 1, false, &out);
    EXPECT_EQ((std::vector<Vector>{{2, 0}, {2, 0}, {2, 0}, {2, 0}}), out);
    out.clear();
    makeRegularPolygonPoints(3, {0, 0}, {2, 0}, 0, false, &out);
    EXPECT_EQ((std::vector<Vector>{{2, 0}}), out);
    out.clear();
    makeRegularPolygonPoints(0, {0, 0}, {2, 0}, 5, false, &out);
    EXPECT_EQ((std::vector<Vector>{{2, 0}}), out);
    out.clear();
    makeRegularPolygonPoints(2, {0, 0}, {2, 0}, -3, false, &out);
    EXPECT_EQ((std::vector<Vector>{{2, 0}}), out);
}
