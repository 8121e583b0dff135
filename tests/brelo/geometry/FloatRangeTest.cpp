#include "brelo/geometry/FloatRange.h"

#include <gtest/gtest.h>

#include <cmath>

#include "brelo/geometry/VerticalLine.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::FloatRange;
using brelo::testing::kNaN;
using brelo::testing::kInfinity;

namespace {

// Bounds compared bit-for-bit so that NaN matches NaN.
void expectBounds(const FloatRange& range, float min, float max) {
    if (std::isnan(min)) {
        EXPECT_TRUE(std::isnan(range.min));
    } else {
        EXPECT_EQ(min, range.min);
    }
    if (std::isnan(max)) {
        EXPECT_TRUE(std::isnan(range.max));
    } else {
        EXPECT_EQ(max, range.max);
    }
}
}  // namespace

TEST(FloatRangeTest, SetKeepsTheRules) {
    struct Case {
        float min;
        float max;
        bool stored;
    };
    const Case cases[] = {
        {5, 3, false},         {3, 5, true},           {kNaN, 3, true},         {3, kNaN, true},
        {kInfinity, 5, false}, {1, -kInfinity, false}, {-kInfinity, kInfinity, true}, {4, 4, true},
        {kNaN, -kInfinity, false}, {-kInfinity, -2, true},
    };
    for (const Case& c : cases) {
        FloatRange range(10, 20);
        range.set(c.min, c.max);
        if (c.stored) {
            expectBounds(range, c.min, c.max);
        } else {
            expectBounds(range, 10, 20);
        }
    }
    expectBounds(FloatRange(), kNaN, kNaN);
    expectBounds(FloatRange(5, 3), kNaN, kNaN);
}

TEST(FloatRangeTest, SingleBoundSetters) {
    FloatRange range(0, 10);
    range.setMin(11);
    expectBounds(range, 0, 10);
    range.setMin(kInfinity);
    expectBounds(range, 0, 10);
    range.setMin(-kInfinity);
    expectBounds(range, -kInfinity, 10);
    range.setMin(kNaN);
    expectBounds(range, kNaN, 10);
    range.setMin(50);
    expectBounds(range, kNaN, 10);
    range.setMin(10);
    expectBounds(range, 10, 10);
    // A range read from outside may break the rules.
    range.min = 50;
    EXPECT_FALSE(range.isValid());

    FloatRange upper(0, 10);
    upper.setMax(-1);
    expectBounds(upper, 0, 10);
    upper.setMax(-kInfinity);
    expectBounds(upper, 0, 10);
    upper.setMax(kInfinity);
    expectBounds(upper, 0, kInfinity);
    upper.setMax(kNaN);
    expectBounds(upper, 0, kNaN);

    FloatRange atLeast;
    atLeast.setAtLeast(kInfinity);
    expectBounds(atLeast, kNaN, kNaN);
    atLeast.setAtLeast(kNaN);
    expectBounds(atLeast, kNaN, kNaN);
    atLeast.setAtLeast(0);
    expectBounds(atLeast, 0, kInfinity);
    atLeast.setUnbounded();
    EXPECT_TRUE(atLeast.isUnbounded());
    atLeast.setUnset();
    expectBounds(atLeast, kNaN, kNaN);
}

TEST(FloatRangeTest, Clamp) {
    EXPECT_EQ(5.0f, FloatRange(0, 5).clamp(10));
    EXPECT_EQ(0.0f, FloatRange(0, 5).clamp(-3));
    EXPECT_EQ(2.5f, FloatRange(0, 5).clamp(2.5f));
    EXPECT_EQ(0.0f, FloatRange(0, kInfinity).clamp(-1));
    EXPECT_EQ(1e30f, FloatRange(0, kInfinity).clamp(1e30f));
    EXPECT_EQ(10.0f, FloatRange().clamp(10));
    EXPECT_EQ(10.0f, FloatRange(kNaN, 3).clamp(10));
    EXPECT_EQ(-7.0f, FloatRange(-kInfinity, kInfinity).clamp(-7));
    EXPECT_EQ(-2.0f, FloatRange(-kInfinity, -2).clamp(5));
}

TEST(FloatRangeTest, Queries) {
    EXPECT_TRUE(FloatRange(0, 0).isValid());
    EXPECT_TRUE(FloatRange().isValid());
    EXPECT_TRUE(FloatRange(-kInfinity, 3).isMinInfinite());
    EXPECT_FALSE(FloatRange(-kInfinity, 3).isMaxInfinite());
    EXPECT_FALSE(FloatRange(-kInfinity, 3).isUnbounded());
    EXPECT_TRUE(FloatRange(0, kInfinity).isMaxInfinite());
}

TEST(FloatRangeTest, Equality) {
    struct Case {
        FloatRange a;
        FloatRange b;
        bool equal;
    };
    FloatRange flippedInfinities;
    flippedInfinities.min = kInfinity;
    flippedInfinities.max = -kInfinity;
    const Case cases[] = {
        {{kNaN, 1}, {2, kNaN}, true},
        {{0, kInfinity}, {0, kInfinity}, true},
        {{0, 5}, {0, kInfinity}, false},
        {{0, 5}, {0, 5}, true},
        {{0, 5}, {1, 5}, false},
        {{kNaN, 1}, {0, 1}, false},
        {{-kInfinity, kInfinity}, {-kInfinity, 5}, false},
        {{-kInfinity, kInfinity}, flippedInfinities, true},
        {{-kInfinity, 5}, {0, 5}, false},
        {{-kInfinity, 5}, {-kInfinity, 5}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.equal, c.a == c.b);
        EXPECT_EQ(c.equal, c.b == c.a);
    }
}

TEST(VerticalLineTest, Text) {
    EXPECT_EQ("VerticalLine(x=2.5)", brelo::VerticalLine(2.5f).toString().toUtf8());
    EXPECT_EQ("VerticalLine(x=-3)", brelo::VerticalLine(-3).toString().toUtf8());
    const brelo::Object& object = brelo::VerticalLine(1e-7f);
    EXPECT_EQ("VerticalLine(x=1e-07)", object.toStdString());
}
