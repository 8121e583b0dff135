#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/geometry/BezierCubic.h"
#include "brelo/geometry/BezierCubicConnected.h"
#include "tests/veskpaint/tool/StabilizationTestSupport.h"
#include "veskpaint/tool/CurveInterpolation.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {
namespace {

using brelo::Vector;
using test::TestHost;
using test::TestPaintTool;
using test::TestPlane;

class FigureCurvePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        brush.tool = &tool;
        host.tool = &brush;
    }
    StabilizationSubChunk& settings() { return *tool.getStabilizationSubChunk(0); }
    void setMode(int32_t mode) { test::setMode(&settings(), mode); }

    TestHost host;
    StabilizationTool tool{&host, nullptr};
    TestPaintTool brush{StabilizationPaintTool::kBrush};
};

void expectNear(const Vector& a, const Vector& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

const std::vector<Vector> kAnchors{{0, 0}, {100, 40}, {200, 0}};
const CurveInterpolationParameters kStraight{};

TEST(CurveBrushPointsTest, GapsCutIntoPiecesLieOnTheChainAndAreTimedEvenly) {
    for (int32_t curveMode : {0, 3}) {
        SCOPED_TRACE(curveMode);
        FigurePointLists brushPoints;
        std::vector<Vector> handles;
        ASSERT_TRUE(StabilizationTool::buildCurveBrushPoints(nullptr, 3, false, 32, 8, kStraight, false, false, 10.0,
                                                             74.0, 0.0f, kAnchors, {}, curveMode, nullptr,
                                                             &brushPoints, nullptr, &handles));
        // 32 pieces per gap: 32 x (anchors - 1) + 1 points.
        ASSERT_EQ(brushPoints.size(), 65u);
        EXPECT_EQ(handles.size(), 2u * 64u);
        const brelo::BezierCubicConnected chain(std::vector<Vector>(kAnchors), curveMode, false, false, {});
        for (size_t i = 0; i < 65; ++i) {
            EXPECT_DOUBLE_EQ(brushPoints[i].time, 10.0 + static_cast<double>(i)) << i;
            const int gap = std::min(static_cast<int>(i / 32), 1);
            const float t = static_cast<float>(i - static_cast<size_t>(gap) * 32) / 32.0f;
            Vector expected;
            chain.getSegmentCubic(gap)->evaluate(t, &expected);
            expectNear(brushPoints[i].getPosition(), expected, 0.02f);
        }
        expectNear(brushPoints[32].getPosition(), kAnchors[1]);
    }
}

TEST(CurveBrushPointsTest, UncutAnchorsSpacingAndTheCap) {
    struct Case {
        const char* name;
        int32_t count;
        int32_t piecesPerGap;
        float spacing;
        std::vector<Vector> anchors;
        size_t expectedPoints;
    };
    const Case cases[] = {
        // Neither cut nor spacing: the first count anchors only, handles untouched.
        {"first two anchors", 2, 1, 0.0f, kAnchors, 2},
        {"all anchors", 3, 1, 0.0f, kAnchors, 3},
        // A straight gap of 100 at spacing 10 needs 10 pieces; more pieces asked win.
        {"spacing", 2, 1, 10.0f, {{0, 0}, {100, 0}}, 11},
        {"pieces beat spacing", 2, 16, 10.0f, {{0, 0}, {100, 0}}, 17},
        // A spacing near zero must not make millions of points.
        {"capped", 2, 1, 1e-9f, {{0, 0}, {100, 0}}, 4097},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigurePointLists brushPoints;
        std::vector<Vector> handles{{-1, -1}};
        ASSERT_TRUE(StabilizationTool::buildCurveBrushPoints(nullptr, c.count, false, c.piecesPerGap, 8, kStraight,
                                                             false, false, 0.0, 1.0, c.spacing, c.anchors, {}, 3,
                                                             nullptr, &brushPoints, nullptr, &handles));
        ASSERT_EQ(brushPoints.size(), c.expectedPoints);
        EXPECT_DOUBLE_EQ(brushPoints[0].time, 0.0);
        EXPECT_DOUBLE_EQ(brushPoints[brushPoints.size() - 1].time, 1.0);
        expectNear(brushPoints[brushPoints.size() - 1].getPosition(), c.anchors[static_cast<size_t>(c.count) - 1]);
        if (c.piecesPerGap == 1 && c.spacing == 0.0f) {
            ASSERT_EQ(handles.size(), 1u);
        }
    }
}

TEST(CurveBrushPointsTest, CurveBuilderSamplesWhenAPlaneListAsksForThem) {
    // Density 8 at one piece per gap: the midpoint curve's 3 pieces through 3 points give
    // 3 x 8 + 1 samples, the i-th of n at S + i (E - S) / n.
    FigurePointLists brushPoints;
    std::vector<Vector> plane;
    ASSERT_TRUE(StabilizationTool::buildCurveBrushPoints(nullptr, 3, false, 1, 8, kStraight, false, false, 0.0, 25.0,
                                                         0.0f, kAnchors, {}, 3, nullptr, &brushPoints, &plane,
                                                         nullptr));
    ASSERT_EQ(brushPoints.size(), 25u);
    EXPECT_EQ(brushPoints.getCanvasPoints().size(), 25u);
    for (size_t i = 0; i < 25; ++i) {
        EXPECT_DOUBLE_EQ(brushPoints[i].time, static_cast<double>(i)) << i;
    }
    expectNear(brushPoints[0].getPosition(), kAnchors[0]);
    expectNear(brushPoints[24].getPosition(), kAnchors[2]);
    const std::vector<Vector> samples = CurveInterpolation::interpolatePoints(8, kStraight, false, kAnchors, {});
    ASSERT_EQ(samples.size(), 25u);
    for (size_t i = 0; i < 25; ++i) {
        expectNear(brushPoints[i].getPosition(), samples[i]);
    }
    // The midpoint curve passes the midpoints of the points.
    expectNear(samples[8], {50, 20});
    expectNear(samples[16], {150, 20});
    // With more pieces per gap each piece gets fewer samples: density / pieces.
    FigurePointLists cut;
    ASSERT_TRUE(StabilizationTool::buildCurveBrushPoints(nullptr, 2, false, 4, 8, kStraight, false, false, 0.0, 1.0,
                                                         0.0f, {{0, 0}, {100, 0}}, {}, 3, nullptr, &cut, &plane,
                                                         nullptr));
    // 5 anchors after cutting, 5 midpoint pieces of 2 samples, and the end.
    EXPECT_EQ(cut.size(), 11u);
}

TEST(CurveBrushPointsTest, OutlinesAndTheirPlaneProjection) {
    std::vector<Vector> outline;
    ASSERT_TRUE(StabilizationTool::buildCurveBrushPoints(nullptr, 3, false, 1, 4, kStraight, false, false, 0.0, 1.0,
                                                         0.0f, kAnchors, {}, 3, &outline, nullptr, nullptr, nullptr));
    EXPECT_EQ(outline.size(), 13u);
    // With brush points too the outline is the anchor list.
    FigurePointLists brushPoints;
    ASSERT_TRUE(StabilizationTool::buildCurveBrushPoints(nullptr, 3, false, 1, 4, kStraight, false, false, 0.0, 1.0,
                                                         0.0f, kAnchors, {}, 3, &outline, &brushPoints, nullptr,
                                                         nullptr));
    ASSERT_EQ(outline.size(), 3u);
    EXPECT_EQ(brushPoints.size(), 3u);
    // On the plane the outline comes back to the canvas and the plane points go to planeOut.
    TestPlane plane;
    const std::vector<Vector> onPlane{{10, 0}, {210, 80}, {410, 0}};
    std::vector<Vector> planeOut;
    ASSERT_TRUE(StabilizationTool::buildCurveBrushPoints(&plane, 3, false, 1, 4, kStraight, true, false, 0.0, 1.0,
                                                         0.0f, onPlane, {}, 3, &outline, nullptr, &planeOut,
                                                         nullptr));
    ASSERT_FALSE(outline.empty());
    expectNear(outline.front(), {0, 0});
    expectNear(outline.back(), {200, 0});
    EXPECT_EQ(planeOut.size(), outline.size());
}

TEST(CurveBrushPointsTest, InterpolationEdges) {
    EXPECT_TRUE(CurveInterpolation::interpolatePoints(8, kStraight, false, {}, {}).empty());
    const std::vector<Vector> one = CurveInterpolation::interpolatePoints(8, kStraight, false, {{3, 4}}, {});
    ASSERT_EQ(one.size(), 1u);
    expectNear(one[0], {3, 4});
    // A closed list gets the piece back to its first point.
    const std::vector<Vector> closed =
        CurveInterpolation::interpolatePoints(2, kStraight, true, {{0, 0}, {10, 0}, {10, 10}}, {});
    expectNear(closed.back(), {0, 0});
    // The cubic kinds pass through every point.
    CurveInterpolationParameters cubic;
    cubic.kind = 1;
    const std::vector<Vector> through = CurveInterpolation::interpolatePoints(4, cubic, false, kAnchors, {});
    ASSERT_EQ(through.size(), 9u);
    expectNear(through[4], kAnchors[1]);
    expectNear(through[8], kAnchors[2]);
}

TEST_F(FigureCurvePathTest, TouchPointsFromCurveControlsAreScaledAndTimed) {
    host.canvasSize = {200, 100};
    tool.setFigureTimes(10.0, 16.0);
    tool.setCurveControlPoints({{0, 0}, {0.5f, 0.25f}, {1, 1}, {0.25f, 0.5f}});
    FigurePointLists points;
    points.add(FigureTouchPoint({7, 7}, 0.0));
    tool.setTouchPointsFromCurveControls(&points);
    ASSERT_EQ(points.size(), 4u);
    const Vector expected[] = {{0, 0}, {100, 25}, {200, 100}, {50, 50}};
    for (size_t i = 0; i < 4; ++i) {
        expectNear(points[i].getPosition(), expected[i]);
        EXPECT_DOUBLE_EQ(points[i].time, 10.0 + 2.0 * static_cast<double>(i));
        EXPECT_FLOAT_EQ(points[i].pressure, 1.0f);
    }
    tool.setCurveControlPoints({});
    tool.setTouchPointsFromCurveControls(&points);
    EXPECT_TRUE(points.empty());
}

TEST_F(FigureCurvePathTest, CurveStrokeGoesThroughItsControlPoints) {
    setMode(kDrawingModeCurve);
    tool.setSegmentCountOverride(8);
    for (size_t i = 0; i < kAnchors.size(); ++i) {
        tool.getFigureTouchPoints().add(FigureTouchPoint(kAnchors[i], 20.0 + static_cast<double>(i)));
    }
    tool.setFigureAnchors(kAnchors[0], kAnchors[1]);
    FigurePointLists stroke;
    for (int i = 0; i < 6; ++i) {
        stroke.add(FigureTouchPoint({static_cast<float>(i), 0}, 20.0 + i));
    }
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reducePointsDrawingMode(settings(), 0, stroke, &brushPoints, &control));
    const int32_t k = tool.getFigureSegmentCount();
    ASSERT_EQ(k, 8);
    ASSERT_EQ(brushPoints.size(), static_cast<size_t>(2 * k + 1));
    ASSERT_EQ(control.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        expectNear(control[i].getPosition(), kAnchors[i]);
        EXPECT_DOUBLE_EQ(control[i].time, 20.0 + static_cast<double>(i));
        expectNear(brushPoints[i * static_cast<size_t>(k)].getPosition(), kAnchors[i]);
    }
    EXPECT_DOUBLE_EQ(brushPoints[brushPoints.size() - 1].time, 22.0);
    // The cut chain's handles are kept as the figure's vertex points.
    EXPECT_EQ(tool.getFigureVertexPoints().size(), static_cast<size_t>(4 * k));
}

TEST_F(FigureCurvePathTest, SpeechBubbleStrokeIsItsClosedOutline) {
    setMode(kDrawingModeSpeechBubble);
    tool.setFigureAnchors({100, 100}, {300, 220});
    // A bubble being reshaped keeps its tail: tip, base and half width, from the centre.
    tool.setSpeechBubbleGeometry({150, 120, 0, 0, -12, 15, 0, 0, 0, 0, 0, 0});
    FigurePointLists stroke;
    stroke.add(FigureTouchPoint({0, 0}, 5.0));
    stroke.add(FigureTouchPoint({1, 0}, 6.0));
    stroke.add(FigureTouchPoint({2, 0}, 7.0));
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reducePointsDrawingMode(settings(), 0, stroke, &brushPoints, &control));
    ASSERT_EQ(control.size(), 2u);
    expectNear(control[0].getPosition(), {100, 100});
    expectNear(control[1].getPosition(), {300, 220});
    EXPECT_DOUBLE_EQ(control[1].time, 7.0);
    ASSERT_GT(brushPoints.size(), 7u);
    EXPECT_DOUBLE_EQ(brushPoints[0].time, 5.0);
    EXPECT_DOUBLE_EQ(brushPoints[brushPoints.size() - 1].time, 7.0);
    // The outline starts and ends at the tail's tip, outside the body.
    expectNear(brushPoints[0].getPosition(), brushPoints[brushPoints.size() - 1].getPosition());
    expectNear(brushPoints[0].getPosition(), {350, 280});
    // The tail was written back, its copy turned by the (zero) figure angle.
    const std::array<float, 12>& geometry = tool.getSpeechBubbleGeometry();
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(geometry[static_cast<size_t>(i)], geometry[static_cast<size_t>(i + 6)], 1e-4f) << i;
    }
    EXPECT_TRUE(tool.getFigureVertexPoints().empty());
}

TEST_F(FigureCurvePathTest, ThinArrowShaftAndHeadParts) {
    setMode(kDrawingModeThinArrow);
    tool.setFigureAnchors({0, 0}, {120, 0});
    FigurePointLists stroke;
    for (int i = 0; i < 5; ++i) {
        stroke.add(FigureTouchPoint({static_cast<float>(i), 0}, 10.0 + i));
    }
    FigurePointLists shaft;
    FigurePointLists control;
    ASSERT_TRUE(tool.reducePointsDrawingMode(settings(), 0, stroke, &shaft, &control));
    ASSERT_EQ(control.size(), 2u);
    EXPECT_NE(tool.getThinArrowParameters().strokeOrder, 3);
    ASSERT_GT(shaft.size(), 2u);
    // Part 0: the shaft over the stroke's time range, the last at s + (n - 1)/n (e - s).
    const double n = static_cast<double>(shaft.size());
    EXPECT_DOUBLE_EQ(shaft[0].time, 10.0);
    EXPECT_DOUBLE_EQ(shaft[shaft.size() - 1].time, 10.0 + (n - 1) / n * 4.0);
    expectNear(shaft[0].getPosition(), {0, 0});
    expectNear(shaft[shaft.size() - 1].getPosition(), {120, 0});
    // Part 1 of the first stroke order: one wing, the tip, the other wing.
    FigurePointLists head;
    ASSERT_TRUE(tool.reducePointsDrawingMode(settings(), 1, stroke, &head, nullptr));
    const ThinArrowParameters& arrow = tool.getThinArrowParameters();
    ASSERT_EQ(arrow.strokeOrder, 0);
    {
        ASSERT_EQ(head.size(), 3u);
        expectNear(head[0].getPosition(), Vector(120, 0) + arrow.wing1);
        expectNear(head[1].getPosition(), {120, 0});
        expectNear(head[2].getPosition(), Vector(120, 0) + arrow.wing2);
        EXPECT_DOUBLE_EQ(head[2].time, 14.0);
    }
    // Parts past the head add nothing.
    FigurePointLists none;
    ASSERT_TRUE(tool.reducePointsDrawingMode(settings(), 5, stroke, &none, nullptr));
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

// The blur brush samples its curve at a distance of its own.
class BlurTool : public TestPaintTool {
public:
    BlurTool() : TestPaintTool(kBlur) {}
    float getBlurSampleDistance() const override { return distance; }
    float distance = 0.0f;
};

TEST(CurveSpacingTest, BlurCutsClosedOutlinesAtItsSampleDistance) {
    TestHost host;
    StabilizationTool tool{&host, nullptr};
    BlurTool blur;
    blur.tool = &tool;
    host.tool = &blur;
    test::setMode(tool.getStabilizationSubChunk(3), kDrawingModeRoundedRectangle);
    tool.getStabilizationSubChunk(3)->setRadiusRatio(kDrawingModeRoundedRectangle, 0.2f);
    tool.setFigureAnchors({0, 0}, {200, 100});
    std::vector<Vector> outline;
    FigurePointLists plain;
    ASSERT_TRUE(tool.buildRoundedRectanglePath(0.0, 10.0, false, &outline, &plain, nullptr));
    EXPECT_TRUE(tool.getFigureVertexPoints().empty());
    blur.distance = 5.0f;
    FigurePointLists spaced;
    ASSERT_TRUE(tool.buildRoundedRectanglePath(0.0, 10.0, false, &outline, &spaced, nullptr));
    // About 560 units of outline at 5 units a piece.
    EXPECT_GT(spaced.size(), 100u);
    EXPECT_GT(spaced.size(), plain.size());
    for (size_t i = 1; i < spaced.size(); ++i) {
        const Vector d = spaced[i].getPosition() - spaced[i - 1].getPosition();
        EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), 5.5f) << i;
    }
    EXPECT_DOUBLE_EQ(spaced[spaced.size() - 1].time, 10.0);
    // The cut chain's handles are the figure's vertex points, two per piece.
    EXPECT_EQ(tool.getFigureVertexPoints().size(), 2 * (spaced.size() - 1));
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

class GuideHost : public TestHost {
public:
    float getCanvasZoom() const override { return zoom; }
    float zoom = 1.0f;
};

TEST(CurveGuideTest, PassingCurveRunsThroughThePoints) {
    GuideHost host;
    StabilizationTool tool{&host, nullptr};
    TestPaintTool brush{StabilizationPaintTool::kBrush};
    brush.tool = &tool;
    host.tool = &brush;
    test::setMode(tool.getStabilizationSubChunk(0), kDrawingModeOff);
    tool.setSegmentCountOverride(4);
    const std::vector<Vector> points{{0, 0}, {50, 40}, {100, 0}};
    FigurePointLists path;
    std::vector<Vector> guide;
    ASSERT_TRUE(tool.buildPassingCurve(false, 0.0, 8.0, points, &guide, &path, nullptr));
    // (count - 1) x segments + 1 points from S to E.
    ASSERT_EQ(path.size(), 9u);
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_DOUBLE_EQ(path[i].time, static_cast<double>(i));
    }
    expectNear(path[0].getPosition(), points[0]);
    expectNear(path[8].getPosition(), points[2]);
    // The guide keeps its ends and thins the rest to 3 pixels at zoom 1.
    ASSERT_GE(guide.size(), 2u);
    expectNear(guide.front(), points[0]);
    expectNear(guide.back(), points[2]);
    for (size_t i = 1; i + 1 < guide.size(); ++i) {
        EXPECT_GT((guide[i] - guide[i - 1]).getLength(), 3.0f) << i;
    }
    // Zoomed out, the same guide needs fewer points.
    host.zoom = 0.1f;
    std::vector<Vector> coarse;
    ASSERT_TRUE(tool.buildPassingCurve(false, 0.0, 8.0, points, &coarse, nullptr, nullptr));
    EXPECT_LT(coarse.size(), guide.size());
    EXPECT_FALSE(tool.buildPassingCurve(false, 0.0, 1.0, {}, &coarse, &path, nullptr));
    tool.setSegmentCountOverride(0);
}

TEST(CurveGuideTest, EditedCurveGuideByDrawingMode) {
    GuideHost host;
    StabilizationTool tool{&host, nullptr};
    TestPaintTool brush{StabilizationPaintTool::kBrush};
    brush.tool = &tool;
    host.tool = &brush;
    tool.setSegmentCountOverride(4);
    tool.setFigureTimes(0.0, 2.0);
    const Vector points[] = {{0, 0}, {50, 40}, {100, 0}};
    for (int i = 0; i < 3; ++i) {
        tool.getFigureTouchPoints().add(FigureTouchPoint(points[i], static_cast<double>(i)));
    }
    FigurePointLists stroke;
    stroke.add(FigureTouchPoint({0, 0}, 0.0));
    stroke.add(FigureTouchPoint({100, 0}, 6.0));
    struct Case {
        int32_t mode;
        bool ok;
        size_t pathPoints;
    };
    // Freehand cuts each gap into the segment count; off samples the passing curve likewise.
    const Case cases[] = {{kDrawingModeFreehand, true, 9}, {kDrawingModeOff, true, 9}, {kDrawingModeLine, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        test::setMode(tool.getStabilizationSubChunk(0), c.mode);
        FigurePointLists path;
        FigurePointLists control;
        std::vector<Vector> guide;
        EXPECT_EQ(tool.buildEditedCurveGuide(false, &stroke, &guide, &path, &control, nullptr, false), c.ok);
        ASSERT_EQ(path.size(), c.pathPoints);
        if (c.ok) {
            ASSERT_EQ(control.size(), 3u);
            EXPECT_DOUBLE_EQ(control[2].time, 6.0);
            expectNear(path[4].getPosition(), points[1]);
            EXPECT_DOUBLE_EQ(path[path.size() - 1].time, 6.0);
        }
    }
    // From the stroke itself: its two points.
    test::setMode(tool.getStabilizationSubChunk(0), kDrawingModeOff);
    FigurePointLists path;
    ASSERT_TRUE(tool.buildEditedCurveGuide(false, &stroke, nullptr, &path, nullptr, nullptr, true));
    expectNear(path[path.size() - 1].getPosition(), {100, 0});
    tool.setSegmentCountOverride(0);
}

}  // namespace
}  // namespace veskpaint
