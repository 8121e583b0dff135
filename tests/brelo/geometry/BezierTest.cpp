#include "brelo/geometry/Bezier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brelo/geometry/BezierConnected.h"
#include "brelo/geometry/Vector2d.h"

using brelo::Bezier;
using brelo::BezierConnected;
using brelo::Curve;
using brelo::String;
using brelo::Vector;
using brelo::Vector2d;

namespace {

// The arch (0,0) - control (1,2) - (2,0).
Bezier makeQuadraticArch() { return Bezier({0, 0}, {1, 2}, {2, 0}); }

void expectNearQuadratic(const Vector& expected, const Vector& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

BezierConnected makeChain(std::vector<Vector> points, int32_t method, bool velocity, bool closed) {
    BezierConnected chain;
    chain.addPoints(points);
    chain.setMethodType(method);
    chain.setHasVelocity(velocity);
    chain.setIsLoop(closed);
    return chain;
}

struct SegmentCase {
    int index;
    Vector start;
    Vector end;
    Vector control;
};

void expectSegments(const BezierConnected& chain, const std::vector<SegmentCase>& cases) {
    ASSERT_EQ(static_cast<int>(cases.size()), chain.getSegmentCount());
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.index);
        Vector start;
        Vector end;
        Vector control;
        chain.getSegmentPoints(c.index, &start, &end, &control);
        expectNearQuadratic(c.start, start);
        expectNearQuadratic(c.end, end);
        expectNearQuadratic(c.control, control);
    }
}

}  // namespace

TEST(BezierTest, EvaluatesPointsAndDerivatives) {
    const Bezier arch = makeQuadraticArch();
    Vector p;
    arch.evaluate(0.5f, &p);
    expectNearQuadratic({1, 1}, p);
    Vector d;
    arch.evaluateDerivative(0.0f, &d);
    expectNearQuadratic({2, 4}, d);
    Vector2d dd;
    arch.evaluateDerivative(1.0, &dd);
    EXPECT_DOUBLE_EQ(2.0, dd.x);
    EXPECT_DOUBLE_EQ(-4.0, dd.y);
    for (float t : {0.0f, 0.3f, 1.0f}) {
        Vector second;
        arch.evaluateSecondDerivative(t, &second);
        expectNearQuadratic({0, -8}, second);
    }
    arch.evaluateExtended(-0.5f, &p);
    expectNearQuadratic({-1, -2}, p);
    arch.evaluateExtended(1.5f, &p);
    expectNearQuadratic({3, -2}, p);
}

TEST(BezierTest, LengthsSplitAndText) {
    const Bezier arch = makeQuadraticArch();
    EXPECT_EQ(0.0f, arch.getLengthBetween(0.5f, 0.5f, 10));
    // The exact arc length of the arch is about 2.9579.
    EXPECT_NEAR(2.9579f, arch.getLengthBetween(0.0f, 1.0f, 0), 1e-3f);
    EXPECT_NEAR(arch.getLengthBetween(0.0f, 1.0f, 0), arch.getLengthBetween(1.0f, 0.0f, 0), 1e-5f);

    Bezier first;
    Bezier second;
    arch.split(0.5f, &first, &second);
    const std::vector<Vector> firstPoints{{0, 0}, {1, 1}, {0.5f, 1}};
    const std::vector<Vector> secondPoints{{1, 1}, {2, 0}, {1.5f, 1}};
    EXPECT_EQ(firstPoints, first.getShapePoints());
    EXPECT_EQ(secondPoints, second.getShapePoints());
    arch.split(0.25f, nullptr, &second);
    Vector a;
    Vector b;
    second.evaluate(0.5f, &a);
    arch.evaluate(0.625f, &b);
    expectNearQuadratic(b, a);

    EXPECT_EQ(String(U"Bezier(Start=(0,0), End=(2,0), Control=(1,2))"), arch.toString());
}

TEST(BezierTest, FindsParameterAtDistance) {
    const Bezier arch = makeQuadraticArch();
    double t = -1.0;
    ASSERT_TRUE(arch.findParameterAtDistance(0.0, 1.0, 0, &t));
    Vector p;
    arch.evaluate(static_cast<float>(t), &p);
    EXPECT_NEAR(1.0f, p.getLength(), 0.05f);
    EXPECT_GT(t, 0.0);
    // Beyond the chord of the whole curve the quadratic's continuation answers.
    ASSERT_TRUE(arch.findParameterAtDistance(0.0, 2.5, 0, &t));
    EXPECT_GT(t, 1.0);
    EXPECT_LT(t, 2.0);
    ASSERT_TRUE(arch.findParameterAtDistance(0.0, 1.0, 1, &t));
    arch.evaluate(static_cast<float>(t), &p);
    EXPECT_NEAR(1.0f, p.getLength(), 0.05f);
    // A curve collapsed to a point has no point at any distance.
    const Bezier dot({1, 1}, {1, 1}, {1, 1});
    EXPECT_FALSE(dot.findParameterAtDistance(0.0, 1.0, 0, &t));
    EXPECT_FALSE(dot.findParameterAtDistance(0.0, 1.0, 1, &t));
}

TEST(BezierTest, PolynomialRootsIncludeMultipleRoots) {
    struct Case {
        std::vector<double> coefficients;
        std::vector<double> roots;
    };
    const std::vector<Case> cases{
        {{-2.0, 1.0}, {2.0}},
        {{2.0, -3.0, 1.0}, {1.0, 2.0}},
        {{1.0, -2.0, 1.0}, {1.0}},
        {{1.0, 0.0, 1.0}, {}},
        {{24.0, -50.0, 35.0, -10.0, 1.0}, {1.0, 2.0, 3.0, 4.0}},
        {{0.0, 0.0, 0.0}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<double> roots = brelo::findPolynomialRoots(c.coefficients);
        ASSERT_EQ(c.roots.size(), roots.size());
        for (size_t i = 0; i < roots.size(); ++i) {
            EXPECT_NEAR(c.roots[i], roots[i], 1e-6);
        }
    }
}

TEST(BezierConnectedTest, ControlsMethodSegments) {
    const std::vector<Vector> points{{0, 0}, {2, 2}, {4, 0}};
    expectSegments(makeChain(points, BezierConnected::BezierConnectedControls, true, false),
                   {{0, {0, 0}, {1, 1}, {0.5f, 0.5f}}, {1, {1, 1}, {3, 1}, {2, 2}}, {2, {3, 1}, {4, 0}, {3.5f, 0.5f}}});
    // Without velocity the open ends start and stop at speed zero.
    expectSegments(makeChain(points, BezierConnected::BezierConnectedControls, false, false),
                   {{0, {0, 0}, {1, 1}, {0, 0}}, {1, {1, 1}, {3, 1}, {2, 2}}, {2, {3, 1}, {4, 0}, {4, 0}}});
    Vector speed;
    makeChain(points, BezierConnected::BezierConnectedControls, false, false).getSegmentCurve(0)->evaluateDerivative(
        0.0f, &speed);
    EXPECT_EQ(Vector(), speed);

    BezierConnected closed = makeChain(points, BezierConnected::BezierConnectedControls, true, true);
    expectSegments(closed, {{0, {2, 0}, {1, 1}, {0, 0}}, {1, {1, 1}, {3, 1}, {2, 2}}, {2, {3, 1}, {2, 0}, {4, 0}}});
    EXPECT_EQ(Vector(2, 0), closed.getStartPoint());
    EXPECT_EQ(Vector(2, 0), closed.getEndPoint());
    closed.setStartPoint({9, 9});
    closed.setEndPoint({9, 9});
    EXPECT_EQ(points, closed.getPoints());
}

TEST(BezierConnectedTest, PassedPointsAndCounts) {
    const std::vector<Vector> points{{0, 0}, {2, 2}, {4, 0}};
    BezierConnected passed = makeChain(points, BezierConnected::BezierConnectedPassedPoints, true, true);
    expectSegments(passed, {{0, {0, 0}, {2, 2}, {1, 1}}, {1, {2, 2}, {4, 0}, {3, 1}}});
    EXPECT_TRUE(passed.getIsPassedPointsMethod());
    passed.setEndPoint({5, 5});
    EXPECT_EQ(Vector(5, 5), passed.getPoint(2));
    EXPECT_EQ(Vector(2, 2), passed.getPoint(1));

    EXPECT_EQ(0, makeChain({{1, 1}}, BezierConnected::BezierConnectedPassedPoints, true, false).getSegmentCount());
    EXPECT_EQ(0, makeChain({{1, 1}}, BezierConnected::BezierConnectedControls, true, false).getSegmentCount());
    BezierConnected unknown = makeChain(points, 5, true, false);
    EXPECT_EQ(-1, unknown.getSegmentCount());
    EXPECT_EQ(String(U"BezierConnected(Start=(0,0), End=(4,0), MethodType=Unknown, Points={(0,0), (2,2), (4,0)}, "
                     U"HasVelocity=true)"),
              unknown.toString());
    // Empty chains answer with the origin and no segments; queries do not fail.
    BezierConnected empty;
    EXPECT_EQ(Vector(), empty.getStartPoint());
    EXPECT_EQ(0.0f, empty.getLength(0));
    Vector p(7, 7);
    empty.evaluate(0.5f, &p);
    EXPECT_EQ(Vector(), p);
}

TEST(BezierConnectedTest, FindsInsertPosition) {
    BezierConnected chain =
        makeChain({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, BezierConnected::BezierConnectedPassedPoints, true, false);
    Vector point;
    float ratio = -1.0f;
    int index = -1;
    ASSERT_TRUE(chain.findInsertPosition({15, 1}, &point, &ratio, &index, -1.0f, 10, 0, 0.0f));
    expectNearQuadratic({15, 0}, point, 0.2f);
    EXPECT_EQ(1, index);
    EXPECT_NEAR(0.5f, ratio, 0.02f);
    ASSERT_TRUE(chain.findInsertPosition({25, -1}, &point, &ratio, &index, -1.0f, 10, 0, 0.0f));
    EXPECT_EQ(2, index);
    EXPECT_NEAR(0.5f, ratio, 0.02f);
    BezierConnected empty;
    EXPECT_FALSE(empty.findInsertPosition({1, 1}, &point, &ratio, &index, -1.0f, 10, 0, 0.0f));
}
