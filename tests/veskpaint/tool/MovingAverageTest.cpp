#include "veskpaint/tool/MovingAverage.h"

#include <gtest/gtest.h>

#include "veskpaint/tool/TouchArithmetic.h"

namespace veskpaint {
namespace {

TouchArithmetic sampleAt(float x, double time = 0.0) {
    TouchArithmetic s;
    s.x = x;
    s.time = time;
    s.pressure = 1.0f;
    s.setAngles(90.0f, 0.0f, 0.0f);
    return s;
}

TEST(MovingAverageTest, WeightingKindsAverageTheKeptSamples) {
    struct Case {
        int kind;
        std::vector<float> xs;
        float expected;
    };
    const Case cases[] = {
        {MovingAverage<TouchArithmetic>::kSquared, {0.0f, 10.0f}, 8.0f},
        {MovingAverage<TouchArithmetic>::kLinear, {0.0f, 10.0f, 20.0f}, (0.0f + 20.0f + 60.0f) / 6.0f},
        {MovingAverage<TouchArithmetic>::kExponential, {0.0f, 10.0f, 20.0f}, (0.0f + 20.0f + 80.0f) / 7.0f},
        {MovingAverage<TouchArithmetic>::kPlainMean, {0.0f, 10.0f, 20.0f}, 10.0f},
        {17, {0.0f, 10.0f, 20.0f}, 10.0f},
        // Symmetric weights around the middle sample.
        {MovingAverage<TouchArithmetic>::kGaussian, {0.0f, 10.0f, 20.0f}, 10.0f},
        {MovingAverage<TouchArithmetic>::kGaussian, {7.0f}, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        MovingAverage<TouchArithmetic> average(8, c.kind);
        double t = 0.0;
        for (float x : c.xs) {
            average.push(sampleAt(x, t += 1.0));
        }
        EXPECT_NEAR(average.getAverage().x, c.expected, 1e-4);
    }
}

TEST(MovingAverageTest, WindowDropsTheOldestFromTheRunningSum) {
    MovingAverage<TouchArithmetic> average(3, MovingAverage<TouchArithmetic>::kPlainMean);
    for (float x : {100.0f, 1.0f, 2.0f, 3.0f}) {
        average.push(sampleAt(x));
    }
    EXPECT_EQ(average.getCount(), 3);
    EXPECT_FLOAT_EQ(average.getAverage().x, 2.0f);
    average.setWindowSize(1);
    EXPECT_EQ(average.getCount(), 1);
    EXPECT_FLOAT_EQ(average.getAverage().x, 3.0f);
    average.clear();
    EXPECT_EQ(average.getCount(), 0);
    average.setWindowSize(2);
    average.push(sampleAt(4.0f));
    EXPECT_FLOAT_EQ(average.getAverage().x, 4.0f);
}

TEST(MovingAverageTest, AveragesKeepStrictlyIncreasingTimes) {
    MovingAverage<TouchArithmetic> average(2, MovingAverage<TouchArithmetic>::kSquared);
    average.push(sampleAt(0.0f, 5.0));
    const double first = average.getAverage().time;
    EXPECT_DOUBLE_EQ(first, 5.0);
    average.push(sampleAt(1.0f, 5.0));
    EXPECT_DOUBLE_EQ(average.getAverage().time, 5.0 + 0.0001);
    // Not dirty: asking again changes nothing.
    EXPECT_DOUBLE_EQ(average.getAverage().time, 5.0 + 0.0001);
}

TEST(MovingAverageTest, PenDirectionsAverageAsVectors) {
    TouchArithmetic older;
    older.setAngles(0.0f, 350.0f, 0.0f);
    TouchArithmetic newer;
    newer.setAngles(0.0f, 10.0f, 0.0f);
    MovingAverage<TouchArithmetic> average(2, MovingAverage<TouchArithmetic>::kSquared);
    average.push(older);
    average.push(newer);
    EXPECT_NEAR(average.getAverage().getAzimuth(), 6.04f, 0.01f);

    TouchArithmetic upright;
    upright.setAngles(90.0f, 123.0f, 180.0f);
    EXPECT_EQ(upright.directionX, 0.0f);
    EXPECT_EQ(upright.directionY, 0.0f);
    EXPECT_EQ(upright.directionZ, 1.0f);
    EXPECT_EQ(upright.rollY, 0.0f);
    EXPECT_EQ(upright.getAltitude(), 90.0f);
    EXPECT_EQ(upright.getRoll(), 180.0f);
}

}  // namespace
}  // namespace veskpaint
