#include "brelo/geometry/Polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "brelo/geometry/Line.h"
#include "tests/brelo/geometry/TestValues.h"
#include "tests/brelo/geometry/PolygonShapes.h"

using brelo::Curve;
using brelo::CurveParameter;
using brelo::CurveSubset;
using brelo::Line;
using brelo::Polyline;
using brelo::Rectangle;
using brelo::String;
using brelo::Vector;
using brelo::testing::kNaN;
using brelo::testing::makeClosedPolygon;

namespace {

constexpr float kLargestFloat = 3.4028235e38f;

void expectNearPolyline(const Vector& expected, const Vector& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance) << "x of " << actual.toString().toStdString();
    EXPECT_NEAR(expected.y, actual.y, tolerance) << "y of " << actual.toString().toStdString();
}

std::vector<Vector> evaluateAt(const Polyline& polyline, const std::vector<float>& ratios) {
    std::vector<Vector> out{{99, 99}};
    polyline.evaluateMultipointPath(ratios, &out);
    return out;
}

}  // namespace

TEST(PolylineTest, EmptyPolylineGivesEmptyAnswers) {
    const Polyline empty;
    EXPECT_EQ(0.0f, empty.getLength(0));
    EXPECT_EQ(kLargestFloat, empty.getDistance({1, 2}, 0));
    std::vector<Vector> out{{5, 5}};
    int hint = 0;
    empty.evaluatePathPoint(0, 0.5f, &hint, &out);
    EXPECT_EQ(Vector(0, 0), out[0]);
    EXPECT_EQ((std::vector<Vector>{{0, 0}}), evaluateAt(empty, {0.3f}));
    EXPECT_EQ(Rectangle::kStateEmpty, empty.getBoundingBox().state);
    Vector closest(7, 7);
    EXPECT_FALSE(empty.findNearestPoint(true, {1, 1}, &closest, nullptr, nullptr, false, 0, 1.0f));
    EXPECT_EQ(Vector(7, 7), closest);
    EXPECT_EQ(0, empty.getSegmentCount());
    EXPECT_EQ(0.0f, empty.getPathLengthBetween(0.2f, 0.7f, 0));
    EXPECT_FALSE(empty.getIntersectionPoints(Line({-1, -1}, {1, 1}), nullptr));
    EXPECT_EQ(nullptr, empty.getSegmentCurve(0));
}

TEST(PolylineTest, OnePointHasNoLengthAndMeasuresToItsPoint) {
    const Polyline single({{3, 4}});
    EXPECT_EQ(0.0f, single.getLength(0));
    EXPECT_EQ((std::vector<float>{0.0f}), single.getPathParameters());
    EXPECT_EQ(5.0f, single.getDistance({0, 0}, 0));
    EXPECT_EQ((std::vector<Vector>{{3, 4}}), evaluateAt(single, {0.7f}));
    Vector closest;
    float parameter = -1;
    int segment = -1;
    ASSERT_TRUE(single.findNearestPoint(true, {0, 0}, &closest, &parameter, &segment, false, 0, 1.0f));
    EXPECT_EQ(Vector(3, 4), closest);
    EXPECT_EQ(0, segment);
    EXPECT_EQ(0.0f, parameter);
    const Polyline closedSingle = makeClosedPolygon({{3, 4}});
    EXPECT_EQ(0, closedSingle.getSegmentCount());
    closedSingle.getLength(0);
    EXPECT_EQ((std::vector<float>{0.0f}), closedSingle.getPathParameters());
}

TEST(PolylineTest, ClosedSquareLengthTableAndEvaluation) {
    const Polyline square = makeClosedPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    EXPECT_EQ(4.0f, square.getLength(0));
    EXPECT_EQ((std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}), square.getPathParameters());
    EXPECT_EQ((std::vector<Vector>{{1, 1}, {1, 0}, {0, 1}}), evaluateAt(square, {0.5f, 1.25f, -0.25f}));
    // The end of the table stands for the return to the first point.
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {0, 0.5f}}), evaluateAt(square, {1.0f, 0.875f}));
    Vector point;
    square.evaluateByLength(0.375f, &point, 0);
    EXPECT_EQ(Vector(1, 0.5f), point);
}

TEST(PolylineTest, EvaluationKeepsTheGivenOrder) {
    const Polyline open({{0, 0}, {10, 0}});
    // Only the fractional part counts: 1 and 2 are the start.
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {0, 0}, {2.5f, 0}, {7.5f, 0}, {0, 0}}),
              evaluateAt(open, {1.0f, 2.0f, 0.25f, -0.25f, -1.0f}));
    const Polyline bent({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    const std::vector<Vector> points = evaluateAt(bent, {0.9f, 0.1f, 0.5f, 0.0f, 0.999999f});
    ASSERT_EQ(5u, points.size());
    expectNearPolyline({1.7f, 1}, points[0]);
    expectNearPolyline({0.3f, 0}, points[1]);
    expectNearPolyline({1, 0.5f}, points[2]);
    EXPECT_EQ(Vector(0, 0), points[3]);
    expectNearPolyline({2, 1}, points[4]);
}

TEST(PolylineTest, PathPointAdvancesItsHint) {
    const Polyline bent({{0, 0}, {1, 0}, {1, 1}, {2, 1}});
    std::vector<Vector> out(3);
    int hint = 0;
    bent.evaluatePathPoint(0, 0.5f, &hint, &out);
    EXPECT_EQ(1, hint);
    bent.evaluatePathPoint(1, 0.9f, &hint, &out);
    EXPECT_EQ(2, hint);
    expectNearPolyline({1, 0.5f}, out[0]);
    expectNearPolyline({1.7f, 1}, out[1]);
    // A hint outside the table starts the search again from the first segment.
    hint = 17;
    bent.evaluatePathPoint(2, 0.1f, &hint, &out);
    expectNearPolyline({0.3f, 0}, out[2]);
    // Open ends clamp; a zero-length edge is stepped over.
    const Polyline stalled({{0, 0}, {0, 0}, {3, 4}});
    EXPECT_EQ(5.0f, stalled.getLength(0));
    const std::vector<Vector> stalledPoints = evaluateAt(stalled, {0.5f, 0.9999999f, 0.0f});
    EXPECT_EQ(Vector(1.5f, 2), stalledPoints[0]);
    expectNearPolyline({3, 4}, stalledPoints[1]);
    EXPECT_EQ(Vector(0, 0), stalledPoints[2]);
    hint = 0;
    stalled.evaluatePathPoint(0, 1.5f, &hint, &out);
    EXPECT_EQ(Vector(3, 4), out[0]);
    // An element that does not exist is not written.
    bent.evaluatePathPoint(3, 0.5f, &hint, &out);
    bent.evaluatePathPoint(-1, 0.5f, nullptr, &out);
    EXPECT_EQ(3u, out.size());
    // A polyline of zero length evaluates to its start everywhere.
    const Polyline point({{2, 2}, {2, 2}});
    EXPECT_EQ((std::vector<Vector>{{2, 2}, {2, 2}}), evaluateAt(point, {0.3f, 0.8f}));
}

TEST(PolylineTest, LengthBetweenRatios) {
    const Polyline square = makeClosedPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    struct Case {
        float from;
        float to;
        float expected;
    };
    const Case cases[] = {
        {0.8f, 1.2f, 1.6f},    // across the start of a closed outline
        {1.2f, 0.8f, 1.6f},    // the order of the arguments does not matter
        {0.25f, 2.75f, 10.0f}, // whole turns count
        {0.1f, 0.2f, 0.4f},    // inside one segment
        {0.1f, 1.05f, 3.8f},   // the larger one's fraction lies before the smaller one's
        {0.5f, 0.5f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, square.getPathLengthBetween(c.from, c.to, 0), 1e-5f) << c.from << " " << c.to;
    }
    EXPECT_NEAR(1.6f, square.getPolylineLengthBetween(0.8f, 1.2f), 1e-5f);
    const Polyline open({{0, 0}, {10, 0}, {10, 30}});
    EXPECT_NEAR(20.0f, open.getPathLengthBetween(0.125f, 0.625f, 0), 1e-4f);
    EXPECT_FALSE(std::isinf(open.getPathLengthBetween(kNaN, 0.5f, 0)));
}

TEST(PolylineTest, DistanceToTheSegments) {
    const Polyline open({{0, 0}, {10, 0}, {10, 10}});
    const Polyline closed = makeClosedPolygon({{0, 0}, {10, 0}, {10, 10}});
    struct Case {
        Vector point;
        float open;
        float closed;
    };
    const Case cases[] = {
        {{5, 3}, 3.0f, std::sqrt(2.0f)},  // the closing edge only counts when closed
        {{12, 5}, 2.0f, 2.0f},
        {{-3, -4}, 5.0f, 5.0f},           // clamped to the end of the closing edge
        {{5, 6}, 5.0f, std::sqrt(0.5f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.open, open.getDistance(c.point, 0), 1e-5f);
        EXPECT_NEAR(c.closed, closed.getDistance(c.point, 0), 1e-5f);
    }
    EXPECT_EQ(kLargestFloat, open.getDistance({kNaN, 1}, 0));
}

TEST(PolylineTest, NearestPointPrefersSegmentsAndReportsTheEndAsLastSegment) {
    // (0, 5) lies 5 from the inside of the last segment and 5 from the first vertex.
    const Polyline tie({{3, 9}, {3, 20}, {-10, 0}, {10, 0}});
    Vector closest;
    float parameter = -1;
    int segment = -1;
    ASSERT_TRUE(tie.findNearestPoint(false, {0, 5}, &closest, &parameter, &segment, true, 0, 1.0f));
    EXPECT_EQ(Vector(0, 0), closest);
    EXPECT_EQ(2, segment);
    EXPECT_EQ(0.5f, parameter);

    const Polyline open({{0, 0}, {10, 0}});
    ASSERT_TRUE(open.findNearestPoint(true, {12, 1}, &closest, &parameter, &segment, true, 0, 1.0f));
    EXPECT_EQ(Vector(10, 0), closest);
    EXPECT_EQ(0, segment);
    EXPECT_EQ(1.0f, parameter);

    // The same answer as a segment ratio, a curve parameter by segments and one by length.
    const Polyline bent({{0, 0}, {10, 0}, {10, 30}});
    ASSERT_TRUE(bent.findNearestPoint(true, {12, 20}, &closest, &parameter, &segment, true, 0, 1.0f));
    EXPECT_EQ(Vector(10, 20), closest);
    EXPECT_EQ(1, segment);
    EXPECT_NEAR(2.0f / 3.0f, parameter, 1e-6f);
    ASSERT_TRUE(bent.findNearestPoint(false, {12, 20}, nullptr, &parameter, nullptr, false, 0, 1.0f));
    EXPECT_NEAR(5.0f / 6.0f, parameter, 1e-6f);
    ASSERT_TRUE(bent.findNearestPoint(true, {12, 20}, nullptr, &parameter, nullptr, false, 0, 1.0f));
    EXPECT_NEAR(0.75f, parameter, 1e-6f);
    // Through the curve interface, by length.
    ASSERT_TRUE(bent.getNearestPoint(true, {12, 20}, &closest, &parameter, 0, 1.0f));
    EXPECT_NEAR(0.75f, parameter, 1e-6f);

    EXPECT_FALSE(bent.findNearestPoint(true, {kNaN, 0}, &closest, &parameter, &segment, false, 0, 1.0f));
}

TEST(PolylineTest, SegmentsAndCurveInterface) {
    const Polyline square = makeClosedPolygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    ASSERT_EQ(4, square.getSegmentCount());
    const std::unique_ptr<Curve> closing = square.getSegmentCurve(3);
    ASSERT_NE(nullptr, closing);
    EXPECT_EQ(String("Line"), closing->getClassName());
    EXPECT_EQ(Vector(0, 1), closing->getStartPoint());
    EXPECT_EQ(Vector(0, 0), closing->getEndPoint());
    EXPECT_EQ(nullptr, square.getSegmentCurve(4));
    EXPECT_EQ(nullptr, square.getSegmentCurve(-1));
    EXPECT_EQ(4, square.getDivisionCount(0.01f));
    EXPECT_EQ(&square, square.getApproximatePolyline(50));

    std::vector<Line> segments;
    Polyline({{0, 0}, {1, 0}, {1, 1}}).getSegments(&segments);
    ASSERT_EQ(2u, segments.size());
    square.getSegments(&segments);
    ASSERT_EQ(6u, segments.size());
    EXPECT_EQ(Vector(0, 1), segments[5].getStartPoint());
    EXPECT_EQ(Vector(0, 0), segments[5].getEndPoint());
    Polyline({{2, 2}}).getSegments(&segments);
    ASSERT_EQ(7u, segments.size());
    EXPECT_EQ(segments[6].getStartPoint(), segments[6].getEndPoint());

    const std::unique_ptr<Curve> copy = square.clone();
    EXPECT_EQ(String("Polyline"), copy->getClassName());
    EXPECT_TRUE(copy->getIsClosed());
    EXPECT_EQ(4.0f, copy->getLength(0));
}

TEST(PolylineTest, ChangesRebuildTheTable) {
    Polyline polyline({{0, 0}, {3, 4}});
    EXPECT_EQ(5.0f, polyline.getLength(0));
    polyline.addPoint({3, 10});
    EXPECT_EQ(11.0f, polyline.getLength(0));
    EXPECT_EQ(3u, polyline.getPathParameters().size());
    polyline.setIsLoop(true);
    EXPECT_NEAR(11.0f + std::sqrt(109.0f), polyline.getLength(0), 1e-5f);
    EXPECT_EQ(4u, polyline.getPathParameters().size());
    polyline.clearPoints();
    EXPECT_EQ(0.0f, polyline.getLength(0));
    EXPECT_TRUE(polyline.getPathParameters().empty());
}

TEST(PolylineTest, CutPointsBetweenTwoPlaces) {
    const Polyline open({{0, 0}, {10, 0}, {10, 10}});
    std::vector<Vector> out{{1, 1}};
    open.getCutPoints({0, 0.5f, 0}, {1, 0.5f, 0}, &out);
    EXPECT_EQ((std::vector<Vector>{{5, 0}, {10, 0}, {10, 5}}), out);
    open.getCutPoints({1, 0.8f, 0}, {1, 0.2f, 0}, &out);
    EXPECT_EQ((std::vector<Vector>{{10, 8}, {10, 2}}), out);
    open.getCutPoints({1, 0, 0}, {0, 0, 0}, &out);
    EXPECT_TRUE(out.empty());
    out = {{1, 1}};
    const CurveParameter invalid[] = {{2, 0, 0}, {-1, 0, 0}, {0, 1.5f, 0}, {0, 0, -0.1f}, {0, kNaN, 0}};
    for (const CurveParameter& from : invalid) {
        open.getCutPoints(from, {1, 0, 0}, &out);
        open.getCutPoints({0, 0, 0}, from, &out);
        EXPECT_EQ((std::vector<Vector>{{1, 1}}), out);
    }
    open.getCutPoints({0, 0, 0}, {1, 1, 1}, nullptr);
    const Polyline closed = makeClosedPolygon({{0, 0}, {10, 0}, {10, 10}});
    closed.getCutPoints({1, 0.5f, 0}, {2, 0.5f, 0}, &out);
    EXPECT_EQ((std::vector<Vector>{{10, 5}, {10, 10}, {5, 5}}), out);
}

TEST(PolylineTest, IntersectionsWithASegment) {
    const Polyline open({{0, 0}, {10, 0}, {10, 10}});
    std::vector<CurveParameter> parameters{{9, 9, 9}};
    std::vector<Vector> points;
    // Through the corner: both segments meet it, ends included.
    EXPECT_TRUE(open.getIntersections(Line({5, -5}, {15, 5}), &parameters, &points));
    ASSERT_EQ(3u, parameters.size());
    EXPECT_EQ(CurveParameter(0, 1, 0.5f), parameters[1]);
    EXPECT_EQ(CurveParameter(1, 0, 0.5f), parameters[2]);
    EXPECT_EQ((std::vector<Vector>{{10, 0}, {10, 0}}), points);
    parameters.clear();
    EXPECT_TRUE(open.getIntersections(Line({0, 5}, {20, 5}), &parameters, nullptr));
    ASSERT_EQ(1u, parameters.size());
    EXPECT_EQ(CurveParameter(1, 0.5f, 0.75f), parameters[0]);
    EXPECT_TRUE(open.getIntersections(Line({0, 5}, {20, 5}), nullptr, nullptr));
    EXPECT_FALSE(open.getIntersections(Line({0, 5}, {5, 5}), &parameters, &points));

    points.clear();
    EXPECT_TRUE(open.getIntersectionPoints(Line({2, -1}, {2, 1}), &points));
    EXPECT_EQ((std::vector<Vector>{{2, 0}}), points);
    EXPECT_TRUE(open.getIntersectionPoints(Line({2, -1}, {2, 1}), nullptr));
    EXPECT_FALSE(open.getIntersectionPoints(Line({20, -1}, {20, 1}), &points));
    EXPECT_EQ(1u, points.size());
}

TEST(PolylineTest, BoundingBoxAndTurnedRectangle) {
    const Rectangle box = Polyline({{3, -1}, {-2, 4}, {0, 0}}).getBoundingBox();
    EXPECT_EQ(Rectangle(-2, -1, 5, 5), box);
    const Rectangle point = Polyline({{3, -1}}).getBoundingBox();
    EXPECT_EQ(Rectangle::kStateNormal, point.state);
    EXPECT_EQ(Rectangle(3, -1, 0, 0), point);

    Rectangle flipped;
    flipped.state = Rectangle::kStateNormal;
    flipped.x = 2;
    flipped.width = -2;
    flipped.height = 1;
    const Polyline outline(flipped, {0, 0}, 0, false);
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {2, 0}, {2, 1}, {0, 1}}), outline.getPoints());
    EXPECT_TRUE(outline.getIsClosed());
    EXPECT_FALSE(outline.getIsFilled());
    EXPECT_EQ(Curve::Loop, outline.getFlags());
    const Polyline filled(Rectangle(0, 0, 2, 1), {1, 0}, 90, true);
    EXPECT_TRUE(filled.getIsFilled());
    ASSERT_EQ(4, filled.getPointCount());
    expectNearPolyline({1, -1}, filled.getPoint(0));
    expectNearPolyline({1, 1}, filled.getPoint(1));
    expectNearPolyline({0, 1}, filled.getPoint(2));
    expectNearPolyline({0, -1}, filled.getPoint(3));
    const Polyline empty(Rectangle(), {0, 0}, 30, true);
    EXPECT_EQ(0, empty.getPointCount());
    EXPECT_TRUE(empty.getIsClosed());
}

TEST(PolylineTest, ConvexHull) {
    const Polyline hull = Polyline::getConvexHull({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 0}});
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {0, 2}, {2, 2}, {2, 0}}), hull.getPoints());
    EXPECT_EQ(Curve::Loop, hull.getFlags());
    // The pivot is the lowest point, then the leftmost; repeated points appear once.
    EXPECT_EQ((std::vector<Vector>{{1, -1}, {0, 3}, {4, 1}}),
              Polyline::getConvexHull({{4, 1}, {1, -1}, {0, 3}, {1, -1}, {2, 1}, {0, 3}}).getPoints());
    const Polyline line = Polyline::getConvexHull({{2, 0}, {0, 0}, {1, 0}});
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {2, 0}}), line.getPoints());
    const Polyline single = Polyline::getConvexHull({{5, 5}});
    EXPECT_EQ((std::vector<Vector>{{5, 5}}), single.getPoints());
    EXPECT_FALSE(single.getIsClosed());
    const Polyline none = Polyline::getConvexHull({});
    EXPECT_EQ(0, none.getPointCount());
    EXPECT_FALSE(none.getIsClosed());
    // Not a number anywhere must not break the scan.
    const Polyline broken = Polyline::getConvexHull({{0, 0}, {kNaN, 1}, {1, kNaN}, {2, 2}, {3, 0}});
    EXPECT_LE(broken.getPointCount(), 6);
}

TEST(PolylineTest, ConvexHullContainsRandomPoints) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<float> coordinate(-50.0f, 50.0f);
    for (int round = 0; round < 50; ++round) {
        std::vector<Vector> points(static_cast<size_t>(3 + round));
        for (Vector& p : points) {
            p = {coordinate(random), coordinate(random)};
        }
        const Polyline hull = Polyline::getConvexHull(points);
        ASSERT_GE(hull.getPointCount(), 3);
        EXPECT_TRUE(hull.isConvex());
        // The scan runs against the sorted order: clockwise when y points up.
        EXPECT_FALSE(hull.isCounterClockwise());
        for (const Vector& p : points) {
            EXPECT_TRUE(hull.containsPointEvenOdd(p) || hull.getDistance(p, 0) < 1e-3f)
                << p.toString().toStdString();
        }
    }
}

TEST(PolylineTest, Description) {
    Polyline open({{0, 0}, {3, 4}});
    // The stored length is printed; nothing is measured for the text.
    EXPECT_EQ(String("Polyline(Start=(0,0), End=(3,4), Points={(0,0), (3,4)}, HasVelocity=true, length=0.000)"),
              open.toString());
    open.getLength(0);
    EXPECT_EQ(String("Polyline(Start=(0,0), End=(3,4), Points={(0,0), (3,4)}, HasVelocity=true, length=5.000)"),
              open.toString());
    const Polyline filled(Rectangle(0, 0, 1, 1), {0, 0}, 0, true);
    EXPECT_EQ(String("Polyline(Loop, Fill, Start=(0,0), End=(0,1), Points={(0,0), (1,0), (1,1), (0,1)}, "
                     "HasVelocity=true, length=0.000)"),
              filled.toString());
    filled.getLength(0);
    const String verbose = filled.toString(true);
    EXPECT_NE(String::npos, verbose.find(String("Dirty: Polyline, Length=4, PathParameters=(size=5, {0, 0.25, 0.5, "
                                                "0.75, 1}), Start=(0,0)")))
        << verbose.toStdString();
}

TEST(PolylineTest, OnlyAPolylineCutsThroughTheCurveInterface) {
    const Polyline stroke({{-5, 5}, {15, 5}});
    std::vector<CurveSubset> out{{&stroke, {0, 0, 0}, {0, 1, 1}}};
    stroke.cutByCurve(Line({0, 0}, {10, 10}), false, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(CurveParameter(0, 1, 1), out[0].to);
    const Polyline square = makeClosedPolygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    stroke.cutByCurve(square, false, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(&stroke, out[0].curve);
    EXPECT_EQ(CurveParameter(0, 0.25f, 0.25f), out[0].from);
    EXPECT_EQ(CurveParameter(0, 0.75f, 0.75f), out[0].to);
}

TEST(PolylineTest, NotANumberNeverBreaksQueries) {
    const Polyline broken({{0, 0}, {kNaN, 1}, {2, 2}});
    EXPECT_TRUE(std::isnan(broken.getLength(0)));
    EXPECT_EQ(4u, evaluateAt(broken, {0.5f, kNaN, -0.5f, 3.0f}).size());
    float parameter = 0;
    broken.findNearestPoint(true, {1, 1}, nullptr, &parameter, nullptr, false, 0, 1.0f);
    broken.getPathLengthBetween(0.2f, 0.9f, 0);
    std::vector<Vector> out;
    broken.getCutPoints({0, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, &out);
    EXPECT_EQ(3u, out.size());
    const Polyline fine({{0, 0}, {10, 0}});
    EXPECT_EQ(4u, evaluateAt(fine, {kNaN, 0.5f, kNaN, 0.25f}).size());
    EXPECT_EQ(Vector(5, 0), evaluateAt(fine, {kNaN, 0.5f, kNaN, 0.25f})[1]);
}

TEST(PolylineTest, RandomPolylinesEvaluateByLength) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 40; ++round) {
        std::vector<Vector> points(static_cast<size_t>(2 + round % 9));
        for (Vector& p : points) {
            p = {coordinate(random), coordinate(random)};
        }
        Polyline polyline(std::move(points));
        if (round % 2 == 1) {
            polyline.setIsLoop(true);
        }
        const float total = polyline.getLength(0);
        std::vector<float> ratios(20);
        for (float& r : ratios) {
            r = unit(random);
        }
        std::vector<Vector> evaluated;
        polyline.evaluateMultipointPath(ratios, &evaluated);
        ASSERT_EQ(ratios.size(), evaluated.size());
        for (size_t k = 0; k < ratios.size(); ++k) {
            // The point lies on the polyline, at the asked share of the length from the start.
            EXPECT_LT(polyline.getDistance(evaluated[k], 0), 1e-3f);
            EXPECT_NEAR(ratios[k] * total, polyline.getPathLengthBetween(0.0f, ratios[k], 0), 1e-3f * total);
            Vector single;
            polyline.evaluateByLength(ratios[k], &single, 0);
            expectNearPolyline(evaluated[k], single, 1e-3f);
            // The nearest point is the point itself, and its parameter leads back to it (where
            // the polyline crosses itself the parameter may name the other pass).
            float parameter = -1;
            Vector closest;
            ASSERT_TRUE(polyline.findNearestPoint(true, evaluated[k], &closest, &parameter, nullptr, false, 0, 1.0f));
            expectNearPolyline(evaluated[k], closest, 1e-3f);
            Vector back;
            polyline.evaluateByLength(parameter, &back, 0);
            expectNearPolyline(evaluated[k], back, 1e-2f);
        }
    }
}
