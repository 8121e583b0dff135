#include "brelo/geometry/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

#include "brelo/geometry/Polyline.h"
#include "tests/brelo/geometry/TestCurves.h"
#include "tests/brelo/geometry/TestValues.h"

using brelo::Curve;
using brelo::Polyline;
using brelo::String;
using brelo::Vector;
using brelo::testing::FunctionCurve;
using brelo::testing::makeCircle;
using brelo::testing::makeQuadraticRay;
using brelo::testing::kNaN;

namespace {

bool contains(const String& text, const char* part) { return text.find(String(part)) != String::npos; }

void expectNear(const Vector& expected, const Vector& actual, float tolerance) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

}  // namespace

TEST(CurveTest, DescriptionShowsDirtyBitsThenTheBuiltCache) {
    FunctionCurve curve = makeQuadraticRay();
    EXPECT_EQ(String("FunctionCurve(Start=(0,0), End=(100,0))"), curve.toString(false));
    EXPECT_EQ(String("FunctionCurve(Dirty: Length Parameters Polyline, Start=(0,0), End=(100,0))"),
              curve.toString(true));

    EXPECT_FLOAT_EQ(100.0f, curve.getLength(0));
    const String built = curve.toString(true);
    EXPECT_FALSE(contains(built, "Dirty:"));
    EXPECT_TRUE(contains(built, "Length=100, PathParameters=(size=101, {0, 0.0001, 0.0004, 0.0009, 0.0016, "
                                "0.0025, 0.0036, 0.0049, 0.0064, 0.0081, ...}), ApproximatePolyline=Polyline("))
        << built.toUtf8();
    EXPECT_TRUE(contains(built, "), Start=(0,0), End=(100,0))")) << built.toUtf8();
}

TEST(CurveTest, FlagItemsOfTheDescription) {
    struct Case {
        uint32_t flags;
        bool verbose;
        const char* prefix;
    };
    const Case cases[] = {
        {Curve::Loop, false, "FunctionCurve(Loop, Start="},
        {Curve::Fill, false, "FunctionCurve(Loop, Start="},
        {Curve::Loop | Curve::Fill, false, "FunctionCurve(Loop, Fill, Start="},
        {Curve::DistancePerimeter, false, "FunctionCurve(Start="},
        {Curve::DistancePerimeter | Curve::Loop, true, "FunctionCurve(DistancePerimeter, Loop, Dirty:"},
    };
    for (const Case& c : cases) {
        FunctionCurve curve = makeQuadraticRay();
        curve.setFlags(c.flags);
        const String text = curve.toString(c.verbose);
        EXPECT_EQ(0u, text.find(String(c.prefix))) << text.toUtf8();
    }
}

TEST(CurveTest, CacheIsSharedForEqualDivisionCountsAndRebuiltForOthers) {
    FunctionCurve curve = makeQuadraticRay();
    curve.getLength(0);
    const Polyline* first = curve.getApproximatePolyline(100);
    EXPECT_EQ(101u, curve.getPathParameters().size());
    curve.getLength(100);
    EXPECT_EQ(first, curve.getApproximatePolyline(0));
    EXPECT_EQ(101, first->getPointCount());

    curve.getLength(50);
    EXPECT_EQ(51u, curve.getPathParameters().size());
    EXPECT_EQ(51, curve.getApproximatePolyline(50)->getPointCount());
    EXPECT_FLOAT_EQ(1.0f, curve.getPathParameters().back());

    curve.setStartPoint(Vector(1, 1));
    EXPECT_TRUE(curve.getPathParameters().empty());
    EXPECT_TRUE(contains(curve.toString(true), "Dirty: Length Parameters Polyline"));
}

TEST(CurveTest, EvaluationByLengthInterpolatesAndExtrapolatesOnOpenCurves) {
    const FunctionCurve curve = makeQuadraticRay();
    struct Case {
        float ratio;
        Vector expected;
    };
    const Case cases[] = {
        {0.0f, {0, 0}}, {0.5f, {50, 0}}, {0.25f, {25, 0}}, {1.0f, {100, 0}},
        {1.25f, {125, 0}}, {-0.25f, {-25, 0}},
    };
    for (const Case& c : cases) {
        Vector p;
        curve.evaluateByLength(c.ratio, &p, 0);
        expectNear(c.expected, p, 1e-3f);
    }
    Vector end;
    curve.evaluateByLength(1.0f, &end, 0);
    EXPECT_EQ(Vector(100, 0), end);
}

TEST(CurveTest, EvaluationByLengthWrapsOnClosedCurves) {
    const FunctionCurve circle = makeCircle();
    for (float r : {0.1f, 0.25f, 0.6f}) {
        Vector once;
        Vector wrapped;
        Vector before;
        circle.evaluateByLength(r, &once, 0);
        circle.evaluateByLength(r + 1.0f, &wrapped, 0);
        circle.evaluateByLength(r - 1.0f, &before, 0);
        expectNear(once, wrapped, 1e-3f);
        expectNear(once, before, 1e-3f);
    }
    Vector quarter;
    circle.evaluateByLength(0.25f, &quarter, 0);
    expectNear(Vector(50, 100), quarter, 1e-2f);
}

TEST(CurveTest, ZeroLengthCurveEvaluatesToItsStart) {
    FunctionCurve dot([](float) { return Vector(3, 4); });
    EXPECT_EQ(0.0f, dot.getLength(0));
    for (float r : {-1.0f, 0.0f, 0.5f, 1.0f, 7.0f, kNaN}) {
        Vector p(9, 9);
        dot.evaluateByLength(r, &p, 0);
        EXPECT_EQ(Vector(3, 4), p);
    }
    int index = -1;
    float ratio = -1.0f;
    dot.findPathParameter(0.5f, &index, &ratio, 0);
    EXPECT_EQ(0, index);
    EXPECT_EQ(0.0f, ratio);
}

TEST(CurveTest, FindPathParameterReportsTheTableEntry) {
    const FunctionCurve curve = makeQuadraticRay();
    struct Case {
        float ratio;
        int index;
        float entry;
    };
    // Table entries are (i / 100)^2.
    const Case cases[] = {{0.5f, 70, 0.49f}, {0.0f, 0, 0.0f}, {-2.0f, 0, 0.0f}, {1.0f, 99, 0.9801f}, {3.0f, 99, 0.9801f}};
    for (const Case& c : cases) {
        int index = -1;
        float entry = -1.0f;
        curve.findPathParameter(c.ratio, &index, &entry, 0);
        EXPECT_EQ(c.index, index) << c.ratio;
        EXPECT_NEAR(c.entry, entry, 1e-6f) << c.ratio;
    }
    const FunctionCurve circle = makeCircle();
    int index = -1;
    float entry = -1.0f;
    circle.findPathParameter(2.5f, &index, &entry, 0);
    EXPECT_EQ(50, index);
    EXPECT_NEAR(2.5f, entry, 1e-4f);
}

TEST(CurveTest, EvaluateFractionUsesTheStoredEndPointsAtTheEnds) {
    FunctionCurve curve = makeQuadraticRay();
    curve.setStartPoint(Vector(-7, 1));
    curve.setEndPoint(Vector(8, 9));
    Vector p;
    curve.evaluateFraction(0.0f, 10.0f, &p);
    EXPECT_EQ(Vector(-7, 1), p);
    curve.evaluateFraction(10.0f, 10.0f, &p);
    EXPECT_EQ(Vector(8, 9), p);
    curve.evaluateFraction(5.0f, 10.0f, &p);
    EXPECT_EQ(Vector(25, 0), p);
}

TEST(CurveTest, DivisionCountIsAtLeastTheDefault) {
    const FunctionCurve curve = makeQuadraticRay();
    struct Case {
        float step;
        int expected;
    };
    const Case cases[] = {{0.5f, 200}, {0.3f, 334}, {1.0f, 100}, {10.0f, 100}, {0.0f, 100}, {-1.0f, 100}, {kNaN, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, curve.getDivisionCount(c.step)) << c.step;
    }
}

TEST(CurveTest, SampledLengthSumsChordsAndPartsOfChords) {
    const FunctionCurve curve = makeQuadraticRay();
    EXPECT_FLOAT_EQ(100.0f, curve.getSampledLengthBetween(0.0f, 1.0f, 10));
    // Both ends in the first interval, whose chord is 1 long.
    EXPECT_NEAR(0.3f, curve.getSampledLengthBetween(0.05f, 0.08f, 10), 1e-5f);
    // 0.25 .. 0.75 over chords of 10 intervals: half of chord 3 (5), chords 4 to 7 (40), half of chord 8 (7.5).
    EXPECT_NEAR(2.5f + 40.0f + 7.5f, curve.getSampledLengthBetween(0.25f, 0.75f, 10), 1e-4f);
    EXPECT_FLOAT_EQ(curve.getSampledLengthBetween(0.0f, 1.0f, 100), curve.getSampledLengthBetween(0.0f, 1.0f, 0));
    EXPECT_EQ(0.0f, curve.getSampledLengthBetween(kNaN, 1.0f, 10));
}

TEST(CurveTest, DistanceSamplesTheCurve) {
    const FunctionCurve curve = makeQuadraticRay();
    struct Case {
        Vector point;
        float expected;
    };
    const Case cases[] = {{{50, 3}, 3}, {{-4, 3}, 5}, {{103, -4}, 5}, {{0, 0}, 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(c.expected, curve.getDistance(c.point, 0), 1e-4f);
    }
}

TEST(CurveTest, NearestPointByParameterAndByLength) {
    const FunctionCurve curve = makeQuadraticRay();
    Vector nearest;
    float parameter = -1.0f;
    ASSERT_TRUE(curve.getNearestPoint(false, Vector(49, 5), &nearest, &parameter, 0, 1.0f));
    expectNear(Vector(49, 0), nearest, 1e-4f);
    EXPECT_NEAR(0.7f, parameter, 1e-5f);

    ASSERT_TRUE(curve.getNearestPoint(true, Vector(49, 5), &nearest, &parameter, 0, 1.0f));
    expectNear(Vector(49, 0), nearest, 1e-4f);
    EXPECT_NEAR(0.49f, parameter, 1e-5f);

    ASSERT_TRUE(curve.getNearestPoint(false, Vector(81, -2), &nearest, &parameter, 0, 1.0f));
    expectNear(Vector(81, 0), nearest, 1e-4f);
    EXPECT_NEAR(0.9f, parameter, 1e-5f);
}

TEST(CurveTest, CopyKeepsTheCacheAndMoveLeavesTheSourceDirty) {
    FunctionCurve curve = makeQuadraticRay();
    curve.setIsLoop(true);
    curve.getLength(0);
    FunctionCurve copy(curve);
    EXPECT_EQ(curve.toString(true), copy.toString(true));
    EXPECT_NE(curve.getApproximatePolyline(0), copy.getApproximatePolyline(0));

    FunctionCurve assigned = makeQuadraticRay();
    assigned = curve;
    EXPECT_EQ(curve.toString(true), assigned.toString(true));

    const String before = curve.toString(true);
    FunctionCurve moved(std::move(curve));
    EXPECT_EQ(before, moved.toString(true));
    EXPECT_TRUE(contains(curve.toString(true), "Dirty: Length Parameters Polyline"));  // NOLINT(bugprone-use-after-move)
    EXPECT_TRUE(curve.getPathParameters().empty());                                   // NOLINT(bugprone-use-after-move)
}

TEST(CurveTest, SetIsLoopChangesOnlyTheLoopBit) {
    FunctionCurve curve = makeQuadraticRay();
    curve.setFlags(Curve::Fill | Curve::DistancePerimeter);
    curve.setIsLoop(true);
    EXPECT_EQ(Curve::Fill | Curve::DistancePerimeter | Curve::Loop, curve.getFlags());
    curve.setIsLoop(false);
    EXPECT_EQ(Curve::Fill | Curve::DistancePerimeter, curve.getFlags());
    EXPECT_TRUE(curve.getIsClosed());
}

TEST(CurveTest, MultipointEvaluationAppendsInOrder) {
    const FunctionCurve curve = makeQuadraticRay();
    std::vector<Vector> out{Vector(-1, -1)};
    curve.evaluateMultipoint({0.5f, 0.1f}, &out);
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(Vector(-1, -1), out[0]);
    EXPECT_EQ(Vector(25, 0), out[1]);
    EXPECT_NEAR(1.0f, out[2].x, 1e-5f);
    out.clear();
    curve.evaluateMultipointPath({0.5f, 0.25f}, &out);
    ASSERT_EQ(2u, out.size());
    EXPECT_NEAR(50.0f, out[0].x, 1e-3f);
    EXPECT_NEAR(25.0f, out[1].x, 1e-3f);
}

TEST(CurveTest, NaNCurvesGiveNoCrashAndNoNearestPoint) {
    FunctionCurve broken([](float t) { return Vector(kNaN, t); });
    EXPECT_TRUE(std::isnan(broken.getLength(0)));
    Vector p;
    broken.evaluateByLength(0.5f, &p, 0);
    float parameter = 0.0f;
    Vector nearest;
    broken.getNearestPoint(false, Vector(1, 1), &nearest, &parameter, 0, 1.0f);
    broken.getDistance(Vector(1, 1), 0);
    broken.getSampledLengthBetween(0.0f, 1.0f, 0);
    EXPECT_EQ(100, broken.getDivisionCount(1.0f));
}
