#include "brelo/geometry/Line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "brelo/geometry/Polyline.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::Curve;
using brelo::Line;
using brelo::String;
using brelo::Vector;
using brelo::testing::kNaN;

TEST(LineTest, CurveInterfaceIsExact) {
    Line line(Vector(0, 0), Vector(30, 40));
    EXPECT_EQ(50.0f, line.getLength(0));
    EXPECT_EQ(50.0f, line.getLength(7));
    Vector p;
    line.evaluate(0.5f, &p);
    EXPECT_EQ(Vector(15, 20), p);
    line.evaluateByLength(1.5f, &p, 0);
    EXPECT_EQ(Vector(45, 60), p);
    line.evaluateDerivative(0.3f, &p);
    EXPECT_EQ(Vector(30, 40), p);
    brelo::Vector2d derivative;
    line.evaluateDerivative(0.3, &derivative);
    EXPECT_EQ(30.0, derivative.x);
    line.evaluateSecondDerivative(0.3f, &p);
    EXPECT_EQ(Vector(), p);
    EXPECT_FLOAT_EQ(25.0f, line.getLengthBetween(0.25f, 0.75f, 0));
    EXPECT_EQ(1, line.getDivisionCount(0.001f));
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {30, 40}}), line.getControlPoints());

    const brelo::Polyline* polyline = line.getApproximatePolyline(0);
    ASSERT_NE(nullptr, polyline);
    EXPECT_EQ(2, polyline->getPointCount());
    EXPECT_EQ(polyline, line.getApproximatePolyline(100));
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f}), line.getPathParameters());
    const String text = line.toString(true);
    EXPECT_EQ(0u, text.find(String("Line(Length=50, PathParameters=(size=2, {0, 1}), ApproximatePolyline=Polyline("
                                   "Start=(0,0), End=(30,40), Points={(0,0), (30,40)}, HasVelocity=true")))
        << text.toUtf8();
    EXPECT_TRUE(text.endsWith(String("), Start=(0,0), End=(30,40))"))) << text.toUtf8();

    line.setEndPoint(Vector(0, 10));
    EXPECT_EQ(10.0f, line.getLength(0));
    const std::unique_ptr<Curve> copy = line.clone();
    EXPECT_EQ(line.toString(true), copy->toString(true));
}

TEST(LineTest, NearestPointProjectsOntoTheUnboundedLine) {
    const Line line(Vector(0, 0), Vector(10, 0));
    Vector nearest;
    float t = 0.0f;
    ASSERT_TRUE(line.getNearestPoint(true, Vector(15, 3), &nearest, &t, 5, 9.0f));
    EXPECT_EQ(Vector(15, 0), nearest);
    EXPECT_EQ(1.5f, t);
    EXPECT_TRUE(line.getNearestPoint(false, Vector(1, 1), nullptr, nullptr, 0, 1.0f));

    const Line dot(Vector(2, 2), Vector(2, 2));
    nearest = Vector(9, 9);
    t = 9.0f;
    EXPECT_FALSE(dot.getNearestPoint(false, Vector(5, 5), &nearest, &t, 0, 1.0f));
    EXPECT_EQ(Vector(9, 9), nearest);
    EXPECT_EQ(9.0f, t);
    EXPECT_FLOAT_EQ(5.0f, dot.getPointDistance(Vector(5, 6), true));
    EXPECT_FLOAT_EQ(5.0f, dot.getDistance(Vector(5, 6), 0));
}

TEST(LineTest, PointDistanceClampedAndUnclamped) {
    const Line line(Vector(0, 0), Vector(10, 0));
    struct Case {
        Vector point;
        bool clamp;
        float expected;
    };
    const Case cases[] = {
        {{5, 3}, true, 3},   {{5, -3}, false, 3}, {{14, 3}, true, 5},
        {{14, 3}, false, 3}, {{-3, 4}, true, 5},  {{-3, 4}, false, 4},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(c.expected, line.getPointDistance(c.point, c.clamp));
        EXPECT_FLOAT_EQ(c.expected, Line::getPointDistance(Vector(0, 0), Vector(10, 0), c.point, c.clamp));
    }
}

TEST(LineTest, IntersectionsOfLinesAndSegments) {
    struct Case {
        const char* name;
        Line a;
        Line b;
        bool lines;
        bool segments;
        Vector point;
        float tA;
        float tB;
    };
    const Case cases[] = {
        {"perpendicular at midpoints", {{0, 0}, {10, 0}}, {{5, -5}, {5, 5}}, true, true, {5, 0}, 0.5f, 0.5f},
        {"crossing on extensions", {{0, 0}, {10, 0}}, {{20, 5}, {20, 15}}, true, false, {20, 0}, 2.0f, -0.5f},
        {"touching at an end", {{0, 0}, {10, 0}}, {{10, 0}, {10, 8}}, true, true, {10, 0}, 1.0f, 0.0f},
        {"parallel distinct", {{0, 0}, {10, 0}}, {{0, 1}, {10, 1}}, false, false, {}, 0, 0},
        {"collinear overlapping", {{0, 0}, {10, 0}}, {{5, 0}, {20, 0}}, true, true, {0, 0}, 0.0f, -1.0f / 3.0f},
        {"collinear apart", {{0, 0}, {10, 0}}, {{15, 0}, {20, 0}}, true, false, {0, 0}, 0.0f, -3.0f},
        {"point on line", {{4, 0}, {4, 0}}, {{0, 0}, {10, 0}}, true, true, {4, 0}, 0.5f, 0.4f},
        {"point beyond segment", {{14, 0}, {14, 0}}, {{0, 0}, {10, 0}}, true, false, {14, 0}, 0.5f, 1.4f},
        {"point off line", {{4, 1}, {4, 1}}, {{0, 0}, {10, 0}}, false, false, {}, 0, 0},
        {"line and point", {{0, 0}, {10, 0}}, {{6, 0}, {6, 0}}, true, true, {6, 0}, 0.6f, 0.5f},
        {"equal points", {{3, 3}, {3, 3}}, {{3, 3}, {3, 3}}, true, false, {3, 3}, 0.0f, 0.0f},
        {"distinct points", {{3, 3}, {3, 3}}, {{4, 3}, {4, 3}}, false, false, {}, 0, 0},
        {"NaN", {{kNaN, 0}, {10, 0}}, {{5, -5}, {5, 5}}, false, false, {}, 0, 0},
    };
    for (const Case& c : cases) {
        Vector point;
        float tA = -9.0f;
        float tB = -9.0f;
        EXPECT_EQ(c.lines, c.a.getIntersection(c.b, &point, &tA, &tB)) << c.name;
        if (c.lines) {
            EXPECT_NEAR(c.point.x, point.x, 1e-5f) << c.name;
            EXPECT_NEAR(c.point.y, point.y, 1e-5f) << c.name;
            EXPECT_NEAR(c.tA, tA, 1e-6f) << c.name;
            EXPECT_NEAR(c.tB, tB, 1e-6f) << c.name;
        }
        const bool segments = c.a.getSegmentIntersection(c.b, &point, &tA, &tB);
        EXPECT_EQ(c.segments, segments) << c.name;
        EXPECT_EQ(c.segments, c.a.intersectsSegment(c.b) || (c.a.getLength(0) == 0 && c.segments)) << c.name;
    }
}

TEST(LineTest, CollinearSegmentsAnswerWithTheFirstEndOnTheOther) {
    struct Case {
        Line a;
        Line b;
        Vector point;
        float tA;
        float tB;
    };
    const Case cases[] = {
        {{{5, 0}, {20, 0}}, {{0, 0}, {10, 0}}, {5, 0}, 0.0f, 0.5f},
        {{{-5, 0}, {5, 0}}, {{0, 0}, {10, 0}}, {5, 0}, 1.0f, 0.5f},
        {{{-5, 0}, {15, 0}}, {{0, 0}, {10, 0}}, {0, 0}, 0.25f, 0.0f},
        {{{15, 0}, {-5, 0}}, {{10, 0}, {0, 0}}, {10, 0}, 0.25f, 0.0f},
    };
    for (const Case& c : cases) {
        Vector point;
        float tA = -9.0f;
        float tB = -9.0f;
        ASSERT_TRUE(c.a.getSegmentIntersection(c.b, &point, &tA, &tB));
        EXPECT_EQ(c.point, point);
        EXPECT_FLOAT_EQ(c.tA, tA);
        EXPECT_FLOAT_EQ(c.tB, tB);
        Vector atA;
        c.a.evaluate(tA, &atA);
        EXPECT_EQ(point, atA);
        EXPECT_TRUE(c.a.intersectsSegment(c.b));
    }
    EXPECT_FALSE(Line(Vector(0, 0), Vector(10, 0)).intersectsSegment(Line(Vector(11, 0), Vector(20, 0))));
}

TEST(LineTest, IntersectionWithToleranceRejectsLinesStartingOnEachOther) {
    const Line line(Vector(0, 0), Vector(10, 0));
    Vector point;
    float tA = 0.0f;
    float tB = 0.0f;
    EXPECT_TRUE(line.getIntersectionWithTolerance(Line(Vector(5, -5), Vector(5, 5)), 0.001f, &point, &tA, &tB));
    EXPECT_EQ(Vector(5, 0), point);
    EXPECT_FALSE(line.getIntersectionWithTolerance(Line(Vector(5, 0), Vector(5, 5)), 0.001f, &point, &tA, &tB));
    EXPECT_FALSE(line.getIntersectionWithTolerance(Line(Vector(0, 1), Vector(10, 1)), 0.001f, &point, &tA, &tB));
    EXPECT_FALSE(line.getIntersectionWithTolerance(Line(Vector(5, -5), Vector(5, 5)), 100.0f, &point, &tA, &tB));
}

TEST(LineTest, SideOfAPoint) {
    const Line line(Vector(0, 0), Vector(100, 0));
    struct Case {
        Vector point;
        int expected;
    };
    // The tolerance is 0.00001 x length = 0.001 on c = dy x 100.
    const Case cases[] = {{{50, 1}, 1}, {{50, -1}, 2}, {{50, 0}, 0}, {{50, 0.000009f}, 0}, {{50, 0.00002f}, 1},
                          {{500, -0.00002f}, 2}, {{kNaN, 1}, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, line.getSide(c.point)) << c.point.y;
    }
    EXPECT_EQ(0, Line(Vector(1, 1), Vector(1, 1)).getSide(Vector(5, 9)));
}

TEST(LineTest, PointOnLineRaySegmentAreExact) {
    const Line line(Vector(0, 0), Vector(10, 10));
    float t = 0.0f;
    EXPECT_TRUE(line.isPointOnLine(Vector(-5, -5), &t));
    EXPECT_FLOAT_EQ(-0.5f, t);
    EXPECT_FALSE(line.isPointOnHalfLine(Vector(-5, -5), &t));
    EXPECT_TRUE(line.isPointOnHalfLine(Vector(20, 20), &t));
    EXPECT_FALSE(line.isPointOnSegment(Vector(20, 20), false, &t));
    EXPECT_TRUE(line.isPointOnSegment(Vector(10, 10), false, &t));
    EXPECT_FALSE(line.isPointOnSegment(Vector(10, 10), true, &t));
    EXPECT_TRUE(line.isPointOnSegment(Vector(0, 0), true, nullptr));
    EXPECT_FALSE(line.isPointOnLine(Vector(5, 5.001f), nullptr));
    EXPECT_TRUE(Line::isPointOnLine(Vector(2, 2), Vector(2, 2), Vector(2, 2), &t));
    EXPECT_EQ(0.0f, t);
    EXPECT_FALSE(Line::isPointOnSegment(Vector(2, 2), Vector(2, 2), Vector(2, 3), false, &t));
}

TEST(LineTest, ShiftedLineUsesTheLinesOwnFrame) {
    const Line line(Vector(0, 0), Vector(0, 10));
    const Line shifted = line.getShiftedLine(Vector(2, 3));
    EXPECT_NEAR(-3.0f, shifted.getStartPoint().x, 1e-5f);
    EXPECT_NEAR(2.0f, shifted.getStartPoint().y, 1e-5f);
    EXPECT_NEAR(-3.0f, shifted.getEndPoint().x, 1e-5f);
    EXPECT_NEAR(12.0f, shifted.getEndPoint().y, 1e-5f);
}

TEST(LineTest, ParameterAtDistance) {
    const Line line(Vector(0, 0), Vector(10, 0));
    double t = 0.0;
    ASSERT_TRUE(line.findParameterAtDistance(0.0, 10.0, 0, &t));
    EXPECT_DOUBLE_EQ(1.0, t);
    ASSERT_TRUE(line.findParameterAtDistance(0.5, 2.0, 0, &t));
    EXPECT_NEAR(0.7, t, 1e-7);
    ASSERT_TRUE(line.findParameterAtDistance(0.5, 0.0, 0, &t));
    EXPECT_DOUBLE_EQ(0.5, t);
    EXPECT_FALSE(Line(Vector(1, 1), Vector(1, 1)).findParameterAtDistance(0.0, 1.0, 0, &t));
}

TEST(LineTest, EvenDivision) {
    const Line line(Vector(0, 0), Vector(9, 3));
    std::vector<Vector> points;
    EXPECT_TRUE(line.getDividedPoints(3, &points));
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {3, 1}, {6, 2}, {9, 3}}), points);
    points.clear();
    EXPECT_TRUE(line.getDividedPoints(0, &points));
    EXPECT_EQ((std::vector<Vector>{{9, 3}}), points);
    EXPECT_TRUE(line.getDividedPoints(2, nullptr));
}
