#include "brelo/geometry/CurveConnected.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/engine/Random.h"
#include "tests/brelo/geometry/TestCurves.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::Curve;
using brelo::Line;
using brelo::Polyline;
using brelo::Random;
using brelo::String;
using brelo::Vector;
using brelo::testing::LineChain;
using brelo::testing::kNaN;

namespace {

// (0,0) -> (10,0) -> (10,10) -> (0,10): three segments of length 10.
LineChain makeHook() { return LineChain({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }

float bruteForceDistance(const std::vector<Vector>& points, const Vector& p) {
    float best = FLT_MAX;
    for (size_t i = 1; i < points.size(); ++i) {
        best = std::min(best, Line::getPointDistance(points[i - 1], points[i], p, true));
    }
    return best;
}

}  // namespace

TEST(CurveConnectedTest, EmptyAndOnePointCurves) {
    LineChain empty;
    EXPECT_EQ(Vector(), empty.getStartPoint());
    EXPECT_EQ(Vector(), empty.getEndPoint());
    empty.setStartPoint(Vector(5, 5));
    empty.setEndPoint(Vector(5, 5));
    EXPECT_TRUE(empty.isEmpty());
    Vector p(7, 7);
    empty.evaluate(0.5f, &p);
    EXPECT_EQ(Vector(), p);
    EXPECT_FALSE(empty.getNearestPoint(false, Vector(1, 1), &p, nullptr, 0, 1.0f));
    EXPECT_EQ(0.0f, empty.getLength(0));

    LineChain one({{3, 4}});
    for (float t : {0.0f, 0.3f, 1.0f, 5.0f, -2.0f}) {
        one.evaluate(t, &p);
        EXPECT_EQ(Vector(3, 4), p);
    }
    float parameter = -1.0f;
    ASSERT_TRUE(one.getNearestPoint(false, Vector(100, 100), &p, &parameter, 0, 1.0f));
    EXPECT_EQ(Vector(3, 4), p);
    EXPECT_EQ(0.0f, parameter);
}

TEST(CurveConnectedTest, EvaluationMapsParametersToSegments) {
    const LineChain hook = makeHook();
    struct Case {
        float t;
        Vector expected;
    };
    const Case cases[] = {
        {0.0f, {0, 0}}, {1.0f / 3.0f, {10, 0}}, {0.5f, {10, 5}}, {2.0f / 3.0f, {10, 10}},
        {1.0f, {0, 10}}, {1.1f, {-3, 10}},  {-0.1f, {-3, 0}},
    };
    for (const Case& c : cases) {
        Vector p;
        hook.evaluate(c.t, &p);
        EXPECT_NEAR(c.expected.x, p.x, 1e-4f) << c.t;
        EXPECT_NEAR(c.expected.y, p.y, 1e-4f) << c.t;
    }
    Vector p;
    hook.evaluateSegment(1, 0.5f, &p);
    EXPECT_EQ(Vector(10, 5), p);
    hook.evaluateSegmentByLength(2, 0.25f, &p);
    EXPECT_EQ(Vector(7.5f, 10), p);
}

TEST(CurveConnectedTest, ChainedSamplingCountsEverySegmentOnce) {
    const LineChain hook = makeHook();
    std::vector<Vector> points;
    std::vector<float> lengths;
    EXPECT_FLOAT_EQ(35.0f, hook.appendApproximation(5.0f, &points, &lengths, true, 4));
    ASSERT_EQ(13u, points.size());
    EXPECT_EQ(Vector(10, 0), points[4]);
    EXPECT_FLOAT_EQ(15.0f, lengths[4]);
    EXPECT_EQ(Vector(0, 10), points.back());

    points.clear();
    lengths.clear();
    EXPECT_FLOAT_EQ(30.0f, hook.appendApproximation(0.0f, &points, &lengths, false, 4));
    EXPECT_EQ(12u, points.size());
    EXPECT_FLOAT_EQ(30.0f, hook.getLength(4));
    EXPECT_EQ(13u, hook.getPathParameters().size());
}

TEST(CurveConnectedTest, LengthsBetweenParametersAndAcrossTurns) {
    LineChain square({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    EXPECT_FLOAT_EQ(15.0f, square.getLengthBetween(0.0f, 0.5f, 0));
    EXPECT_FLOAT_EQ(10.0f, square.getLengthBetween(0.5f, 5.0f / 6.0f, 0));
    EXPECT_FLOAT_EQ(5.0f, square.getLengthBetween(0.1f, 0.1f + 1.0f / 6.0f, 0));
    EXPECT_EQ(0.0f, square.getLengthBetween(0.4f, 0.4f, 0));

    square.setIsLoop(true);
    const float total = square.getLength(0);
    EXPECT_FLOAT_EQ(40.0f, total);
    const float expected = square.getLengthBetween(0.25f, 1.0f, 0) + total + square.getLengthBetween(0.0f, 0.75f, 0);
    EXPECT_FLOAT_EQ(expected, square.getLoopLengthBetween(0.25f, 2.75f, 0));
    EXPECT_FLOAT_EQ(100.0f, square.getLoopLengthBetween(2.75f, 0.25f, 0));
    EXPECT_FLOAT_EQ(10.0f, square.getLoopLengthBetween(0.125f, 0.375f, 0));
    EXPECT_EQ(0.0f, square.getLoopLengthBetween(kNaN, 0.5f, 0));
}

TEST(CurveConnectedTest, NearestPointReportsSegmentLocalOrWholeCurveParameters) {
    const LineChain hook = makeHook();
    Vector nearest;
    float parameter = -1.0f;
    int segment = -1;
    ASSERT_TRUE(hook.findNearestPoint(false, Vector(12, 4), &nearest, &parameter, &segment, true, 0, 1.0f));
    EXPECT_EQ(1, segment);
    EXPECT_EQ(Vector(10, 4), nearest);
    EXPECT_FLOAT_EQ(0.4f, parameter);

    ASSERT_TRUE(hook.findNearestPoint(false, Vector(12, 4), &nearest, &parameter, &segment, false, 0, 1.0f));
    EXPECT_FLOAT_EQ(1.4f / 3.0f, parameter);
    ASSERT_TRUE(hook.findNearestPoint(true, Vector(12, 4), &nearest, &parameter, nullptr, false, 0, 1.0f));
    EXPECT_FLOAT_EQ(14.0f / 30.0f, parameter);

    ASSERT_TRUE(hook.getNearestPoint(false, Vector(3, 13), &nearest, &parameter, 0, 1.0f));
    EXPECT_EQ(Vector(3, 10), nearest);
    EXPECT_FLOAT_EQ(2.7f / 3.0f, parameter);
}

TEST(CurveConnectedTest, TwoPointCurveWithVelocityProjectsOntoTheUnboundedLine) {
    LineChain pair({{0, 0}, {10, 0}});
    Vector nearest;
    float parameter = 0.0f;
    ASSERT_TRUE(pair.getNearestPoint(false, Vector(15, 3), &nearest, &parameter, 0, 1.0f));
    EXPECT_EQ(Vector(15, 0), nearest);
    EXPECT_FLOAT_EQ(1.5f, parameter);
    EXPECT_TRUE(pair.findNearestPointOfFewPoints(Vector(-5, 1), &nearest, &parameter));
    EXPECT_FLOAT_EQ(-0.5f, parameter);

    pair.setHasVelocity(false);
    EXPECT_FALSE(pair.findNearestPointOfFewPoints(Vector(-5, 1), &nearest, &parameter));
    LineChain same({{2, 2}, {2, 2}});
    EXPECT_FALSE(same.getNearestPoint(false, Vector(5, 5), &nearest, &parameter, 0, 1.0f));
}

TEST(CurveConnectedTest, NearestPointMatchesBruteForceOnRandomChains) {
    Random random(1234);
    for (int round = 0; round < 40; ++round) {
        std::vector<Vector> points;
        const int count = 3 + random.nextInt(60);
        for (int i = 0; i < count; ++i) {
            points.emplace_back(random.nextFloat() * 200.0f, random.nextFloat() * 200.0f);
        }
        const LineChain chain{std::vector<Vector>(points)};
        for (int q = 0; q < 10; ++q) {
            const Vector query(random.nextFloat() * 260.0f - 30.0f, random.nextFloat() * 260.0f - 30.0f);
            Vector nearest;
            float parameter = 0.0f;
            int segment = -1;
            ASSERT_TRUE(chain.findNearestPoint(false, query, &nearest, &parameter, &segment, true, 0, 1.0f));
            const float expected = bruteForceDistance(points, query);
            EXPECT_NEAR(expected, (nearest - query).getLength(), 1e-3f) << "round " << round;
            EXPECT_GE(parameter, -1e-6f);
            EXPECT_LE(parameter, 1.0f + 1e-6f);
        }
    }
}

TEST(CurveConnectedTest, DegeneratePointsGiveAnswersWithoutCrashing) {
    // Repeated points make zero-length segments.
    const LineChain repeated({{0, 0}, {0, 0}, {10, 0}, {10, 0}});
    Vector nearest;
    float parameter = -1.0f;
    ASSERT_TRUE(repeated.getNearestPoint(false, Vector(-3, 0), &nearest, &parameter, 0, 1.0f));
    EXPECT_EQ(Vector(0, 0), nearest);
    ASSERT_TRUE(repeated.getNearestPoint(false, Vector(4, 2), &nearest, &parameter, 0, 1.0f));
    EXPECT_EQ(Vector(4, 0), nearest);

    const LineChain broken({{0, 0}, {kNaN, 1}, {10, 0}});
    broken.getNearestPoint(false, Vector(1, 1), &nearest, &parameter, 0, 1.0f);
    broken.getLength(0);
    Vector p;
    broken.evaluateByLength(0.5f, &p, 0);
    broken.getLengthBetween(0.0f, 1.0f, 0);
}

TEST(CurveConnectedTest, PointEditingClearsTheCache) {
    LineChain chain = makeHook();
    EXPECT_FLOAT_EQ(30.0f, chain.getLength(0));
    chain.addPoint(Vector(0, 20));
    EXPECT_FLOAT_EQ(40.0f, chain.getLength(0));
    chain.setPoint(4, Vector(0, 30));
    EXPECT_FLOAT_EQ(50.0f, chain.getLength(0));
    chain.setPoint(9, Vector(1, 1));
    chain.removePoint(0);
    EXPECT_FLOAT_EQ(40.0f, chain.getLength(0));
    EXPECT_EQ(Vector(10, 0), chain.getStartPoint());
    chain.removePoint(-1);
    EXPECT_EQ(4, chain.getPointCount());
    chain.addPoints({{5, 30}, {5, 40}});
    EXPECT_FLOAT_EQ(55.0f, chain.getLength(0));
    const std::vector<Vector> taken = chain.takePoints();
    EXPECT_EQ(6u, taken.size());
    EXPECT_TRUE(chain.isEmpty());
    EXPECT_EQ(0.0f, chain.getLength(0));
    chain.setPoints({{0, 0}, {3, 4}});
    EXPECT_FLOAT_EQ(5.0f, chain.getLength(0));
    EXPECT_EQ(Vector(), chain.getPoint(7));
    chain.clearPoints();
    EXPECT_EQ(0, chain.getPointCount());
}

TEST(CurveConnectedTest, DescriptionListsPointsAndVelocity) {
    LineChain chain({{0, 0}, {10, 0.5f}});
    EXPECT_EQ(String("LineChain(Start=(0,0), End=(10,0.5), Points={(0,0), (10,0.5)}, HasVelocity=true)"),
              chain.toString(false));
    chain.setHasVelocity(false);
    chain.setIsLoop(true);
    EXPECT_EQ(String("LineChain(Loop, Start=(0,0), End=(10,0.5), Points={(0,0), (10,0.5)}, HasVelocity=false)"),
              chain.toString(false));
}

TEST(CurveConnectedTest, CopyAndMove) {
    LineChain chain = makeHook();
    chain.getLength(0);
    LineChain copy(chain);
    EXPECT_EQ(chain.toString(true), copy.toString(true));
    LineChain moved(std::move(chain));
    EXPECT_EQ(4, moved.getPointCount());
    EXPECT_EQ(0, chain.getPointCount());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(0u, chain.getPathParameters().size());  // NOLINT(bugprone-use-after-move)
    copy = std::move(moved);
    EXPECT_EQ(4, copy.getPointCount());
}

TEST(CurveConnectedTest, ParameterConversions) {
    const LineChain chain({{0, 0}, {10, 0}, {40, 0}});
    EXPECT_FLOAT_EQ(0.75f, chain.toCurveParameter(false, 1, 0.5f, 0));
    EXPECT_FLOAT_EQ(25.0f / 40.0f, chain.toCurveParameter(true, 1, 0.5f, 0));
    EXPECT_FLOAT_EQ(0.5f, chain.toSegmentParameter(false, 1, 0.75f));
    EXPECT_EQ(0.0f, chain.toSegmentParameter(true, 1, 0.75f));
    const LineChain single({{0, 0}, {10, 0}});
    EXPECT_FLOAT_EQ(0.3f, single.toCurveParameter(true, 0, 0.3f, 0));
    const LineChain flat({{1, 1}, {1, 1}, {1, 1}});
    EXPECT_EQ(0.0f, flat.toCurveParameter(true, 1, 0.5f, 0));
}

TEST(PolylineHeldOperationsTest, EdgesCentreAndConvexity) {
    Polyline open({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    std::vector<Line> edges;
    open.getSegments(&edges);
    EXPECT_EQ(3u, edges.size());
    EXPECT_FLOAT_EQ(4.0f, open.getMaxSegmentLength());
    Polyline slanted({{0, 0}, {1, 0}, {7, 8}});
    EXPECT_FLOAT_EQ(std::sqrt(113.0f), slanted.getMaxSegmentLength());

    Polyline closed({{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    closed.setIsLoop(true);
    edges.clear();
    closed.getSegments(&edges);
    ASSERT_EQ(4u, edges.size());
    EXPECT_EQ(Vector(0, 3), edges[3].getStartPoint());
    EXPECT_EQ(Vector(0, 0), edges[3].getEndPoint());
    EXPECT_EQ(Vector(2, 1.5f), closed.getCentroid());
    EXPECT_EQ(4, closed.getSegmentCount());
    EXPECT_EQ(3, open.getSegmentCount());

    EXPECT_TRUE(closed.containsPointConvex(Vector(2, 1)));
    EXPECT_TRUE(closed.containsPointConvex(Vector(4, 1)));
    EXPECT_TRUE(closed.containsPointConvex(Vector(0, 0)));
    EXPECT_FALSE(closed.containsPointConvex(Vector(5, 1)));
    EXPECT_FALSE(closed.containsPointConvex(Vector(2, -0.01f)));

    const Polyline empty;
    edges.clear();
    empty.getSegments(&edges);
    EXPECT_TRUE(edges.empty());
    EXPECT_EQ(0.0f, empty.getMaxSegmentLength());
    EXPECT_EQ(Vector(), empty.getCentroid());
    EXPECT_FALSE(empty.containsPointConvex(Vector()));
    const Polyline single({{2, 2}});
    single.getSegments(&edges);
    EXPECT_EQ(1u, edges.size());
}
