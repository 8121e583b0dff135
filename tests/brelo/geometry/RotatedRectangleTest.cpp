#include "brelo/geometry/RotatedRectangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "brelo/geometry/Line.h"

using brelo::Line;
using brelo::RotatedRectangle;
using brelo::Vector;

namespace {

void expectNearRotated(const Vector& expected, const Vector& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

// Reflection of p across the line through a and b.
Vector reflect(const Vector& p, const Vector& a, const Vector& b) {
    const Vector d = (b - a).getNormalized();
    const Vector v = p - a;
    const Vector along = d * v.dot(d);
    return a + along * 2.0f - v;
}

std::vector<Vector> corners(const RotatedRectangle& r) {
    std::vector<Vector> points;
    for (int i = 0; i < 4; ++i) {
        points.push_back(r.getCornerPoint(i));
    }
    return points;
}

}  // namespace

TEST(RotatedRectangleTest, CornersAndCenterAreExactAtQuarterTurns) {
    const RotatedRectangle r(0, 0, 10, 20, 90);
    EXPECT_EQ(Vector(0, 0), r.getCornerPoint(0));
    EXPECT_EQ(Vector(0, 10), r.getCornerPoint(1));
    EXPECT_EQ(Vector(-20, 0), r.getCornerPoint(2));
    EXPECT_EQ(Vector(-20, 10), r.getCornerPoint(3));
    EXPECT_EQ(Vector(0, 0), r.getCornerPoint(7));
    EXPECT_EQ(Vector(-10, 5), r.getCenter());
    EXPECT_EQ(Vector(-10, 15), RotatedRectangle(0, 10, 10, 20, 90).getCenter());
}

TEST(RotatedRectangleTest, UnitCoordinates) {
    const RotatedRectangle r(3, 4, 10, -20, 30);
    for (const Vector& u : {Vector(0, 0), Vector(1, 0), Vector(0.25f, 0.75f), Vector(-1, 2)}) {
        expectNearRotated(u, r.toUnit(r.fromUnit(u)));
    }
    expectNearRotated(r.getCornerPoint(3), r.fromUnit(Vector(1, 1)));
    expectNearRotated(r.getCenter(), r.fromUnit(Vector(0.5f, 0.5f)));
}

TEST(RotatedRectangleTest, Contains) {
    // At quarter turns the corners come back exactly; at other angles rounding may put a
    // corner a float step outside, so those are tested a little inside.
    for (float angle : {0.0f, 90.0f, -180.0f, 270.0f}) {
        const RotatedRectangle square(5, 5, 10, 20, angle);
        for (const Vector& corner : corners(square)) {
            EXPECT_TRUE(square.contains(corner)) << angle << " " << corner.toString().toUtf8();
        }
    }
    const RotatedRectangle r(5, 5, 10, 20, 30);
    for (const Vector& corner : corners(r)) {
        EXPECT_TRUE(r.contains(corner + (r.getCenter() - corner) * 1e-4f)) << corner.toString().toUtf8();
    }
    EXPECT_TRUE(r.contains(r.getCenter()));
    const Vector outward = (r.getCornerPoint(1) - r.getCornerPoint(0)).getNormalized() * 0.01f;
    EXPECT_FALSE(r.contains(r.getCornerPoint(1) + outward));
    EXPECT_FALSE(r.contains(r.getCornerPoint(0) - outward));

    const RotatedRectangle mirrored(5, 5, -10, -20, 0);
    EXPECT_TRUE(mirrored.contains(Vector(0, 0)));
    EXPECT_FALSE(mirrored.contains(Vector(6, 0)));

    EXPECT_TRUE(RotatedRectangle(1, 1, 0, 4, 0).contains(Vector(1, 3)));
    EXPECT_FALSE(RotatedRectangle(1, 1, 0, 4, 0).contains(Vector(1.001f, 3)));
    EXPECT_TRUE(RotatedRectangle(1, 1, 4, 0, 0).contains(Vector(4, 1)));
    EXPECT_FALSE(RotatedRectangle(1, 1, 4, 0, 0).contains(Vector(6, 1)));
    EXPECT_TRUE(RotatedRectangle(1, 1, 0, 0, 45).contains(Vector(1, 1)));
    EXPECT_FALSE(RotatedRectangle(1, 1, 0, 0, 45).contains(Vector(1, 1.0001f)));
    EXPECT_FALSE(RotatedRectangle().contains(Vector(0, 0)));
    EXPECT_FALSE(r.contains(Vector(NAN, 5)));
}

TEST(RotatedRectangleTest, UnionGrowsInItsOwnFrame) {
    RotatedRectangle r;
    r.unionWithPoint(Vector(5, 5));
    EXPECT_FALSE(r.empty);
    EXPECT_EQ(Vector(5, 5), r.getCornerPoint(0));
    EXPECT_EQ(0.0f, r.width);

    RotatedRectangle box(5, 5, 4, 4, 0);
    box.unionWithPoint(Vector(1, 1));
    EXPECT_EQ(Vector(1, 1), box.getCornerPoint(0));
    EXPECT_EQ(8.0f, box.width);
    EXPECT_EQ(8.0f, box.height);
    EXPECT_EQ(Vector(9, 9), box.getCornerPoint(3));
    box.unionWithPoint(Vector(12, 3));
    EXPECT_EQ(11.0f, box.width);
    EXPECT_EQ(8.0f, box.height);

    // A mirrored frame keeps its signs while it grows.
    RotatedRectangle mirrored(5, 5, -4, 4, 0);
    mirrored.unionWithPoint(Vector(7, 5));
    EXPECT_EQ(-6.0f, mirrored.width);
    EXPECT_EQ(7.0f, mirrored.x);
    mirrored.unionWithPoint(Vector(-3, 5));
    EXPECT_EQ(-10.0f, mirrored.width);
    EXPECT_EQ(7.0f, mirrored.x);

    std::mt19937 random(4);
    std::uniform_real_distribution<float> value(-50, 50);
    RotatedRectangle turned(0, 0, 1, 1, 33);
    RotatedRectangle other(10, -5, 7, 3, -20);
    turned.unionWith(other);
    for (const Vector& corner : corners(other)) {
        EXPECT_LE(std::fabs(turned.toUnit(corner).x - 0.5f), 0.5f + 1e-5f);
        EXPECT_LE(std::fabs(turned.toUnit(corner).y - 0.5f), 0.5f + 1e-5f);
    }
    EXPECT_EQ(33.0f, turned.angle);
    for (int i = 0; i < 50; ++i) {
        const Vector p(value(random), value(random));
        turned.unionWithPoint(p);
        const Vector u = turned.toUnit(p);
        EXPECT_GE(u.x, -1e-4f);
        EXPECT_LE(u.x, 1 + 1e-4f);
        EXPECT_GE(u.y, -1e-4f);
        EXPECT_LE(u.y, 1 + 1e-4f);
    }
}

TEST(RotatedRectangleTest, SetAngleAboutCenterKeepsTheCenter) {
    RotatedRectangle r(3, 4, 10, 6, 10);
    const Vector center = r.getCenter();
    r.setAngleAboutCenter(75);
    EXPECT_EQ(75.0f, r.angle);
    expectNearRotated(center, r.getCenter());
    r.setAngleAboutCenter(-180);
    expectNearRotated(center, r.getCenter());
}

TEST(RotatedRectangleTest, Mirror) {
    RotatedRectangle r(2, 3, 10, 5, 30);
    const RotatedRectangle original = r;
    r.mirror(Line(Vector(0, 0), Vector(1, 0)));
    EXPECT_EQ(-30.0f, r.angle);
    EXPECT_EQ(-5.0f, r.height);
    EXPECT_EQ(-3.0f, r.y);
    for (int i = 0; i < 4; ++i) {
        expectNearRotated(reflect(original.getCornerPoint(i), Vector(0, 0), Vector(1, 0)), r.getCornerPoint(i));
    }
    r.mirror(Line(Vector(5, 0), Vector(-5, 0)));
    EXPECT_EQ(original.angle, r.angle);
    EXPECT_EQ(original.height, r.height);
    expectNearRotated(original.getCornerPoint(3), r.getCornerPoint(3));

    RotatedRectangle vertical = original;
    vertical.mirror(Line(Vector(4, 0), Vector(4, 9)));
    EXPECT_EQ(6.0f, vertical.x);
    EXPECT_EQ(-10.0f, vertical.width);
    for (int i = 0; i < 4; ++i) {
        expectNearRotated(reflect(original.getCornerPoint(i), Vector(4, 0), Vector(4, 9)), vertical.getCornerPoint(i));
    }

    RotatedRectangle diagonal = original;
    const Vector a(1, -2);
    const Vector b(4, 5);
    diagonal.mirror(Line(a, b));
    for (int i = 0; i < 4; ++i) {
        expectNearRotated(reflect(original.getCornerPoint(i), a, b), diagonal.getCornerPoint(i), 1e-3f);
    }
    diagonal.mirror(Line(a, b));
    for (int i = 0; i < 4; ++i) {
        expectNearRotated(original.getCornerPoint(i), diagonal.getCornerPoint(i), 1e-3f);
    }

    RotatedRectangle unchanged = original;
    unchanged.mirror(Line(Vector(1, 1), Vector(1, 1)));
    EXPECT_EQ(original.x, unchanged.x);
    EXPECT_EQ(original.height, unchanged.height);
}

TEST(RotatedRectangleTest, GetMapped) {
    const RotatedRectangle r(2, 3, 10, 5, 30);
    const RotatedRectangle same = r.getMapped(Vector(0, 0), r.getCornerPoint(0), Vector(1, 0), r.getCornerPoint(1));
    EXPECT_NEAR(r.x, same.x, 1e-4f);
    EXPECT_NEAR(r.y, same.y, 1e-4f);
    EXPECT_NEAR(r.width, same.width, 1e-4f);
    EXPECT_NEAR(r.height, same.height, 1e-4f);
    EXPECT_NEAR(r.angle, same.angle, 1e-3f);
    EXPECT_FALSE(same.empty);

    const RotatedRectangle moved = r.getMapped(Vector(0.5f, 0.5f), Vector(100, 100), Vector(1, 0.5f), Vector(100, 110));
    expectNearRotated(Vector(100, 100), moved.getCenter());
    expectNearRotated(Vector(100, 110), moved.fromUnit(Vector(1, 0.5f)));
    EXPECT_NEAR(20.0f, moved.width, 1e-4f);
    EXPECT_NEAR(10.0f, moved.height, 1e-4f);
    EXPECT_NEAR(90.0f, moved.angle, 1e-3f);
}

TEST(RotatedRectangleTest, CornerOrder) {
    const RotatedRectangle r(0, 0, 10, 5, 20);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), r.getCornerOrder(r));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0}), r.getCornerOrder(RotatedRectangle(0, 0, 10, 5, 110)));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), r.getCornerOrder(RotatedRectangle()));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), RotatedRectangle().getCornerOrder(r));
    EXPECT_EQ((std::vector<int>{2, 3, 0, 1}), r.getCornerOrder(RotatedRectangle(0, 0, -10, -5, 20)));
    EXPECT_EQ((std::vector<int>{0, 3, 2, 1}), r.getCornerOrder(RotatedRectangle(0, 0, -10, 5, 20)));
    EXPECT_EQ((std::vector<int>{2, 1, 0, 3}), r.getCornerOrder(RotatedRectangle(0, 0, 10, -5, 20)));
    // 40 degrees rounds to no quarter turn, 50 to one.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), r.getCornerOrder(RotatedRectangle(0, 0, 10, 5, 60)));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0}), r.getCornerOrder(RotatedRectangle(0, 0, 10, 5, 70)));
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3}), r.getCornerOrder(RotatedRectangle(0, 0, 10, 5, NAN)));
}
