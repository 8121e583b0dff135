#include "brelo/geometry/BezierCubic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/engine/Random.h"
#include "brelo/geometry/ThreePointsPolyline.h"
#include "tests/brelo/geometry/PolygonShapes.h"

using brelo::BezierCubic;
using brelo::BezierCubicConnected;
using brelo::CurveIntersectingPoint;
using brelo::Random;
using brelo::String;
using brelo::ThreePointsPolyline;
using brelo::Vector;
using brelo::testing::makeClosedRectangle;

namespace {

// Symmetric arch: x = 3t, y = 6t(1 - t).
BezierCubic makeCubicArch() { return BezierCubic({0, 0}, {3, 0}, {1, 2}, {2, 2}); }

void expectClose(const Vector& expected, const Vector& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

void expectShape(const std::vector<Vector>& expected, const BezierCubic& curve) {
    const std::vector<Vector> actual = curve.getShapePoints();
    ASSERT_EQ(expected.size(), actual.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        expectClose(expected[i], actual[i]);
    }
}

float distanceToLine(const Vector& a, const Vector& b, const Vector& p) {
    const Vector d = b - a;
    return std::abs(d.cross(p - a)) / d.getLength();
}

}  // namespace

TEST(BezierCubicTest, EvaluatesAndDescribes) {
    const BezierCubic arch = makeCubicArch();
    Vector p;
    arch.evaluate(0.5f, &p);
    expectClose({1.5f, 1.5f}, p);
    arch.evaluateDerivative(0.0f, &p);
    expectClose({3, 6}, p);
    arch.evaluateDerivative(1.0f, &p);
    expectClose({3, -6}, p);
    brelo::Vector2d d;
    arch.evaluateDerivative(1.0, &d);
    EXPECT_NEAR(-6.0, d.y, 1e-9);
    arch.evaluateSecondDerivative(0.25f, &p);
    expectClose({0, -12}, p);
    arch.evaluateExtended(1.5f, &p);
    expectClose({4.5f, -3}, p);
    const std::vector<Vector> shape{{0, 0}, {3, 0}, {1, 2}, {2, 2}};
    const std::vector<Vector> controls{{1, 2}, {2, 2}, {0, 0}, {3, 0}};
    EXPECT_EQ(shape, arch.getShapePoints());
    EXPECT_EQ(controls, arch.getControlPoints());
    EXPECT_EQ(String(U"BezierCubic(Start=(0,0), End=(3,0), Control1=(1,2), Control2=(2,2))"), arch.toString());
    EXPECT_NEAR(arch.getLength(0), arch.getLengthBetween(0.0f, 1.0f, 0), 1e-5f);
}

TEST(BezierCubicTest, SplitsAndCuts) {
    const BezierCubic arch = makeCubicArch();
    BezierCubic first;
    BezierCubic second;
    arch.split(0.5f, &first, &second);
    expectShape({{0, 0}, {1.5f, 1.5f}, {0.5f, 1}, {1, 1.5f}}, first);
    expectShape({{1.5f, 1.5f}, {3, 0}, {2, 1.5f}, {2.5f, 1}}, second);
    // Splitting into itself reads every input first.
    BezierCubic self = arch;
    self.split(0.5f, nullptr, &self);
    expectShape({{1.5f, 1.5f}, {3, 0}, {2, 1.5f}, {2.5f, 1}}, self);

    BezierCubic part;
    arch.getSubCurve(0.25f, 0.75f, &part);
    Vector a;
    Vector b;
    part.evaluate(0.0f, &a);
    arch.evaluate(0.25f, &b);
    expectClose(b, a);
    part.evaluate(1.0f, &a);
    arch.evaluate(0.75f, &b);
    expectClose(b, a);
    arch.getSubCurve(0.0f, 0.0f, &part);
    part.evaluate(0.5f, &a);
    expectClose({0, 0}, a);
}

TEST(BezierCubicTest, CuspsElevationAndEasing) {
    std::vector<Vector> cusps = makeCubicArch().calculateCusp();
    ASSERT_EQ(1u, cusps.size());
    expectClose({1.5f, 1.5f}, cusps[0]);
    EXPECT_EQ(2u, BezierCubic({0, 0}, {3, 0}, {1, 2}, {2, -2}).calculateCusp().size());
    cusps = BezierCubic({0, 0}, {3, 0}, {1, 0}, {2, 0}).calculateCusp();
    ASSERT_EQ(1u, cusps.size());
    expectClose({1.5f, 0}, cusps[0]);
    // Every control point at one place.
    cusps = BezierCubic({1, 1}, {1, 1}, {1, 1}, {1, 1}).calculateCusp();
    ASSERT_EQ(1u, cusps.size());
    expectClose({1, 1}, cusps[0]);

    Vector c1;
    Vector c2;
    BezierCubic::elevateQuadratic({0, 0}, {1, 2}, {2, 0}, &c1, &c2);
    expectClose({2.0f / 3, 4.0f / 3}, c1);
    expectClose({4.0f / 3, 4.0f / 3}, c2);
    BezierCubic::elevateQuadraticPart({0, 0}, {2, 0}, {1, 2}, 1.0f, &c1, &c2, false);
    expectClose({2.0f / 3, 4.0f / 3}, c1);
    BezierCubic::elevateQuadraticPart({0, 0}, {2, 0}, {1, 2}, 0.5f, &c1, &c2, true);
    // The second half of the arch leaves its top (1, 1) horizontally.
    expectClose({4.0f / 3, 1}, c1);

    EXPECT_NEAR(0.5, BezierCubic::findParameterForX(0.5, 0.3), 1e-6);
    EXPECT_NEAR(0.0, BezierCubic::findParameterForX(0.0, 0.3), 1e-6);
    EXPECT_NEAR(1.0, BezierCubic::findParameterForX(1.0, 0.3), 1e-6);
    EXPECT_NEAR(1.0, BezierCubic::findParameterForX(0.25, 0.3) + BezierCubic::findParameterForX(0.75, 0.3), 1e-6);
    // The found parameter reproduces x on the easing cubic 0, b, 1 - b, 1.
    const double u = BezierCubic::findParameterForX(0.8, 0.3);
    const double x = 3 * u * (1 - u) * (1 - u) * 0.3 + 3 * u * u * (1 - u) * 0.7 + u * u * u;
    EXPECT_NEAR(0.8, x, 1e-5);
}

TEST(BezierCubicTest, IntersectsLines) {
    const BezierCubic arch = makeCubicArch();
    std::vector<CurveIntersectingPoint> out;
    arch.getIntersectionLine(ThreePointsPolyline({0, 1}, {3, 1}), false, {}, &out);
    ASSERT_EQ(2u, out.size());
    EXPECT_EQ(CurveIntersectingPoint::Cross, out[0].type);
    EXPECT_NEAR(0.7887f, out[0].parameter.segmentRatio, 1e-3f);
    expectClose({2.366f, 1}, out[0].point, 2e-3f);
    EXPECT_NEAR(0.2113f, out[1].parameter.segmentRatio, 1e-3f);
    expectClose({0.634f, 1}, out[1].point, 2e-3f);

    struct Case {
        const char* name;
        BezierCubic curve;
        ThreePointsPolyline line;
        size_t records;
    };
    const std::vector<Case> cases{
        {"one side", arch, ThreePointsPolyline({0, 5}, {3, 5}), 0},
        {"collinear", BezierCubic({0, 0}, {3, 0}, {1, 0}, {2, 0}), ThreePointsPolyline({-1, 0}, {5, 0}), 0},
        // The end lies on this line: the next piece reports it.
        {"end on line", arch, ThreePointsPolyline({3, 0}, {3, 5}), 0},
        {"start and end on line", arch, ThreePointsPolyline({0, 0}, {3, 0}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        out.clear();
        c.curve.getIntersectionLine(c.line, false, {}, &out);
        EXPECT_EQ(c.records, out.size());
    }
    out.clear();
    arch.getIntersectionLine(ThreePointsPolyline({0, -1}, {0, 1}), false, {}, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(CurveIntersectingPoint::Touch, out[0].type);
    EXPECT_EQ(Vector(0, 0), out[0].point);
    EXPECT_EQ(0.0f, out[0].parameter.segmentRatio);
    // Arriving from the left of the vertical line and leaving to its right crosses it.
    out.clear();
    arch.getIntersectionLine(ThreePointsPolyline({0, -1}, {0, 1}), true, {-1, 0}, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(CurveIntersectingPoint::Cross, out[0].type);
    // Arriving from the right side and leaving to it again only touches.
    out.clear();
    arch.getIntersectionLine(ThreePointsPolyline({0, -1}, {0, 1}), true, {1, -1}, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(CurveIntersectingPoint::Touch, out[0].type);
    // A degenerate line gives nothing usable and no failure.
    out.clear();
    arch.getIntersectionLine(ThreePointsPolyline({1, 1}, {1, 1}), false, {}, &out);
    EXPECT_TRUE(out.empty());
}

TEST(BezierCubicTest, IntersectionsLieOnCurveAndLine) {
    Random random(20261217);
    const auto coordinate = [&random] { return random.nextFloat() * 100.0f; };
    int found = 0;
    for (int round = 0; round < 500; ++round) {
        const BezierCubic curve({coordinate(), coordinate()}, {coordinate(), coordinate()},
                                {coordinate(), coordinate()}, {coordinate(), coordinate()});
        const ThreePointsPolyline line({coordinate(), coordinate()}, {coordinate(), coordinate()});
        if ((line.getEndPoint() - line.getStartPoint()).getLength() < 1.0f) {
            continue;
        }
        std::vector<CurveIntersectingPoint> out;
        curve.getIntersectionLine(line, false, {}, &out);
        EXPECT_LE(out.size(), 6u);
        for (const CurveIntersectingPoint& record : out) {
            ++found;
            const float t = record.parameter.segmentRatio;
            ASSERT_GE(t, 0.0f);
            ASSERT_LT(t, BezierCubic::kIntersectionEnd);
            Vector onCurve;
            curve.evaluate(t, &onCurve);
            EXPECT_LT((onCurve - record.point).getLength(), 1e-3f);
            // Parameter tolerance 5e-05 times the curve's speed (at most 300 here).
            EXPECT_LT(distanceToLine(line.getStartPoint(), line.getEndPoint(), record.point), 0.03f);
        }
    }
    EXPECT_GT(found, 100);
}

TEST(BezierCubicConnectedTest, CatmullRomControls) {
    struct Case {
        const char* name;
        bool velocity;
        Vector c1First;
        Vector c2First;
        Vector c1Second;
        Vector c2Second;
    };
    const std::vector<Case> cases{
        {"velocity", true, {1.0f / 3, 1.0f / 3}, {2.0f / 3, 1}, {4.0f / 3, 1}, {5.0f / 3, 1.0f / 3}},
        {"no velocity", false, {0, 0}, {2.0f / 3, 1}, {4.0f / 3, 1}, {2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BezierCubicConnected chain({{0, 0}, {1, 1}, {2, 0}}, BezierCubicConnected::ControlMethodCatmullRom,
                                         false, c.velocity, {});
        ASSERT_EQ(2, chain.getSegmentCount());
        const auto first = chain.getSegmentCubic(0);
        const auto second = chain.getSegmentCubic(1);
        expectClose(c.c1First, first->getControl1());
        expectClose(c.c2First, first->getControl2());
        expectClose(c.c1Second, second->getControl1());
        expectClose(c.c2Second, second->getControl2());
    }
    const BezierCubicConnected closed({{0, 0}, {2, 0}, {2, 2}, {0, 0}}, BezierCubicConnected::ControlMethodCatmullRom,
                                      true, true, {});
    expectClose({0, -1.0f / 3}, closed.getSegmentCubic(0)->getControl1());
    EXPECT_EQ(nullptr, closed.getSegmentCubic(-1));
    EXPECT_EQ(nullptr, closed.getSegmentCubic(3));

    const BezierCubicConnected line({{0, 0}, {2, 0}}, BezierCubicConnected::ControlMethodCatmullRom, false, true, {});
    Vector p;
    line.evaluateExtended(1.5f, &p);
    expectClose({3, 0}, p);
    line.evaluateExtended(-0.5f, &p);
    expectClose({-1, 0}, p);
    line.evaluateExtrapolated(1.0f, &p);
    expectClose({2, 0}, p);

    String text;
    BezierCubicConnected(std::vector<Vector>{{0, 0}}, 7, false, true, {}).appendMethodType(&text);
    EXPECT_EQ(String(U"Unknown"), text);
}

TEST(BezierCubicConnectedTest, ExplicitControls) {
    BezierCubicConnected chain({{0, 0}, {1, 1}, {2, 0}}, BezierCubicConnected::ControlMethodCatmullRom, false, true,
                               {{5, 5}, {6, 6}});
    EXPECT_FALSE(chain.getAutoControls());
    Vector s;
    Vector e;
    Vector c1;
    Vector c2;
    chain.getSegmentControls(0, &s, &e, &c1, &c2);
    EXPECT_EQ(Vector(5, 5), c1);
    // The list lacks segment 1's entries: the method's rule stands in.
    chain.getSegmentControls(1, &s, &e, &c1, &c2);
    expectClose({4.0f / 3, 1}, c1);
    ASSERT_NE(nullptr, chain.getSegmentCurve(1));

    std::vector<Vector> controls;
    chain.updateExplicitControls(&controls, {});
    ASSERT_EQ(4u, controls.size());
    expectClose({1.0f / 3, 1.0f / 3}, controls[0]);
    expectClose({5.0f / 3, 1.0f / 3}, controls[3]);
    controls.assign(4, Vector(9, 9));
    chain.updateExplicitControls(&controls, {1});
    EXPECT_EQ(Vector(9, 9), controls[0]);
    expectClose({2.0f / 3, 1}, controls[1]);
    expectClose({4.0f / 3, 1}, controls[2]);
    EXPECT_EQ(Vector(9, 9), controls[3]);
    std::vector<Vector> tooShort(2);
    EXPECT_THROW(chain.updateExplicitControls(&tooShort, {2}), std::out_of_range);

    BezierCubicConnected::setExplicitControls(&chain, {});
    EXPECT_EQ(2u, chain.getControls().size());
    BezierCubicConnected::setExplicitControls(&chain, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    EXPECT_EQ(Vector(7, 8), chain.getSegmentCubic(1)->getControl2());
}

TEST(BezierCubicConnectedTest, RoundedControls) {
    Vector before;
    Vector after;
    BezierCubicConnected::getRoundedHandles({-1, 0}, {0, 0}, {0, 1}, &before, &after);
    const float half = 4.0f / 3.0f * std::tan(22.5f * 3.1415927f / 180.0f) * std::sqrt(2.0f) / 2.0f;
    EXPECT_NEAR(half, before.getLength(), 1e-4f);
    EXPECT_NEAR(half, after.getLength(), 1e-4f);
    // Parallel to a - c, that is along (-1, -1).
    EXPECT_NEAR(0.0f, before.cross(Vector(-1, -1)), 1e-5f);
    EXPECT_NEAR(0.0f, (before + after).getLength(), 1e-5f);

    BezierCubicConnected::getRoundedHandles({-1, 0}, {0, 0}, {1, 0}, &before, &after);
    expectClose({-1.0f / 3, 0}, before);
    expectClose({1.0f / 3, 0}, after);
    BezierCubicConnected::getRoundedHandles({1, 1}, {0, 0}, {1, 1}, &before, &after);
    EXPECT_EQ(Vector(0, 0), before);
    EXPECT_EQ(Vector(0, 0), after);
    Vector end;
    BezierCubicConnected::getRoundedEndHandle({2, 2}, {2, 2}, {5, 0}, &end);
    EXPECT_EQ(Vector(2, 2), end);
    EXPECT_FALSE(std::isnan(BezierCubicConnected::getAngleDegrees({0, 0}, {1e-7f, 0}, {2e-7f, 0})));
    EXPECT_FALSE(std::isnan(BezierCubicConnected::getAngleDegrees({1, 1}, {1, 1}, {1, 1})));

    const BezierCubicConnected two({{0, 0}, {3, 0}}, BezierCubicConnected::ControlMethodRounder, false, true, {});
    const auto segment = two.getSegmentCubic(0);
    expectClose({1, 0}, segment->getControl1());
    expectClose({2, 0}, segment->getControl2());

    // A square of rounded corners stays close to its circumscribed circle.
    const BezierCubicConnected square({{1, 0}, {0, 1}, {-1, 0}, {0, -1}, {1, 0}},
                                      BezierCubicConnected::ControlMethodRounder, true, true, {});
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
        Vector p;
        square.evaluate(t, &p);
        EXPECT_NEAR(1.0f, p.getLength(), 0.01f);
    }
    // Coincident points do not fail.
    const BezierCubicConnected stuck({{1, 1}, {1, 1}, {1, 1}}, BezierCubicConnected::ControlMethodRounder, false,
                                     true, {});
    Vector p;
    stuck.evaluate(0.5f, &p);
    EXPECT_FALSE(p.isNaN());
}

TEST(BezierCubicConnectedTest, CutsByPolygon) {
    const BezierCubicConnected straight({{0, 50}, {200, 50}}, BezierCubicConnected::ControlMethodCatmullRom, false,
                                        true, {});
    std::vector<BezierCubicConnected::CubicPiece> pieces;
    std::vector<brelo::Polyline> hulls;
    straight.splitIntoPieces(BezierCubicConnected::kPieceDiameter, &pieces, &hulls);
    ASSERT_EQ(8u, pieces.size());
    EXPECT_EQ(0.5f, pieces[4].from.segmentRatio);

    const brelo::Polyline square = makeClosedRectangle(100, 0, 300, 100);
    std::vector<brelo::CurveSubset> out;
    straight.cutByPolygon(square, false, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(&straight, out[0].curve);
    EXPECT_NEAR(0.5f, out[0].from.segmentRatio, 1e-4f);
    EXPECT_NEAR(0.5f, out[0].from.pathParameter, 1e-3f);
    EXPECT_EQ(1.0f, out[0].to.segmentRatio);

    // Wholly inside: the whole chain; wholly outside: nothing.
    const BezierCubicConnected wave({{120, 20}, {150, 80}, {200, 20}, {250, 80}},
                                    BezierCubicConnected::ControlMethodCatmullRom, false, true, {});
    out.clear();
    wave.cutByCurve(square, false, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(brelo::CurveParameter(0, 0.0f, 0.0f), out[0].from);
    EXPECT_EQ(brelo::CurveParameter(2, 1.0f, 1.0f), out[0].to);
    out.clear();
    wave.cutByPolygon(makeClosedRectangle(500, 500, 600, 600), false, &out);
    EXPECT_TRUE(out.empty());

    // A wave crossing the square's top edge four times gives the pieces below it.
    const BezierCubicConnected across({{0, 90}, {150, 120}, {200, 60}, {250, 120}, {400, 90}},
                                      BezierCubicConnected::ControlMethodCatmullRom, false, true, {});
    out.clear();
    across.cutByPolygon(square, false, &out);
    EXPECT_FALSE(out.empty());
    for (const brelo::CurveSubset& subset : out) {
        Vector mid;
        const float t = (across.getCrossingParameter(subset.from) + across.getCrossingParameter(subset.to)) / 2.0f;
        across.evaluate(t, &mid);
        EXPECT_TRUE(square.containsPoint(mid)) << mid.x << ", " << mid.y;
    }

    // Empty chains, chains of one point and non-finite points end without pieces or failures.
    out.clear();
    BezierCubicConnected().cutByPolygon(square, false, &out);
    EXPECT_TRUE(out.empty());
    BezierCubicConnected(std::vector<Vector>{{150, 50}}).cutByPolygon(square, false, &out);
    BezierCubicConnected(std::vector<Vector>{{0, 0}, {INFINITY, 5}, {NAN, 1}}).cutByPolygon(square, false, &out);
    BezierCubicConnected(std::vector<Vector>{{150, 50}, {150, 50}, {150, 50}}).cutByPolygon(square, false, &out);
}

namespace {

// Counts the segments built, which is what rebuilding the length table costs.
class CountingChain : public BezierCubicConnected {
public:
    explicit CountingChain(std::vector<Vector>&& pointList) : BezierCubicConnected(std::move(pointList)) {}
    std::unique_ptr<brelo::Curve> getSegmentCurve(int index) const override {
        ++built;
        return BezierCubicConnected::getSegmentCurve(index);
    }
    mutable int built = 0;
};

}  // namespace

TEST(BezierCubicConnectedTest, KeepsLengthTableUntilChanged) {
    CountingChain chain({{0, 0}, {10, 0}, {20, 10}, {30, 0}});
    Vector first;
    chain.evaluateByLength(0.25f, &first, 0);
    const int afterFirst = chain.built;
    EXPECT_GT(afterFirst, 0);
    EXPECT_EQ(3u * 100u + 1u, chain.getPathParameters().size());
    for (float r : {0.5f, 0.75f, 0.1f}) {
        Vector p;
        chain.evaluateByLength(r, &p, 0);
    }
    const float length = chain.getLength(0);
    EXPECT_EQ(afterFirst, chain.built);
    // Another division count or a change of the points rebuilds the table.
    chain.getLength(10);
    EXPECT_GT(chain.built, afterFirst);
    const int afterRecount = chain.built;
    chain.setPoint(3, {40, 0});
    EXPECT_GT(chain.getLength(0), length);
    EXPECT_GT(chain.built, afterRecount);
}
