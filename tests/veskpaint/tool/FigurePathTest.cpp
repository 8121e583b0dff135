#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/veskpaint/tool/StabilizationTestSupport.h"
#include "veskpaint/tool/FigureFrame.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {
namespace {

using brelo::Vector;
using test::TestHost;
using test::TestPaintTool;
using test::TestPlane;

class FigurePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        brush.tool = &tool;
        host.tool = &brush;
    }
    StabilizationSubChunk& settings() { return *tool.getStabilizationSubChunk(0); }
    void setMode(int32_t mode) { test::setMode(&settings(), mode); }
    FigurePointLists strokeOf(int count, double start) {
        FigurePointLists stroke;
        for (int i = 0; i < count; ++i) {
            stroke.add(FigureTouchPoint(Vector(static_cast<float>(i), 0.0f), start + i * 0.5));
        }
        return stroke;
    }

    TestHost host;
    StabilizationTool tool{&host, nullptr};
    TestPaintTool brush{StabilizationPaintTool::kBrush};
};

void expectNear(const Vector& a, const Vector& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST_F(FigurePathTest, RectangleSidesAsSeparateStrokes) {
    setMode(kDrawingModeRectangle);
    tool.setFigureAnchors({10, 10}, {50, 30});
    const FigurePointLists stroke = strokeOf(10, 100.0);
    struct Case {
        int side;
        std::vector<Vector> points;
        std::vector<double> times;
    };
    const Case cases[] = {
        {0, {{10, 10}, {50, 10}}, {100, 109}},
        {2, {{50, 30}, {10, 30}}, {100, 109}},
        {4, {{10, 10}}, {100}},
        {-1, {{10, 10}}, {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.side);
        FigurePointLists brushPoints;
        FigurePointLists control;
        ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), c.side, stroke, &brushPoints, &control));
        ASSERT_EQ(brushPoints.size(), c.points.size());
        for (size_t i = 0; i < c.points.size(); ++i) {
            expectNear(brushPoints[i].getPosition(), c.points[i]);
            EXPECT_DOUBLE_EQ(brushPoints[i].time, c.times[i]);
            EXPECT_EQ(brushPoints[i].pressure, 1.0f);
            EXPECT_EQ(brushPoints[i].altitude, 90.0f);
        }
        // The five corners, timed evenly from S to E = S + 9.
        ASSERT_EQ(control.size(), 5u);
        expectNear(control[2].getPosition(), {50, 30});
        EXPECT_DOUBLE_EQ(control[4].time, 109.0);
        EXPECT_DOUBLE_EQ(control[1].time, 100.0 + 9.0 / 4.0);
    }
}

TEST_F(FigurePathTest, DenseRectangleSideUnderArraySymmetry) {
    setMode(kDrawingModeRectangle);
    host.symmetryType = 3;
    brush.varyingLook = true;
    tool.setFigureAnchors({0, 0}, {64, 32});
    ASSERT_EQ(tool.getFigureSegmentCount(), 32);
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), 1, strokeOf(3, 0.0), &brushPoints, &control));
    ASSERT_EQ(brushPoints.size(), 33u);
    expectNear(brushPoints[0].getPosition(), {64, 0});
    expectNear(brushPoints[32].getPosition(), {64, 32});
    EXPECT_DOUBLE_EQ(brushPoints[16].time, 1.0);
}

TEST_F(FigurePathTest, FigureOnTheArrayPlane) {
    setMode(kDrawingModeRectangle);
    TestPlane plane;
    host.symmetryType = 4;
    host.plane = &plane;
    tool.setFigureAnchors({0, 0}, {10, 10});
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), 0, strokeOf(2, 0.0), &brushPoints, &control));
    // Dense under an array: the side's points stay on the plane, the corners come back.
    EXPECT_TRUE(brushPoints.isPlaneCurrent());
    expectNear(brushPoints[0].getPosition(), {10, 0});
    expectNear(brushPoints.current().back().getPosition(), {30, 0});
    EXPECT_FALSE(control.isPlaneCurrent());
    expectNear(control[2].getPosition(), {10, 10});

    plane.failBelowX = 5.0f;
    brushPoints.clear();
    control.clear();
    EXPECT_FALSE(tool.reduceStrokePoints(true, settings(), 0, strokeOf(2, 0.0), &brushPoints, &control));
    host.plane = nullptr;
    setMode(kDrawingModeCircle);
    EXPECT_FALSE(tool.reduceStrokePoints(true, settings(), 0, strokeOf(2, 0.0), &brushPoints, &control));
}

TEST_F(FigurePathTest, RegularPolygonControlPointsAndOutline) {
    settings().setCorners(kDrawingModeRegularPolygon, 6);
    setMode(kDrawingModeRegularPolygon);
    tool.setFigureAnchors({0, 0}, {0, -10});
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), 0, strokeOf(7, 0.0), &brushPoints, &control));
    ASSERT_EQ(control.size(), 7u);
    const double e = 6.0;
    for (int i = 0; i <= 6; ++i) {
        EXPECT_DOUBLE_EQ(control[i].time, i * e / 6.0);
    }
    expectNear(control[6].getPosition(), {0, -10});
    expectNear(control[3].getPosition(), {0, 10});

    settings().setCorners(kDrawingModeRegularPolygon, 3);
    tool.setSegmentCountOverride(8);
    std::vector<Vector> outline;
    ASSERT_TRUE(tool.buildRegularPolygon({Vector(0, 0), Vector(0, -10)}, false, false, false, &outline, nullptr));
    ASSERT_EQ(outline.size(), 25u);
    expectNear(outline.back(), {0, -10});
    std::vector<Vector> reversed;
    ASSERT_TRUE(tool.buildRegularPolygon({Vector(0, 0), Vector(0, -10)}, false, true, true, &reversed, nullptr));
    ASSERT_EQ(reversed.size(), 4u);
    expectNear(reversed[1], {-8.660f, 5});
}

TEST_F(FigurePathTest, CircleOutlineOverTheStrokeTimes) {
    setMode(kDrawingModeCircle);
    tool.setFigureAnchors({0, 0}, {10, 0});
    FigurePointLists stroke;
    stroke.add(FigureTouchPoint(Vector(0, 0), 10.0));
    stroke.add(FigureTouchPoint(Vector(1, 0), 74.0));
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), 0, stroke, &brushPoints, &control));
    ASSERT_EQ(brushPoints.size(), 65u);
    EXPECT_DOUBLE_EQ(brushPoints[1].time, 10.0 + 64.0 / 65.0);
    EXPECT_DOUBLE_EQ(brushPoints[64].time, 10.0 + 64.0 * 64.0 / 65.0);
    expectNear(brushPoints[0].getPosition(), {10, 0});
    expectNear(brushPoints[64].getPosition(), {10, 0});
    ASSERT_EQ(control.size(), 2u);
    EXPECT_DOUBLE_EQ(control[1].time, 11.0);
}

TEST_F(FigurePathTest, EllipseKeepsTheFigureAngleOnEveryPath) {
    setMode(kDrawingModeEllipse);
    tool.setFigureAngleValue(7.0f);
    tool.setFigure(std::make_unique<FigureFrame>(kDrawingModeEllipse, Vector(0, 0), Vector(100, 50), 20.0f, 3, 0.1f));
    tool.setFigureAnchors({0, 0}, {100, 50});
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), 0, strokeOf(4, 0.0), &brushPoints, &control));
    EXPECT_EQ(brushPoints.size(), 65u);
    EXPECT_FLOAT_EQ(tool.getFigureAngleValue(), 7.0f);
    TestPlane plane;
    plane.failBelowX = 1e30f;
    host.symmetryType = 5;
    host.plane = &plane;
    EXPECT_FALSE(tool.reduceStrokePoints(true, settings(), 0, strokeOf(4, 0.0), &brushPoints, &control));
    EXPECT_FLOAT_EQ(tool.getFigureAngleValue(), 7.0f);
}

TEST_F(FigurePathTest, EllipseAnchorsAreWidenedWhenFlat) {
    std::array<Vector, 2> out;
    ASSERT_TRUE(tool.convertFigureAnchors(false, true, {Vector(5, 5), Vector(5, 5)}, &out));
    expectNear(out[0], {-495, -495});
    expectNear(out[1], {505, 505});
    ASSERT_TRUE(tool.convertFigureAnchors(false, true, {Vector(0, 0), Vector(2000, 1)}, &out));
    // Wider than 1000:1: each side moves by 2000 / 500 = 4 across.
    expectNear(out[0], {0, -4});
    expectNear(out[1], {2000, 5});
    ASSERT_TRUE(tool.convertFigureAnchors(false, false, {Vector(5, 5), Vector(5, 5)}, &out));
    expectNear(out[0], {5, 5});
}

TEST_F(FigurePathTest, LinePathAndItsControlPoints) {
    setMode(kDrawingModeLine);
    tool.setFigureAnchors({0, 0}, {30, 40});
    FigurePointLists brushPoints;
    FigurePointLists control;
    FigurePointLists stroke;
    stroke.add(FigureTouchPoint(Vector(0, 0), 5.0));
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), 0, stroke, &brushPoints, &control));
    // One point: E = S.
    ASSERT_EQ(brushPoints.size(), 2u);
    EXPECT_DOUBLE_EQ(brushPoints[1].time, 5.0);
    ASSERT_EQ(control.size(), 2u);
    expectNear(control[1].getPosition(), {30, 40});

    std::vector<Vector> line;
    StabilizationTool::buildLine({Vector(0, 0), Vector(10, 0)}, 5, &line);
    ASSERT_EQ(line.size(), 6u);
    expectNear(line[1], {2, 0});
}

TEST_F(FigurePathTest, PolylineFromStoredTouchPoints) {
    setMode(kDrawingModePolyline);
    for (int i = 0; i < 4; ++i) {
        tool.getFigureTouchPoints().add(FigureTouchPoint(Vector(i * 10.0f, (i % 2) * 10.0f), 3.0 + i * 0.25));
    }
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), 1, strokeOf(4, 0.0), &brushPoints, &control));
    ASSERT_EQ(control.size(), 4u);
    EXPECT_DOUBLE_EQ(control[3].time, 6.0);
    ASSERT_EQ(brushPoints.size(), 2u);
    expectNear(brushPoints[0].getPosition(), {10, 10});
    expectNear(brushPoints[1].getPosition(), {20, 0});
}

TEST_F(FigurePathTest, FiguresWithoutTheirPointsOrModeFail) {
    FigurePointLists brushPoints;
    FigurePointLists control;
    // A curve without control points has nothing to draw through.
    for (int32_t mode : {kDrawingModeCurve, kDrawingModeNone}) {
        SCOPED_TRACE(mode);
        setMode(mode == kDrawingModeNone ? 13 : mode);
        EXPECT_FALSE(tool.reducePointsDrawingMode(settings(), 0, strokeOf(4, 0.0), &brushPoints, &control));
    }
}

TEST_F(FigurePathTest, FilledFigureKeepsItsControlPositions) {
    setMode(kDrawingModeRectangle);
    brush.fills = true;
    tool.setFigureAnchors({0, 0}, {4, 2});
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, settings(), 0, strokeOf(2, 0.0), &brushPoints, &control));
    ASSERT_EQ(tool.getFigurePoints().size(), 5u);
    expectNear(tool.getFigurePoints()[2], {4, 2});
}

TEST_F(FigurePathTest, StraightFiguresResampleEvenly) {
    setMode(kDrawingModeLine);
    tool.setSegmentCountOverride(2);
    std::vector<FigureTouchPoint> in{FigureTouchPoint({0, 0}, 1.0), FigureTouchPoint({3, 3}, 1.5),
                                     FigureTouchPoint({10, 0}, 2.0)};
    std::vector<FigureTouchPoint> out;
    tool.resampleStraightFigurePoints(in, &out);
    ASSERT_EQ(out.size(), 2u);
    expectNear(out[1].getPosition(), {10, 0});
    EXPECT_DOUBLE_EQ(out[1].time, 2.0);
    tool.setSegmentCountOverride(5);
    tool.resampleStraightFigurePoints(in, &out);
    ASSERT_EQ(out.size(), 5u);
    expectNear(out[2].getPosition(), {5, 0});
    setMode(kDrawingModeCircle);
    tool.resampleStraightFigurePoints(in, &out);
    EXPECT_EQ(out.size(), 3u);
}

TEST(FigurePlaneTest, ProjectionThinsNearPoints) {
    TestPlane plane;
    std::vector<Vector> points{{10, 0}, {12, 0}, {30, 0}, {31, 0}};
    std::vector<Vector> planePoints;
    ASSERT_TRUE(StabilizationTool::projectPlanePointsToView(&plane, &points, &planePoints, true, 1.0f, 1.0f));
    // Canvas (0,0), (1,0), (10,0), (10.5,0): 1 is within 3 of 0 and goes; the last always stays.
    ASSERT_EQ(points.size(), 3u);
    expectNear(points[1], {10, 0});
    expectNear(planePoints[2], {31, 0});
    std::vector<Vector> empty;
    EXPECT_TRUE(StabilizationTool::projectPlanePointsToView(&plane, &empty, nullptr, true, 1.0f, 1.0f));
    EXPECT_FALSE(StabilizationTool::projectPlanePointsToView(nullptr, &empty, nullptr, true, 1.0f, 1.0f));
    std::vector<Vector> convert{{0, 0}, {-5, 0}};
    plane.failBelowX = -1.0f;
    EXPECT_FALSE(StabilizationTool::convertPointsToPlane(&plane, &convert));
    expectNear(convert[0], {10, 0});
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST_F(FigurePathTest, TouchPointsFromTheStoredFigure) {
    FigurePointLists points;
    setMode(kDrawingModeRectangle);
    tool.setFigureTimes(0.0, 4.0);
    tool.setFigure(std::make_unique<FigureFrame>(kDrawingModeRectangle, Vector(10, 10), Vector(110, 60), 0.0f, 3, 0.1f));
    tool.setTouchPointsFromFigure(&points);
    ASSERT_EQ(points.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(points[i].time, i);
        EXPECT_EQ(points[i].pressure, 1.0f);
    }
    expectNear(points[1].getPosition(), {110, 10});
    expectNear(points[2].getPosition(), {110, 60});
    expectNear(points[4].getPosition(), {10, 10});

    setMode(kDrawingModeRegularPolygon);
    tool.setFigure(std::make_unique<FigureFrame>(kDrawingModeRegularPolygon, Vector(0, 0), Vector(0, -10), 0.0f, 4, 0.1f));
    tool.setTouchPointsFromFigure(&points);
    ASSERT_EQ(points.size(), 5u);
    expectNear(points[1].getPosition(), {10, 0});
    expectNear(points[4].getPosition(), {0, -10});
    EXPECT_DOUBLE_EQ(points[1].time, 1.0);

    setMode(kDrawingModeEllipse);
    tool.setFigure(std::make_unique<FigureFrame>(kDrawingModeEllipse, Vector(1, 2), Vector(30, 40), 0.0f, 3, 0.1f));
    tool.setTouchPointsFromFigure(&points);
    ASSERT_EQ(points.size(), 2u);
    expectNear(points[1].getPosition(), {30, 40});
    EXPECT_DOUBLE_EQ(points[1].time, 4.0);

    setMode(kDrawingModePolyline);
    tool.setTouchPointsFromFigure(&points);
    EXPECT_TRUE(points.empty());
}

TEST_F(FigurePathTest, SpecialStrokesAsPositions) {
    TestPaintTool special(StabilizationPaintTool::kSpecial);
    special.tool = &tool;
    host.tool = &special;
    StabilizationSubChunk& settings = *tool.getStabilizationSubChunk(4);
    settings.Value = 0.0f;
    std::vector<Vector> positions{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 5}};
    std::vector<Vector> outline;
    ASSERT_TRUE(tool.reduceSpecialStrokePoints(true, settings, &positions, &outline, nullptr));
    EXPECT_TRUE(positions.empty());
    // (1, 0) and then (2, 0) lie on the line through their neighbours; the corner stays.
    ASSERT_EQ(outline.size(), 3u);
    expectNear(outline[1], {3, 0});

    test::setMode(&settings, kDrawingModeRectangle);
    tool.setFigureAnchors({0, 0}, {10, 5});
    std::vector<Vector> control;
    outline.clear();
    ASSERT_TRUE(tool.reduceSpecialStrokePoints(true, settings, &positions, &outline, &control));
    ASSERT_EQ(outline.size(), 5u);
    expectNear(outline[2], {10, 5});
    EXPECT_EQ(control.size(), 5u);
}

}  // namespace
}  // namespace veskpaint
