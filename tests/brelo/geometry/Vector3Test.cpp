#include "brelo/geometry/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brelo/geometry/Quaternion.h"
#include "brelo/geometry/Vector2d.h"
#include "brelo/geometry/Vector3d.h"
#include "brelo/geometry/Vector4.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::Quaternion;
using brelo::Vector;
using brelo::Vector2d;
using brelo::Vector3;
using brelo::Vector3d;
using brelo::Vector4;
using brelo::testing::kNaN;
using brelo::testing::kInfinity;

namespace {
}  // namespace

TEST(Vector2dTest, DirectionAndAngleAreExactOnTheAxes) {
    struct Case {
        double degrees;
        double x;
        double y;
    };
    const Case cases[] = {{90, 0, 1}, {180, -1, 0}, {-90, 0, -1}, {450, 0, 1}, {-360, 1, 0}, {270, 0, -1}};
    for (const Case& c : cases) {
        const Vector2d v(c.degrees);
        EXPECT_EQ(c.x, v.x) << c.degrees;
        EXPECT_EQ(c.y, v.y) << c.degrees;
    }
    const Vector2d diagonal(30.0);
    EXPECT_DOUBLE_EQ(std::sqrt(3.0) / 2, diagonal.x);
    EXPECT_DOUBLE_EQ(0.5, diagonal.y);
    EXPECT_DOUBLE_EQ(30.0, diagonal.getAngle());
    EXPECT_EQ(-180.0, Vector2d(-4.0, -0.0).getAngle());
    EXPECT_EQ(-90.0, Vector2d(0.0, -2.0).getAngle());
}

TEST(Vector3Test, Arithmetic) {
    const Vector3 a(1, 2, 3);
    const Vector3 b(4, -5, 6);
    EXPECT_EQ(Vector3(5, -3, 9), a + b);
    EXPECT_EQ(Vector3(-3, 7, -3), a - b);
    EXPECT_EQ(Vector3(-1, -2, -3), -a);
    EXPECT_EQ(Vector3(2, 4, 6), a * 2.0f);
    EXPECT_EQ(Vector3(4, -10, 18), a * b);
    EXPECT_EQ(Vector3(0.5f, 1, 1.5f), a / 2.0f);
    EXPECT_EQ(12.0f, a.dot(b));
    EXPECT_EQ(Vector3(27, 6, -13), a.cross(b));
    EXPECT_EQ(Vector3(0, 0, 1), Vector3(1, 0, 0).cross(Vector3(0, 1, 0)));
    EXPECT_EQ(3.0f, Vector3(1, 2, 2).getLength());
    EXPECT_EQ(3.0f, Vector3::getDistance(Vector3(1, 1, 1), Vector3(2, 3, 3)));
    EXPECT_EQ(Vector3(3, 4, 7), Vector3(Vector(3, 4), 7));

    Vector3 c = a;
    c += b;
    c -= a;
    EXPECT_EQ(b, c);
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_EQ(Vector3(2, -2.5f, 3), c);
    c *= Vector3(2, 2, 0);
    EXPECT_EQ(Vector3(4, -5, 0), c);
    c.set(7, 8, 9);
    EXPECT_EQ(Vector3(7, 8, 9), c);
    EXPECT_FALSE(Vector3(kNaN, 0, 0) == Vector3(kNaN, 0, 0));
}

TEST(Vector3Test, CrossRoundsOnceFromDouble) {
    // Each product is exact in double; in float both would round to the same value.
    const Vector3 a(16777215.0f, 16777213.0f, 0);
    const Vector3 b(16777213.0f, 16777211.0f, 0);
    EXPECT_EQ(-4.0f, a.cross(b).z);
}

TEST(Vector3Test, Normalisation) {
    struct Case {
        Vector3 in;
        Vector3 out;
        bool ok;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 0, 0}, false},
        {{kInfinity, 0, 0}, {1, 0, 0}, false},
        {{kNaN, 1, 0}, {1, 0, 0}, false},
        {{0, 0, -5}, {0, 0, -1}, true},
        {{2, 0, 0}, {1, 0, 0}, true},
    };
    for (const Case& c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(c.out, c.in.getNormalized(&ok));
        EXPECT_EQ(c.ok, ok);
        Vector3 inPlace = c.in;
        EXPECT_EQ(c.ok, inPlace.normalize());
        EXPECT_EQ(c.out, inPlace);
    }
    EXPECT_EQ(Vector3(0, 1, 0), Vector3(0, 3, 0).getNormalized(nullptr));
    const Vector3 unit = Vector3(1, 2, 2).getNormalized(nullptr);
    EXPECT_FLOAT_EQ(1.0f / 3.0f, unit.x);
    EXPECT_FLOAT_EQ(2.0f / 3.0f, unit.z);
}

TEST(Vector3Test, SphericalAngles) {
    EXPECT_EQ(Vector3(0, 0, 1), Vector3::fromAngles(90, 37));
    EXPECT_EQ(Vector3(0, 1, 0), Vector3::fromAngles(0, 90));
    EXPECT_EQ(Vector3(-1, 0, 0), Vector3::fromAngles(360, 180));
    const Vector3 v = Vector3::fromAngles(30, 60);
    EXPECT_FLOAT_EQ(30.0f, v.getElevation());
    EXPECT_FLOAT_EQ(60.0f, v.getAzimuth());
    EXPECT_EQ(-90.0f, Vector3(0, 0, -2).getElevation());
    EXPECT_EQ(180.0f, Vector3(-3, 0, 1).getAzimuth());

    const Vector3d d = Vector3d::fromAngles(-90.0, 10.0);
    EXPECT_EQ(0.0, d.x);
    EXPECT_EQ(-1.0, d.z);
    const Vector3d e = Vector3d::fromAngles(45.0, 135.0);
    EXPECT_DOUBLE_EQ(45.0, e.getElevation());
    EXPECT_DOUBLE_EQ(135.0, e.getAzimuth());
}

TEST(Vector3Test, InterpolateDoesNotClamp) {
    const Vector3d a(0, 10, -2);
    const Vector3d b(4, 20, 2);
    const Vector3d mid = Vector3d::interpolate(a, b, 0.25);
    EXPECT_EQ(Vector3d(1, 12.5, -1), mid);
    EXPECT_EQ(Vector3d(8, 30, 6), Vector3d::interpolate(a, b, 2.0));
    EXPECT_EQ(Vector3d(-4, 0, -6), Vector3d::interpolate(a, b, -1.0));
}

TEST(Vector3Test, Text) {
    EXPECT_EQ("(1,2,3)", Vector3(1, 2, 3).toString().toUtf8());
    EXPECT_EQ("(0.5,-1e+10,0.333333)", Vector3(0.5f, -1e10f, 1.0f / 3.0f).toString().toUtf8());
}

TEST(Vector4Test, DivisionAndDot) {
    Vector4 v(2, 4, -6, 8);
    const Vector4 half = v / 2.0f;
    EXPECT_EQ(1.0f, half.x);
    EXPECT_EQ(2.0f, half.y);
    EXPECT_EQ(-3.0f, half.z);
    EXPECT_EQ(4.0f, half.w);
    v /= 4.0f;
    EXPECT_EQ(2.0f, v.w);
    EXPECT_EQ(0.5f, v.x);
    EXPECT_EQ(2.0f * 1 + 4.0f * 2 + 6.0f * 3 + 8.0f * 4, Vector4(2, 4, -6, 8).dot(Vector4(1, 2, -3, 4)));
}

TEST(QuaternionTest, KindSetsW) {
    const Quaternion point(3, 1, 2, 3);
    EXPECT_EQ(1.0f, point.w);
    EXPECT_EQ(1.0f, point.x);
    EXPECT_EQ(2.0f, point.y);
    EXPECT_EQ(3.0f, point.z);
    const Quaternion translation(4, 5, 6, 7);
    EXPECT_EQ(0.0f, translation.w);
    EXPECT_EQ(7.0f, translation.z);
}
