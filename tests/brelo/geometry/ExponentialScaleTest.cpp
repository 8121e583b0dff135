#include "brelo/geometry/ExponentialScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using brelo::ExponentialScale;

TEST(ExponentialScaleTest, HandCheckedValues) {
    EXPECT_NEAR(41.421356237, ExponentialScale::getValue(50, 0, 100, 0), 1e-9);
    EXPECT_NEAR(23.166247903, ExponentialScale::getValue(50, 0, 100, 1), 1e-9);
    EXPECT_NEAR(50.0, ExponentialScale::getPosition(100 * (std::sqrt(2.0) - 1), 0, 100, 0), 1e-9);
    EXPECT_NEAR(50.0, ExponentialScale::getPosition(10 * std::sqrt(11.0) - 10, 0, 100, 1), 1e-9);
}

TEST(ExponentialScaleTest, EndsAndEqualBounds) {
    for (double k : {0.0, 0.5, 1.0, 1.25, 3.0}) {
        EXPECT_NEAR(2.0, ExponentialScale::getValue(2, 2, 40, k), 1e-12) << k;
        EXPECT_NEAR(40.0, ExponentialScale::getValue(40, 2, 40, k), 1e-12) << k;
        EXPECT_NEAR(2.0, ExponentialScale::getPosition(2, 2, 40, k), 1e-12) << k;
        EXPECT_NEAR(40.0, ExponentialScale::getPosition(40, 2, 40, k), 1e-12) << k;
    }
    EXPECT_EQ(7.0, ExponentialScale::getValue(3, 7, 7, 1));
    EXPECT_EQ(7.0, ExponentialScale::getPosition(3, 7, 7, 1));
}

TEST(ExponentialScaleTest, NegativeMinimumScalesEachSide) {
    const double k = 1.25;
    EXPECT_DOUBLE_EQ(ExponentialScale::getValue(5, 0, 10, k), ExponentialScale::getValue(-5, -10, 100, k));
    EXPECT_DOUBLE_EQ(ExponentialScale::getValue(30, 0, 100, k), ExponentialScale::getValue(30, -10, 100, k));
    EXPECT_DOUBLE_EQ(-ExponentialScale::getPosition(4, 0, 10, k), ExponentialScale::getPosition(-4, -10, 100, k));
    EXPECT_GT(ExponentialScale::getValue(-5, -10, 100, k), 0.0);
}

TEST(ExponentialScaleTest, PositionInvertsValue) {
    std::mt19937 random(17);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 500; ++i) {
        const double min = std::floor(unit(random) * 50);
        const double max = min + 1 + std::floor(unit(random) * 1000);
        const double k = unit(random) * 3;
        const double position = min + unit(random) * (max - min);
        const double value = ExponentialScale::getValue(position, min, max, k);
        EXPECT_GE(value, min - 1e-9);
        EXPECT_LE(value, max + 1e-9);
        EXPECT_LE(value, position + 1e-9);
        EXPECT_NEAR(position, ExponentialScale::getPosition(value, min, max, k), 1e-7 * max);
    }
}
