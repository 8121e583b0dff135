#include "brelo/geometry/CubicSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/geometry/Lagrange.h"
#include "brelo/geometry/Polyline.h"

using brelo::BezierCubic;
using brelo::BezierCubicConnected;
using brelo::CubicSpline;
using brelo::Lagrange;
using brelo::Polyline;
using brelo::String;
using brelo::Vector;

namespace {

void expectNearPoint(const Vector& expected, const Vector& actual, float tolerance = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

}  // namespace

TEST(SplineTest, ValuesOfBothInterpolations) {
    const std::vector<Vector> arch{{0, 0}, {0.5f, 1}, {1, 0}};
    const CubicSpline spline(arch);
    EXPECT_NEAR(0.6875f, spline.getValue(0.25f), 1e-6f);
    EXPECT_NEAR(1.0f, spline.getValue(0.5f), 1e-6f);
    // Zero slope at the middle knot.
    EXPECT_NEAR(spline.getValue(0.49f), spline.getValue(0.51f), 1e-5f);
    EXPECT_NEAR(0.6875f, spline.getValue(0.75f), 1e-6f);
    const Lagrange parabola(arch);
    EXPECT_NEAR(0.75f, parabola.getValue(0.25f), 1e-6f);

    // A longer natural spline passes through its points.
    const std::vector<Vector> wave{{0, 0}, {0.2f, 0.5f}, {0.4f, 0.1f}, {0.7f, 0.9f}, {1, 0.3f}};
    const CubicSpline waveSpline(wave);
    for (const Vector& p : wave) {
        EXPECT_NEAR(p.y, waveSpline.getValue(p.x), 1e-5f);
    }
    EXPECT_EQ(String(U"CubicSpline(Start=(0,0), End=(1,0), PassedPoints={(0,0), (0.5,1), (1,0)})"),
              spline.toString());
    EXPECT_EQ(String(U"Lagrange"), parabola.getClassName());
}

TEST(SplineTest, SampledGraphs) {
    const std::vector<Vector> diagonal{{0, 0}, {1, 1}};
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        Polyline out;
        if (kind == 0) {
            CubicSpline(diagonal).appendGraph(100, 0.0f, 1.0f, &out);
        } else {
            Lagrange(diagonal).appendGraph(100, 0.0f, 1.0f, &out);
        }
        // The samples every 0.01, with the band's crossing at the start point added by the clipping.
        std::vector<Vector> distinct;
        for (const Vector& p : out.getPoints()) {
            if (distinct.empty() || distinct.back() != p) {
                distinct.push_back(p);
            }
        }
        ASSERT_EQ(101u, distinct.size());
        for (int i = 0; i <= 100; ++i) {
            expectNearPoint({i / 100.0f, i / 100.0f}, distinct[static_cast<size_t>(i)], 1e-4f);
        }
    }
    // The top of the parabola is cut at 0.5: the samples above are replaced by the crossings.
    Polyline clipped;
    Lagrange({{0, 0}, {0.5f, 1}, {1, 0}}).appendGraph(10, 0.0f, 0.5f, &clipped);
    for (const Vector& p : clipped.getPoints()) {
        EXPECT_LE(p.y, 0.5f + 1e-6f);
    }
    EXPECT_LT(clipped.getPointCount(), 11);

    Polyline single;
    CubicSpline({{0.5f, 0.5f}}).appendGraph(10, 0.0f, 1.0f, &single);
    EXPECT_EQ(0, single.getPointCount());
    Lagrange({{0.5f, 0.5f}}).appendGraph(10, 0.0f, 1.0f, &single);
    EXPECT_EQ(11, single.getPointCount());
}

TEST(SplineTest, StepGraphAtJumps) {
    Polyline out;
    CubicSpline({{0, 0}, {0.5f, 0}, {0.5f, 1}, {1, 1}}).appendGraph(100, 0.0f, 1.0f, &out);
    ASSERT_GE(out.getPointCount(), 4);
    // Low up to the jump, high after it, the vertical step at x = 0.5.
    for (const Vector& p : out.getPoints()) {
        if (p.x < 0.5f) {
            EXPECT_EQ(0.0f, p.y);
        } else if (p.x > 0.5f) {
            EXPECT_EQ(1.0f, p.y);
        }
    }
    EXPECT_EQ(Vector(0, 0), out.getPoint(0));
    EXPECT_EQ(Vector(1, 1), out.getPoints().back());
    // A falling jump, and points without any level in between, end without failure.
    Polyline falling;
    Lagrange({{0, 0.3f}, {0.2f, 0.6f}, {0.5f, 1}, {0.5f, 0}, {0.7f, 0.2f}, {1, 0.4f}})
        .appendGraph(10, 0.0f, 1.0f, &falling);
    EXPECT_EQ(Vector(0, 0.3f), falling.getPoint(0));
    EXPECT_EQ(Vector(1, 0.4f), falling.getPoints().back());
}

TEST(BezierCubicConnectedTest, InsertsPointsKeepingTheShape) {
    BezierCubicConnected chain({{0, 0}, {3, 0}}, BezierCubicConnected::ControlMethodCatmullRom, false, true,
                               {{1, 2}, {2, 2}});
    const BezierCubic before({0, 0}, {3, 0}, {1, 2}, {2, 2});
    chain.insertPointAt(0, 0.5f);
    const std::vector<Vector> points{{0, 0}, {1.5f, 1.5f}, {3, 0}};
    EXPECT_EQ(points, chain.getPoints());
    const std::vector<Vector> controls{{0.5f, 1}, {1, 1.5f}, {2, 1.5f}, {2.5f, 1}};
    EXPECT_EQ(controls, chain.getControls());
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) {
        Vector a;
        Vector b;
        before.evaluate(t, &a);
        chain.evaluate(t, &b);
        expectNearPoint(a, b, 1e-4f);
    }

    BezierCubicConnected passing({{0, 0}, {3, 0}}, BezierCubicConnected::ControlMethodCatmullRom, false, true,
                                 {{1, 2}, {2, 2}});
    Vector quarter;
    before.evaluate(0.25f, &quarter);
    passing.insertPassingPoint(0, quarter);
    EXPECT_EQ(3, passing.getPointCount());
    EXPECT_EQ(4u, passing.getControls().size());
    Vector mid;
    passing.getSegmentCubic(0)->evaluate(1.0f, &mid);
    expectNearPoint(quarter, mid, 1e-4f);

    BezierCubicConnected plain({{0, 0}, {3, 0}}, BezierCubicConnected::ControlMethodCatmullRom, false, true, {});
    plain.insertPassingPoint(0, {1, 5});
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {1, 5}, {3, 0}}), plain.getPoints());
    EXPECT_TRUE(plain.getControls().empty());
    // Out-of-range places and missing controls change nothing.
    plain.insertPointAt(0, 0.5f);
    plain.insertPassingPoint(7, {1, 1});
    EXPECT_EQ(3, plain.getPointCount());
}

TEST(BezierCubicConnectedTest, GraphCurves) {
    struct Case {
        const char* name;
        int32_t method;
        std::vector<Vector> points;
        Vector before;
        Vector after;
    };
    const std::vector<Case> cases{
        {"mild arch", BezierCubicConnected::ControlMethodMethodMild, {{0, 0}, {0.5f, 0.5f}, {1, 0}}, {0.25f, 0.5f},
         {0.75f, 0.5f}},
        {"hard arch", BezierCubicConnected::ControlMethodMethodHard, {{0, 0}, {0.5f, 0.5f}, {1, 0}}, {0.25f, 0.5f},
         {0.75f, 0.5f}},
        {"mild bend", BezierCubicConnected::ControlMethodMethodMild, {{0, 0}, {0.25f, 0.5f}, {1, 0.5f}},
         {0.125f, 0.4375f}, {0.625f, 0.6875f}},
        {"hard bend", BezierCubicConnected::ControlMethodMethodHard, {{0, 0}, {0.25f, 0.5f}, {1, 0.5f}},
         {0.125f, 0.375f}, {0.625f, 0.875f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Vector> pointList = c.points;
        const BezierCubicConnected graph(std::move(pointList), c.method, false, true, {});
        std::vector<Vector> controls;
        graph.buildGraphControls(&controls);
        ASSERT_EQ(8u, controls.size());
        expectNearPoint(c.points[0], controls[0]);
        expectNearPoint(c.points[0], controls[1]);
        expectNearPoint(c.before, controls[2]);
        expectNearPoint(c.after, controls[5]);
        expectNearPoint(c.points[2], controls[7]);
        // The per-segment controls follow the same handles.
        expectNearPoint(c.before, graph.getSegmentCubic(0)->getControl2());
        expectNearPoint(c.after, graph.getSegmentCubic(1)->getControl1());
    }
    const BezierCubicConnected line({{0, 0.2f}, {1, 0.8f}}, BezierCubicConnected::ControlMethodMethodMild, false, true,
                                    {});
    std::vector<Vector> controls;
    line.buildGraphControls(&controls);
    EXPECT_EQ((std::vector<Vector>{{0, 0.2f}, {0, 0.2f}, {1, 0.8f}, {1, 0.8f}}), controls);
    Polyline samples;
    line.sampleGraph(10, 0.0f, 1.0f, &samples);
    EXPECT_EQ(11, samples.getPointCount());
    Polyline none;
    BezierCubicConnected(std::vector<Vector>{{0, 0}, {1, 1}}).sampleGraph(10, 0.0f, 1.0f, &none);
    BezierCubicConnected({}, BezierCubicConnected::ControlMethodMethodHard, false, true, {})
        .sampleGraph(10, 0.0f, 1.0f, &none);
    EXPECT_EQ(0, none.getPointCount());

    std::vector<Vector> list{{0, 0}, {1, 0}};
    BezierCubicConnected::appendMirroredEnds(true, {{0, 0}, {1, 0}}, &list);
    EXPECT_EQ((std::vector<Vector>{{0, 0}, {1, 0}, {1, 0}, {0, 0}}), list);
    BezierCubicConnected::appendMirroredEnds(false, {}, &list);
    EXPECT_EQ(2u, list.size());
}
