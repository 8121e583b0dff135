#include "brelo/geometry/Vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <unordered_set>

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::Rectangle;
using brelo::String;
using brelo::Vector;
using brelo::testing::kNaN;
using brelo::testing::kInfinity;

namespace {

void expectSameBits(float expected, float actual) {
    EXPECT_EQ(expected, actual);
    EXPECT_EQ(std::signbit(expected), std::signbit(actual));
}

}  // namespace

TEST(VectorTest, FromAngleIsExactOnTheAxes) {
    struct Case {
        float degrees;
        Vector expected;
    };
    const Case cases[] = {
        {0, {1, 0}},    {90, {0, 1}},    {180, {-1, 0}}, {270, {0, -1}}, {-90, {0, -1}},
        {360, {1, 0}},  {-360, {1, 0}},  {450, {0, 1}},  {-180, {-1, 0}}, {-270, {0, 1}},
        {720, {1, 0}},  {-0.0f, {1, 0}},
    };
    for (const Case& c : cases) {
        const Vector v = Vector::fromAngle(c.degrees);
        EXPECT_EQ(c.expected, v) << c.degrees;
    }
    const Vector diagonal = Vector::fromAngle(45);
    EXPECT_FLOAT_EQ(0.70710677f, diagonal.x);
    EXPECT_FLOAT_EQ(0.70710677f, diagonal.y);
    const Vector nan = Vector::fromAngle(kNaN);
    EXPECT_TRUE(nan.isNaN());
}

TEST(VectorTest, AngleFollowsTheAxisRules) {
    struct Case {
        Vector v;
        float expected;
    };
    const Case cases[] = {
        {{1, 0}, 0},        {{-1, 0}, 180},   {{-1, -0.0f}, -180}, {{0, 5}, 90},   {{0, -5}, -90},
        {{0, 0}, 0},        {{-0.0f, 0}, 180}, {{3, -0.0f}, -0.0f}, {{1, 1}, 45}, {{-1, -1}, -135},
    };
    for (const Case& c : cases) {
        expectSameBits(c.expected, c.v.getAngle());
    }
    EXPECT_EQ(-180.0, brelo::getAngleDegrees(-0.0, -2.0));
    EXPECT_EQ(90.0, brelo::getAngleDegrees(3.0, 0.0));
}

TEST(VectorTest, AngleRoundTripsThroughFromAngle) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> degrees(-179.0f, 179.0f);
    for (int i = 0; i < 1000; ++i) {
        const float angle = degrees(random);
        EXPECT_NEAR(angle, Vector::fromAngle(angle).getAngle(), 1e-3f);
        EXPECT_NEAR(1.0f, Vector::fromAngle(angle).getLength(), 1e-6f);
    }
}

TEST(VectorTest, AbsoluteClearsSignBits) {
    Vector v(-0.0f, -3);
    const Vector absolute = v.getAbsolute();
    expectSameBits(0.0f, absolute.x);
    EXPECT_EQ(3.0f, absolute.y);
    EXPECT_EQ(Vector(-0.0f, -3), v);
    v.makeAbsolute();
    EXPECT_FALSE(std::signbit(v.x));
    EXPECT_EQ(Vector(0, 3), v);
    v.negate();
    EXPECT_EQ(Vector(0, -3), v);
}

TEST(VectorTest, QuarterTurnsSwapAndFlip) {
    const Vector v(2, 5);
    EXPECT_EQ(Vector(-5, 2), v.getRotated90());
    EXPECT_EQ(Vector(5, -2), v.getRotated270());
    const Vector expected[] = {{2, 5}, {-5, 2}, {-2, -5}, {5, -2}};
    for (int turns = -8; turns <= 8; ++turns) {
        EXPECT_EQ(expected[turns & 3], v.getRotatedQuarterTurns(turns)) << turns;
    }
    EXPECT_EQ(v.getRotatedQuarterTurns(3), v.getRotatedQuarterTurns(-1));
    Vector w = v;
    w.rotate90();
    w.rotate90();
    w.rotate270();
    EXPECT_EQ(v.getRotated90(), w);
    w.rotateQuarterTurns(3);
    EXPECT_EQ(v, w);
}

TEST(VectorTest, AspectRatio) {
    EXPECT_EQ(1.0f, Vector(0, 0).getAspectRatio());
    EXPECT_EQ(kInfinity, Vector(0, 3).getAspectRatio());
    EXPECT_EQ(kInfinity, Vector(-3, 0).getAspectRatio());
    EXPECT_EQ(4.0f, Vector(-2, 8).getAspectRatio());
    EXPECT_EQ(2.5f, Vector(5, 2).getAspectRatio());
}

TEST(VectorTest, ProjectionOntoADirection) {
    EXPECT_EQ(Vector(3, 0), Vector(3, 4).getProjection(Vector(0, 0)));
    EXPECT_EQ(Vector(0, 4), Vector(3, 4).getProjection(Vector(0, -7)));
    const Vector diagonal = Vector(2, 0).getProjection(Vector(1, 1));
    EXPECT_FLOAT_EQ(1.0f, diagonal.x);
    EXPECT_FLOAT_EQ(1.0f, diagonal.y);
}

TEST(VectorTest, ClampIntoAndWrap) {
    const Rectangle box(10, 20, 30, 40);
    struct Case {
        Vector in;
        Vector out;
    };
    const Case cases[] = {{{0, 0}, {10, 20}}, {{50, 70}, {40, 60}}, {{15, 25}, {15, 25}}, {{40, 19}, {40, 20}}};
    for (const Case& c : cases) {
        Vector v = c.in;
        v.clampInto(box);
        EXPECT_EQ(c.out, v);
    }

    struct WrapCase {
        Vector in;
        Vector period;
        Vector out;
    };
    const WrapCase wraps[] = {
        {{-1, 7}, {5, -5}, {4, 2}},
        {{12.5f, -0.5f}, {5, 2}, {2.5f, 1.5f}},
        {{-10, 3}, {5, 3}, {0, 0}},
    };
    for (const WrapCase& c : wraps) {
        Vector v = c.in;
        v.wrap(c.period);
        EXPECT_EQ(c.out, v) << c.in.toString().toUtf8();
    }
}

TEST(VectorTest, ToRectangle) {
    const Rectangle empty = Vector(0, 0).toRectangle();
    EXPECT_EQ(Rectangle::kStateEmpty, empty.state);

    const Rectangle column = Vector(0, 5).toRectangle();
    EXPECT_EQ(Rectangle::kStateNormal, column.state);
    EXPECT_EQ(0.0f, column.width);
    EXPECT_EQ(5.0f, column.height);

    const Rectangle flipped = Vector(-3, 2).toRectangle();
    EXPECT_EQ("Rect((-3,0), (3,2))", flipped.toString().toUtf8());
}

TEST(VectorTest, TriangleArea) {
    EXPECT_FLOAT_EQ(6.0f, Vector(0, 0).getTriangleArea(Vector(4, 0), Vector(1, 3)));
    EXPECT_FLOAT_EQ(6.0f, Vector(0, 0).getTriangleArea(Vector(4, 0), Vector(-7, -3)));
    EXPECT_EQ(0.0f, Vector(2, 2).getTriangleArea(Vector(2, 2), Vector(9, 9)));
    EXPECT_FLOAT_EQ(0.0f, Vector(0, 0).getTriangleArea(Vector(1, 1), Vector(5, 5)));
    EXPECT_FLOAT_EQ(2.0f, Vector(1, 1).getTriangleArea(Vector(3, 3), Vector(1, 3)));
}

TEST(VectorTest, Text) {
    struct Case {
        Vector v;
        const char* text;
    };
    const Case cases[] = {
        {{1.5f, -2}, "(1.5,-2)"},
        {{0, 0}, "(0,0)"},
        {{0.1f, 123456789.0f}, "(0.1,1.2345679e+08)"},
        {{1.0f / 3.0f, -0.0f}, "(0.33333334,-0)"},
        {{kInfinity, kNaN}, "(inf,nan)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text, c.v.toString().toUtf8());
    }
}

TEST(VectorTest, ArithmeticAndNormalisation) {
    EXPECT_EQ(Vector(4, 6), Vector(1, 2) + Vector(3, 4));
    EXPECT_EQ(Vector(-2, -2), Vector(1, 2) - Vector(3, 4));
    EXPECT_EQ(Vector(2, 4), 2.0f * Vector(1, 2));
    EXPECT_EQ(Vector(0.5f, 1), Vector(1, 2) / 2.0f);
    EXPECT_EQ(5.0f, Vector(3, 4).getLength());
    EXPECT_EQ(5.0f, Vector(1, 1).getDistance(Vector(4, 5)));
    EXPECT_EQ(11.0f, Vector(1, 2).dot(Vector(3, 4)));
    EXPECT_EQ(1.0f, Vector(1, 0).cross(Vector(0, 1)));
    EXPECT_EQ(-1.0f, Vector(0, 1).cross(Vector(1, 0)));

    Vector zero;
    EXPECT_FALSE(zero.normalize());
    EXPECT_EQ(Vector(1, 0), zero);
    Vector v(3, -4);
    EXPECT_TRUE(v.normalize());
    EXPECT_FLOAT_EQ(0.6f, v.x);
    EXPECT_FLOAT_EQ(-0.8f, v.y);
    EXPECT_EQ(Vector(1, 0), Vector().getNormalized());
}

TEST(VectorTest, FiniteChecks) {
    EXPECT_TRUE(Vector(kInfinity, 0).isInfinite());
    EXPECT_FALSE(Vector(kNaN, 0).isInfinite());
    EXPECT_TRUE(Vector(0, kNaN).isNaN());
    EXPECT_FALSE(Vector(0, -kInfinity).isNaN());
    EXPECT_NE(Vector(kNaN, 0), Vector(kNaN, 0));
}

TEST(VectorTest, IsOnRayIsExact) {
    const Vector a(1, 1);
    const Vector b(3, 2);
    EXPECT_TRUE(Vector::isOnRay(Vector(5, 3), a, b));
    EXPECT_TRUE(Vector::isOnRay(a, a, b));
    EXPECT_FALSE(Vector::isOnRay(Vector(-1, 0), a, b));
    EXPECT_FALSE(Vector::isOnRay(Vector(5, 3.001f), a, b));
    EXPECT_TRUE(Vector::isOnRay(a, a, a));
    EXPECT_FALSE(Vector::isOnRay(b, a, a));
    EXPECT_FALSE(Vector::isOnRay(Vector(kNaN, 1), a, b));
}

TEST(VectorTest, HashCombinesComponentHashes) {
    EXPECT_EQ(0x148c4e76d9d83fc3ull, Vector(1, 2).hashCode());
    EXPECT_EQ(Vector(0, 0).hashCode(), Vector(-0.0f, -0.0f).hashCode());
    EXPECT_NE(Vector(1, 2).hashCode(), Vector(2, 1).hashCode());
    std::unordered_set<Vector> points = {{1, 2}, {2, 1}, {1, 2}, {0, 0}, {-0.0f, 0}};
    EXPECT_EQ(3u, points.size());
}

TEST(VectorTest, TransformedByTheAffinePart) {
    brelo::Matrix m;
    m.scale(2, 3);
    m.translate(1, -1);
    EXPECT_EQ(Vector(5, 8), Vector(2, 3).getTransformed(m));
    Vector v(2, 3);
    v.transform(m);
    EXPECT_EQ(Vector(5, 8), v);
}
