#include "brelo/geometry/Plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "brelo/geometry/Line3.h"

using brelo::Line3;
using brelo::Plane;
using brelo::Vector;
using brelo::Vector3;

namespace {

Plane groundAtFive() { return Plane(Vector3(0, 0, 5), Vector3(1, 0, 0), Vector3(0, 1, 0)); }

}  // namespace

TEST(PlaneTest, IntersectionAndCoordinates) {
    Plane plane = groundAtFive();
    EXPECT_EQ("Plane(origin=(0,0,5), basis1=(1,0,0), basis2=(0,1,0), normal=(0,0,1), dot=-5)",
              plane.toString().toUtf8());

    Vector3 hit;
    ASSERT_TRUE(plane.getIntersection(Line3(Vector3(1, 2, 0), Vector3(1, 2, 1)), &hit));
    EXPECT_EQ(Vector3(1, 2, 5), hit);
    float s = 0;
    float t = 0;
    ASSERT_TRUE(plane.getCoordinates(hit, &s, &t));
    EXPECT_EQ(1.0f, s);
    EXPECT_EQ(2.0f, t);
    Vector st;
    ASSERT_TRUE(plane.getIntersectionCoordinates(Line3(Vector3(1, 2, 0), Vector3(1, 2, 1)), &st));
    EXPECT_EQ(Vector(1, 2), st);

    Vector3 untouched(9, 9, 9);
    EXPECT_FALSE(plane.getIntersection(Line3(Vector3(0, 0, 0), Vector3(1, 0, 0)), &untouched));
    EXPECT_EQ(Vector3(9, 9, 9), untouched);
    EXPECT_TRUE(plane.getIntersection(Line3(Vector3(0, 0, 0), Vector3(0, 0, 1)), nullptr));

    EXPECT_EQ(-6.0f, plane.move(Vector3(0, 0, 1)));
    ASSERT_TRUE(plane.getIntersection(Line3(Vector3(1, 2, 0), Vector3(1, 2, 1)), &hit));
    EXPECT_EQ(Vector3(1, 2, 6), hit);
    EXPECT_EQ(Vector3(0, 0, 6), plane.getOrigin());
}

TEST(PlaneTest, DegeneratePlanesAndLines) {
    const Plane flat(Vector3(0, 0, 0), Vector3(1, 2, 3), Vector3(1, 2, 3));
    float s = 7;
    float t = 7;
    EXPECT_FALSE(flat.getCoordinates(Vector3(1, 1, 1), &s, &t));
    EXPECT_EQ(7.0f, s);
    EXPECT_EQ(7.0f, t);
    EXPECT_FALSE(flat.getIntersection(Line3(Vector3(0, 0, 0), Vector3(0, 0, 1)), nullptr));

    const Plane zero;
    EXPECT_FALSE(zero.getIntersection(Line3(Vector3(0, 0, 0), Vector3(0, 0, 1)), nullptr));
    EXPECT_FALSE(zero.getCoordinates(Vector3(1, 1, 1), &s, &t));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(groundAtFive().getIntersection(Line3(Vector3(0, 0, 0), Vector3(nan, 0, 1)), nullptr));
    // A line from a point to itself has no direction.
    EXPECT_FALSE(groundAtFive().getIntersection(Line3(Vector3(1, 1, 1), Vector3(1, 1, 1)), nullptr));
}

TEST(PlaneTest, CoordinatesRecoverTheParametersOfAnyPlane) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> value(-10, 10);
    for (int round = 0; round < 200; ++round) {
        const Plane plane(Vector3(value(random), value(random), value(random)),
                          Vector3(value(random), value(random), value(random)),
                          Vector3(value(random), value(random), value(random)));
        const float s = value(random);
        const float t = value(random);
        Vector3 point;
        ASSERT_TRUE(plane.getPoint(s, t, &point));
        float s2 = 0;
        float t2 = 0;
        if (!plane.getCoordinates(point, &s2, &t2)) {
            continue;
        }
        EXPECT_NEAR(s, s2, 2e-2f * (1 + std::fabs(s)));
        EXPECT_NEAR(t, t2, 2e-2f * (1 + std::fabs(t)));

        // A line through the point and off the plane hits the plane at that point.
        const Vector3 normal = plane.getBasis1().cross(plane.getBasis2());
        Vector3 hit;
        if (plane.getIntersection(Line3(point + normal, point - normal), &hit)) {
            EXPECT_NEAR(0.0f, Vector3::getDistance(point, hit), 1e-2f * (1 + point.getLength()));
        }
    }
}

TEST(Line3Test, Accessors) {
    Line3 line(Vector3(1, 2, 3), Vector3(4, 5, 6));
    EXPECT_EQ(Vector3(1, 2, 3), line.getStart());
    EXPECT_EQ(Vector3(4, 5, 6), line.getEnd());
    line.setStart(Vector3(0, 0, 0));
    line.setEnd(Vector3(0, 0, 1));
    EXPECT_EQ(Vector3(0, 0, 1), line.getEnd());
    line.set(Vector3(7, 7, 7), Vector3(8, 8, 8));
    EXPECT_EQ(Vector3(7, 7, 7), line.getStart());
    EXPECT_EQ(Vector3(8, 8, 8), line.getEnd());
}
