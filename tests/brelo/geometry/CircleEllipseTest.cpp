#include "brelo/geometry/Circle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "brelo/geometry/CompatibilityFlags.h"
#include "brelo/geometry/Ellipse.h"
#include "brelo/geometry/GridMap.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/ThreePointsPolyline.h"
#include "tests/brelo/geometry/PolygonShapes.h"

using brelo::Circle;
using brelo::CompatibilityFlags;
using brelo::CurveIntersectingPoint;
using brelo::CurveSubset;
using brelo::Ellipse;
using brelo::Matrix;
using brelo::Polyline;
using brelo::String;
using brelo::ThreePointsPolyline;
using brelo::Vector;
using brelo::testing::makeClosedRectangle;

namespace {

constexpr float kPiValue = std::numbers::pi_v<float>;

void expectPoint(const Vector& expected, const Vector& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

Ellipse makeEllipse(const Vector& radii, float rotation) {
    Ellipse ellipse;
    ellipse.setRadius(radii);
    ellipse.setRotation(rotation);
    return ellipse;
}

brelo::GridMap makeGrid(const Polyline& polygon) {
    std::vector<brelo::Line> edges;
    polygon.getSegments(&edges);
    brelo::Rectangle bounds = polygon.getBoundingBox();
    bounds.expand(1.0f);
    return brelo::GridMap(4, 4, bounds, edges, 0.0f, false);
}

}  // namespace

TEST(CircleTest, LengthsAnglesAndText) {
    Circle closed({0, 0}, 2.0f);
    EXPECT_NEAR(4.0f * kPiValue, closed.getLength(0), 1e-5f);
    // Evaluation by length keeps the exact length.
    Vector p;
    closed.evaluateByLength(0.25f, &p, 0);
    EXPECT_NEAR(4.0f * kPiValue, closed.getLength(0), 1e-5f);

    Circle arc({0, 0}, 1.0f);
    arc.setAngles(0.0f, 90.0f);
    EXPECT_NEAR(kPiValue / 2.0f, arc.getLength(0), 1e-5f);
    arc.setForward(false);
    EXPECT_NEAR(1.5f * kPiValue, arc.getLength(0), 1e-5f);
    EXPECT_NEAR(0.75f * kPiValue, arc.getLengthBetween(0.0f, 0.5f, 0), 1e-5f);

    Circle equal({0, 0}, 1.0f);
    equal.setAngles(30.0f, 30.0f);
    EXPECT_NEAR(2.0f * kPiValue, equal.getLength(0), 1e-5f);
    equal.setFlags(equal.getFlags() & ~Circle::DistancePerimeter);
    EXPECT_EQ(0.0f, equal.getLength(0));

    Circle wrapped({0, 0}, 1.0f);
    wrapped.setAngles(-30.0f, 30.0f);
    float start = 0.0f;
    float end = 0.0f;
    float sweep = 0.0f;
    wrapped.getArcAngles(&start, &end, &sweep);
    EXPECT_EQ(330.0f, start);
    EXPECT_EQ(30.0f, end);
    EXPECT_NEAR(60.0f, sweep, 1e-4f);
    wrapped.setForward(false);
    wrapped.getArcAngles(&start, &end, &sweep);
    EXPECT_NEAR(300.0f, sweep, 1e-4f);

    // A tiny negative difference is a full sweep, or none for legacy content.
    Circle tiny({0, 0}, 1.0f);
    tiny.setAngles(10.0f, 10.0f - 1e-6f);
    tiny.getArcAngles(&start, &end, &sweep);
    EXPECT_EQ(360.0f, sweep);
    CompatibilityFlags::getInstance() |= CompatibilityFlags::kLegacy;
    tiny.getArcAngles(&start, &end, &sweep);
    CompatibilityFlags::getInstance() &= ~CompatibilityFlags::kLegacy;
    EXPECT_EQ(0.0f, sweep);

    Circle rotated({0, 0}, 1.0f);
    rotated.setStartAngle(90.0f);
    rotated.setIsLoop(true);
    rotated.evaluate(0.5f, &p);
    expectPoint({0, -1}, p);

    EXPECT_EQ(String(U"Circle(Loop, Start=(2,0), End=(2,0), Center=(0,0), StartAngle=0.000, EndAngle=0.000, "
                     U"Forward=true, Radius=2.000)"),
              closed.toString());
    const std::vector<Vector> corners{{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};
    EXPECT_EQ(corners, closed.getControlPoints());
}

TEST(CircleTest, NearestPointsAndSamples) {
    Circle circle({1, 1}, 2.0f);
    Vector p;
    float t = -1.0f;
    ASSERT_TRUE(circle.getNearestPoint(false, {1, 1}, &p, &t, 0, 0.0f));
    expectPoint({3, 1}, p);
    EXPECT_EQ(0.0f, t);

    Circle quarter({0, 0}, 1.0f);
    quarter.setAngles(0.0f, 90.0f);
    ASSERT_TRUE(quarter.getNearestPoint(false, {std::cos(-0.1f), std::sin(-0.1f)}, &p, &t, 0, 0.0f));
    EXPECT_LT(t, 0.0f);
    EXPECT_GT(t, -0.1f);
    ASSERT_TRUE(quarter.getNearestPoint(false, {std::cos(1.7f), std::sin(1.7f)}, &p, &t, 0, 0.0f));
    EXPECT_GT(t, 1.0f);
    EXPECT_LT(t, 1.1f);
    Circle none({0, 0}, 1.0f);
    none.setAngles(45.0f, 45.0f);
    EXPECT_FALSE(none.getNearestPoint(false, {0, 5}, &p, &t, 0, 0.0f));

    std::vector<Vector> points;
    ASSERT_TRUE(Circle::appendCirclePoints(4, {0, 0, 0, 2}, false, &points));
    ASSERT_EQ(5u, points.size());
    expectPoint({0, 2}, points[0]);
    expectPoint({-2, 0}, points[1]);
    expectPoint(points[0], points[4]);

    // Zero radius: points at the centre, never NaN.
    Circle dot({3, 4}, 0.0f);
    dot.evaluate(0.3f, &p);
    EXPECT_EQ(Vector(3, 4), p);
    EXPECT_EQ(0.0f, dot.getLength(0));
}

TEST(CircleTest, ContainsAngle) {
    Circle arc({0, 0}, 1.0f);
    arc.setAngles(300.0f, 20.0f);
    EXPECT_TRUE(arc.containsAngle(350.0f));
    EXPECT_FALSE(arc.containsAngle(100.0f));
    arc.setAngles(20.0f, 300.0f);
    arc.setForward(false);
    EXPECT_TRUE(arc.containsAngle(350.0f));
    EXPECT_FALSE(arc.containsAngle(100.0f));
    arc.setForward(true);
    EXPECT_TRUE(arc.containsAngle(100.0f));
}

TEST(CircleTest, CrossesPolygonEdges) {
    struct Case {
        const char* name;
        ThreePointsPolyline edge;
        std::vector<CurveIntersectingPoint> expected;
    };
    const auto record = [](int32_t type, Vector point, float ratio) {
        CurveIntersectingPoint r;
        r.type = type;
        r.point = point;
        r.parameter = brelo::CurveParameter(0, ratio, ratio);
        return r;
    };
    const std::vector<Case> cases{
        {"secant", ThreePointsPolyline({-10, 3}, {10, 3}),
         {record(CurveIntersectingPoint::Cross, {-4, 3}, 143.130102f / 360.0f),
          record(CurveIntersectingPoint::Cross, {4, 3}, 36.869898f / 360.0f)}},
        {"tangent", ThreePointsPolyline({-10, 5}, {10, 5}), {record(CurveIntersectingPoint::Touch, {0, 5}, 0.25f)}},
        {"positive x axis", ThreePointsPolyline({5, -10}, {5, 10}), {record(CurveIntersectingPoint::Touch, {5, 0}, 0.0f)}},
        {"outside", ThreePointsPolyline({-10, 7}, {10, 7}), {}},
        {"ends at the circle", ThreePointsPolyline({-10, 3}, {-4, 3}), {}},
        {"inside", ThreePointsPolyline({-1, 0}, {1, 0}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<CurveIntersectingPoint> out;
        Circle::intersectCircleWithCorner(5.0f, {0, 0}, c.edge, &out);
        ASSERT_EQ(c.expected.size(), out.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(c.expected[i].type, out[i].type);
            expectPoint(c.expected[i].point, out[i].point);
            EXPECT_NEAR(c.expected[i].parameter.segmentRatio, out[i].parameter.segmentRatio, 1e-5f);
        }
    }
    // Through getIntersectionLine the fractions become curve parameters.
    Circle unit({0, 0}, 1.0f);
    std::vector<CurveIntersectingPoint> out;
    unit.getIntersectionLine(ThreePointsPolyline({-2, 0}, {2, 0}), &out);
    ASSERT_EQ(2u, out.size());
    expectPoint({-1, 0}, out[0].point);
    EXPECT_NEAR(0.5f, out[0].parameter.pathParameter, 1e-6f);
    expectPoint({1, 0}, out[1].point);
    EXPECT_EQ(0.0f, out[1].parameter.pathParameter);
    // A zero-length edge does not fail.
    out.clear();
    unit.getIntersectionLine(ThreePointsPolyline({1, 0}, {1, 0}), &out);
    unit.getIntersectionLine(ThreePointsPolyline({3, 0}, {3, 0}), &out);
}

TEST(CircleTest, CutsByPolygons) {
    const Polyline square = makeClosedRectangle(0, -10, 20, 10);
    Circle circle({0, 0}, 5.0f);
    std::vector<CurveSubset> out;
    circle.cutByCurve(square, false, &out);
    ASSERT_EQ(1u, out.size());
    // The right half, from -90 to 90 degrees: parameters 0.75 to 0.25 around the seam.
    EXPECT_NEAR(0.75f, out[0].from.pathParameter, 1e-4f);
    EXPECT_NEAR(0.25f, out[0].to.pathParameter, 1e-4f);

    out.clear();
    circle.cutByPolygon(makeClosedRectangle(-10, -10, 10, 10), false, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(0.0f, out[0].from.pathParameter);
    EXPECT_EQ(1.0f, out[0].to.pathParameter);
    out.clear();
    // Far away, or wholly inside the circle: nothing.
    circle.cutByPolygon(makeClosedRectangle(100, 100, 110, 110), false, &out);
    EXPECT_TRUE(out.empty());
    circle.cutByPolygon(makeClosedRectangle(-1, -1, 1, 1), false, &out);
    EXPECT_TRUE(out.empty());
    circle.cutByPolygon(Polyline(), false, &out);
    Circle(Vector(-30, 0), 0.0f).cutByPolygon(square, false, &out);
    EXPECT_TRUE(out.empty());
    // A circle shrunk to a point on the boundary counts as inside.
    Circle(Vector(0, 0), 0.0f).cutByPolygon(square, false, &out);
    EXPECT_EQ(1u, out.size());
}

TEST(EllipseTest, PointsBoundsAndConversions) {
    Ellipse ellipse = makeEllipse({3, 1}, 90.0f);
    EXPECT_EQ(String(U"Ellipse(Loop, Start=(3,0), End=(3,0), Center=(0,0), StartAngle=0.000, EndAngle=0.000, "
                     U"Forward=true, Radius=(3,1), Angle=0.000)"),
              makeEllipse({3, 1}, 0.0f).toString());
    const brelo::Rectangle box = ellipse.getBoundingRectangle();
    EXPECT_NEAR(2.0f, box.width, 1e-5f);
    EXPECT_NEAR(6.0f, box.height, 1e-5f);
    Vector p;
    ellipse.evaluate(0.0f, &p);
    expectPoint({0, 3}, p);

    const Ellipse flat = makeEllipse({2, 1}, 0.0f);
    EXPECT_NEAR(kPiValue / 2.0f, flat.turnToPolarAngle(0.25f), 1e-5f);
    for (float f : {0.1f, 0.3f, 0.6f, 0.9f}) {
        EXPECT_NEAR(f, flat.polarAngleToTurn(flat.turnToPolarAngle(f)), 1e-5f);
    }
    EXPECT_TRUE(flat.contains({1.9f, 0}));
    EXPECT_FALSE(flat.contains({0, 1.1f}));
    EXPECT_FALSE(makeEllipse({2, 0}, 0.0f).contains({0, 0}));
    // The tangent at the top of the flat ellipse, turned from the outward normal by -90 degrees.
    EXPECT_NEAR(0.0f, flat.getTangentAngle({0, 1}, false), 1e-4f);

    Ellipse part = makeEllipse({2, 1}, 0.0f);
    part.setStartPoint({0, 1});
    EXPECT_NEAR(90.0f, part.getStartAngle(), 1e-4f);
    EXPECT_FALSE(part.getIsClosed());

    // The quarter lengths of a closed ellipse add up to its length.
    const Ellipse whole = makeEllipse({2, 1}, 30.0f);
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k) {
        sum += whole.getLengthBetween(0.25f * static_cast<float>(k), 0.25f * static_cast<float>(k + 1), 0);
    }
    EXPECT_NEAR(whole.getLength(0), sum, 1e-2f);
    EXPECT_NEAR(2.0f * whole.getLength(0) + whole.getLengthBetween(0.0f, 0.5f, 0),
                whole.getLoopLengthBetween(0.0f, 2.5f, 0), 1e-2f);
}

TEST(EllipseTest, TransformsAndBoxes) {
    struct Case {
        const char* name;
        Vector radii;
        Matrix matrix;
        Vector centre;
        Vector expectedRadii;
        float expectedRotation;
    };
    Matrix turn;
    turn.setRotation(30.0f);
    Matrix shift;
    shift.translate(5.0f, -2.0f);
    const std::vector<Case> cases{
        {"rotated", {3, 1}, turn, {0, 0}, {3, 1}, 30.0f},
        {"rotated tall", {1, 3}, turn, {0, 0}, {3, 1}, 120.0f},
        {"moved", {3, 1}, shift, {5, -2}, {3, 1}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ellipse out;
        makeEllipse(c.radii, 0.0f).getTransformed(c.matrix, &out);
        expectPoint(c.centre, out.getCenter());
        expectPoint(c.expectedRadii, out.getRadius());
        EXPECT_NEAR(c.expectedRotation, brelo::QuasiCircle::normalizeArcAngle(out.getRotation()), 1e-3f);
    }

    Ellipse boxed;
    Ellipse::setInBox({0, 0, 4, 2}, 0.0f, &boxed);
    expectPoint({2, 1}, boxed.getCenter());
    expectPoint({2, 1}, boxed.getRadius());
    EXPECT_EQ(360.0f, boxed.getRotation());
    std::vector<Vector> points;
    ASSERT_TRUE(Ellipse::appendEllipsePoints(4, {0, 0, 4, 2}, 0.0f, &points));
    ASSERT_EQ(5u, points.size());
    expectPoint({2, 0}, points[0]);
    expectPoint({0, 1}, points[1]);
}

TEST(EllipseTest, CrossesPolygonEdges) {
    const Ellipse ellipse = makeEllipse({2, 1}, 0.0f);
    std::vector<CurveIntersectingPoint> out;
    ellipse.getIntersectionLine(ThreePointsPolyline({0, -3}, {0, 3}), &out);
    ASSERT_EQ(2u, out.size());
    expectPoint({0, -1}, out[0].point);
    EXPECT_NEAR(0.75f, out[0].parameter.pathParameter, 1e-5f);
    expectPoint({0, 1}, out[1].point);
    EXPECT_NEAR(0.25f, out[1].parameter.pathParameter, 1e-5f);

    const Ellipse span = makeEllipse({2, 0}, 0.0f);
    out.clear();
    span.getIntersectionLine(ThreePointsPolyline({1, -3}, {1, 3}), &out);
    ASSERT_EQ(2u, out.size());
    for (const CurveIntersectingPoint& r : out) {
        EXPECT_EQ(CurveIntersectingPoint::Cross, r.type);
        expectPoint({1, 0}, r.point);
    }
    EXPECT_NEAR(1.0f / 6.0f, out[0].parameter.pathParameter, 1e-5f);
    EXPECT_NEAR(5.0f / 6.0f, out[1].parameter.pathParameter, 1e-5f);
    out.clear();
    span.getIntersectionLine(ThreePointsPolyline({1, -3}, {1, 0}), &out);
    EXPECT_TRUE(out.empty());
    span.getIntersectionLine(ThreePointsPolyline(false, {1, -3}, {1, 0}, {1, 3}), &out);
    EXPECT_EQ(2u, out.size());

    const Ellipse upright = makeEllipse({0, 2}, 0.0f);
    out.clear();
    upright.getIntersectionLine(ThreePointsPolyline({3, 1}, {-3, 1}), &out);
    ASSERT_EQ(2u, out.size());
    expectPoint({0, 1}, out[0].point);
    EXPECT_NEAR(1.0f / 6.0f + 0.25f, out[0].parameter.pathParameter, 1e-5f);

    // Along the span from beyond a tip to inside: one crossing at the tip.
    out.clear();
    span.getIntersectionLine(ThreePointsPolyline({5, 0}, {1, 0}), &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(CurveIntersectingPoint::Cross, out[0].type);
    expectPoint({2, 0}, out[0].point);
    out.clear();
    makeEllipse({0, 0}, 0.0f).getIntersectionLine(ThreePointsPolyline({-1, 0}, {1, 0}), &out);
    EXPECT_TRUE(out.empty());
}

TEST(EllipseTest, InsideTestsAndCutting) {
    const Polyline square = makeClosedRectangle(-5, -5, 5, 5);
    const brelo::GridMap grid = makeGrid(square);
    const Ellipse span = makeEllipse({2, 0}, 0.0f);
    EXPECT_TRUE(span.isInsidePolygon(0.3f, grid));
    EXPECT_FALSE(makeEllipse({2, 0}, 0.0f).isInsidePolygon(0.3f, makeGrid(makeClosedRectangle(10, 10, 20, 20))));
    Circle onEdge({0, 0}, 5.0f);
    EXPECT_TRUE(onEdge.isInsidePolygon(0.0f, grid));

    // An ellipse cut by a half plane keeps the half inside it.
    Ellipse ellipse = makeEllipse({4, 2}, 0.0f);
    std::vector<CurveSubset> out;
    ellipse.cutByPolygon(makeClosedRectangle(0, -10, 20, 10), false, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_NEAR(0.75f, out[0].from.pathParameter, 1e-4f);
    EXPECT_NEAR(0.25f, out[0].to.pathParameter, 1e-4f);
    out.clear();
    ellipse.cutByPolygon(makeClosedRectangle(0, -10, 20, 10), true, &out);
    EXPECT_EQ(2u, out.size());
}
