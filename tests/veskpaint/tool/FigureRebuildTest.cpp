#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "tests/veskpaint/tool/StabilizationTestSupport.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/PointSubChunk.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {
namespace {

using brelo::Vector;
using test::TestHost;
using test::TestPaintTool;

class FigureRebuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        brush.tool = &tool;
        host.tool = &brush;
    }
    void setMode(int32_t mode) { test::setMode(tool.getStabilizationSubChunk(0), mode); }

    TestHost host;
    StabilizationTool tool{&host, nullptr};
    TestPaintTool brush{StabilizationPaintTool::kBrush};
};

// The control points as the stroke record keeps them, through its bytes and back.
std::vector<FigureTouchPoint> throughRecord(const FigurePointLists& control, int32_t mode) {
    DrawChunk record;
    record.setDrawingMode(mode);
    for (const FigureTouchPoint& p : control.current()) {
        auto point = std::make_unique<PointSubChunk>();
        point->X = p.x;
        point->Y = p.y;
        point->Time = p.time;
        point->Pressure = p.pressure;
        point->Altitude = p.altitude;
        record.Points.push_back(std::move(point));
    }
    ChunkOutputStream out;
    record.serialize(out);
    std::vector<uint8_t> bytes(out.getBuffer(), out.getBuffer() + out.getLength());
    ChunkInputStream in(new brelo::ByteArrayInputStream(bytes.data(), static_cast<int32_t>(bytes.size())),
                        ChunkInputStream::kUnlimited);
    DrawChunk read;
    read.setChunkId(in.startChunk());
    read.deserialize(in, ChunkReadStopPositionType::StopAtEnd);
    in.endChunk();
    EXPECT_EQ(read.getDrawingMode(), mode);
    std::vector<FigureTouchPoint> points;
    for (const auto& p : read.Points) {
        FigureTouchPoint point(Vector(p->X, p->Y), p->Time);
        point.pressure = p->Pressure;
        point.altitude = p->Altitude;
        points.push_back(point);
    }
    return points;
}

TEST_F(FigureRebuildTest, RecordedFiguresRebuildToTheDrawnPoints) {
    struct Case {
        int32_t mode;
        Vector start;
        Vector end;
        // Closed figures with straight sides are drawn side by side; their rebuild gives
        // the corners, which are the control points.
        bool rebuildsControlPoints;
    };
    const Case cases[] = {
        {kDrawingModeLine, {3, 4}, {90, 70}, false},
        {kDrawingModeRectangle, {10, 10}, {60, 35}, true},
        {kDrawingModeCircle, {50, 50}, {80, 90}, false},
        {kDrawingModeEllipse, {10, 20}, {110, 70}, false},
        {kDrawingModeRegularPolygon, {50, 50}, {50, 20}, true},
    };
    tool.getStabilizationSubChunk(0)->setCorners(kDrawingModeRegularPolygon, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setMode(c.mode);
        tool.setFigureAnchors(c.start, c.end);
        FigurePointLists stroke;
        for (int i = 0; i < 12; ++i) {
            stroke.add(FigureTouchPoint(Vector(static_cast<float>(i), 1.0f), 40.0 + i));
        }
        FigurePointLists brushPoints;
        FigurePointLists control;
        ASSERT_TRUE(tool.reduceStrokePoints(true, *tool.getStabilizationSubChunk(0), 0, stroke, &brushPoints,
                                            &control));
        const std::vector<FigureTouchPoint> recorded = throughRecord(control, c.mode);
        tool.setFigureAnchors({0, 0}, {0, 0});
        FigurePointLists rebuilt;
        ASSERT_TRUE(tool.rebuildFigure(recorded, false, &rebuilt, true));
        const FigurePointLists& expected = c.rebuildsControlPoints ? control : brushPoints;
        ASSERT_EQ(rebuilt.size(), expected.size());
        for (size_t i = 0; i < rebuilt.size(); ++i) {
            EXPECT_EQ(rebuilt[i].x, expected[i].x) << i;
            EXPECT_EQ(rebuilt[i].y, expected[i].y) << i;
            EXPECT_DOUBLE_EQ(rebuilt[i].time, expected[i].time) << i;
        }
        EXPECT_TRUE(tool.getIsFixingCurve());
        tool.setFixingCurve(false);
    }
}

TEST_F(FigureRebuildTest, AnchorsTakenFromTheControlPoints) {
    setMode(kDrawingModeLine);
    FigurePointLists out;
    ASSERT_TRUE(tool.rebuildFigure({FigureTouchPoint({7, 8}, 1.0)}, false, &out, false));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(tool.getFigureStartPoint().x, 7.0f);
    EXPECT_EQ(tool.getFigureEndPoint().y, 8.0f);
    EXPECT_FALSE(tool.getIsFixingCurve());

    setMode(kDrawingModeRegularPolygon);
    std::vector<FigureTouchPoint> hexagon;
    for (int i = 0; i < 6; ++i) {
        hexagon.push_back(FigureTouchPoint(Vector(i % 2 == 0 ? 10.0f : 30.0f, static_cast<float>(i * 10)), i));
    }
    hexagon.push_back(hexagon.front());
    ASSERT_TRUE(tool.rebuildFigure(hexagon, true, &out, false));
    EXPECT_FLOAT_EQ(tool.getFigureStartPoint().x, 20.0f);
    EXPECT_FLOAT_EQ(tool.getFigureStartPoint().y, 25.0f);
    EXPECT_TRUE(tool.getIsShapeClosed());

    setMode(kDrawingModePolyline);
    ASSERT_TRUE(tool.rebuildFigure(hexagon, false, &out, false));
    EXPECT_EQ(tool.getFigureStartPoint().x, 0.0f);
    EXPECT_EQ(tool.getFigureEndPoint().y, 0.0f);
    EXPECT_EQ(out.size(), 7u);

    setMode(kDrawingModeEllipse);
    tool.setSegmentCountOverride(4);
    ASSERT_TRUE(tool.rebuildFigure({FigureTouchPoint({5, 5}, 0), FigureTouchPoint({5, 5}, 1)}, false, &out, false));
    ASSERT_EQ(out.size(), 5u);
    // A 1000 x 1000 box around the point: the ellipse starts at its top middle.
    EXPECT_NEAR(out[0].x, 5.0f, 1e-3f);
    EXPECT_NEAR(out[0].y, -495.0f, 1e-3f);
}

TEST_F(FigureRebuildTest, NoModeAndFreehandAndBadIndex) {
    TestPaintTool other(StabilizationPaintTool::kOther);
    host.tool = &other;
    FigurePointLists out;
    EXPECT_THROW(tool.rebuildFigure({FigureTouchPoint({1, 1}, 0)}, false, &out, true), brelo::Exception);
    host.tool = &brush;
    setMode(kDrawingModeFreehand);
    FigureTouchPoint soft({1, 1}, 0);
    soft.pressure = 0.25f;
    ASSERT_TRUE(tool.rebuildFigure({soft, FigureTouchPoint({2, 2}, 1)}, false, &out, true));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].pressure, 0.25f);
    EXPECT_FALSE(tool.getIsFixingCurve());
    brush.fixedMode = kDrawingModeNone;
    ASSERT_TRUE(tool.rebuildFigure({soft}, false, &out, true));
    EXPECT_TRUE(out.empty());
}

TEST_F(FigureRebuildTest, StraightFiguresGoOnTheArrayPlane) {
    test::TestPlane plane;
    host.plane = &plane;
    host.symmetryType = 4;
    setMode(kDrawingModeLine);
    FigurePointLists out;
    ASSERT_TRUE(tool.rebuildFigure({FigureTouchPoint({1, 2}, 0), FigureTouchPoint({3, 4}, 1)}, false, &out, true));
    EXPECT_TRUE(out.isPlaneCurrent());
    EXPECT_EQ(out[1].x, 16.0f);
    plane.failBelowX = 2.0f;
    EXPECT_FALSE(tool.rebuildFigure({FigureTouchPoint({1, 2}, 0), FigureTouchPoint({3, 4}, 1)}, false, &out, true));
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST_F(FigureRebuildTest, RoundedRectangleKeepsItsOutline) {
    setMode(kDrawingModeRoundedRectangle);
    tool.getStabilizationSubChunk(0)->setRadiusRatio(kDrawingModeRoundedRectangle, 0.2f);
    tool.setFigureAnchors({0, 0}, {100, 50});
    FigurePointLists stroke;
    for (int i = 0; i < 6; ++i) {
        stroke.add(FigureTouchPoint(Vector(static_cast<float>(i), 0.0f), 10.0 + i));
    }
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, *tool.getStabilizationSubChunk(0), 0, stroke, &brushPoints, &control));
    ASSERT_EQ(control.size(), 3u);
    EXPECT_NEAR(control[2].x, 10.0f, 1e-4f);
    EXPECT_NEAR(control[2].y, 0.0f, 1e-4f);
    EXPECT_DOUBLE_EQ(control[2].time, 12.5);
    ASSERT_GT(brushPoints.size(), 7u);
    EXPECT_DOUBLE_EQ(brushPoints[0].time, 10.0);
    EXPECT_DOUBLE_EQ(brushPoints.current().back().time, 15.0);

    const std::vector<FigureTouchPoint> recorded = throughRecord(control, kDrawingModeRoundedRectangle);
    FigurePointLists rebuilt;
    ASSERT_TRUE(tool.rebuildFigure(recorded, true, &rebuilt, true));
    ASSERT_EQ(rebuilt.size(), brushPoints.size());
    for (size_t i = 0; i < rebuilt.size(); ++i) {
        EXPECT_EQ(rebuilt[i].x, brushPoints[i].x) << i;
        EXPECT_EQ(rebuilt[i].y, brushPoints[i].y) << i;
    }

    // Too small to make a smooth outline of more than 7 anchors: nothing is drawn.
    tool.setSegmentCountOverride(1);
    brushPoints.clear();
    control.clear();
    EXPECT_FALSE(tool.reduceStrokePoints(true, *tool.getStabilizationSubChunk(0), 0, stroke, &brushPoints, &control));
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

// The figures drawn through Bezier handles: the stroke record keeps only their control
// points, and the rebuild must land on the points the brush drew.
TEST_F(FigureRebuildTest, CurvedFiguresRebuildFromTheRecordToTheDrawnPoints) {
    struct Case {
        int32_t mode;
        int32_t segmentOverride;
        // The curve keeps its own times; the closed outlines are re-timed over the record.
        bool sameTimes;
    };
    const Case cases[] = {
        {kDrawingModeCurve, 8, true},
        {kDrawingModeCurve, 1, true},
        {kDrawingModeSpeechBubble, 0, false},
        {kDrawingModeThinArrow, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.segmentOverride);
        setMode(c.mode);
        tool.setSegmentCountOverride(c.segmentOverride);
        tool.setSpeechBubbleGeometry({90, 70, 0, 0, -10, 12, 0, 0, 0, 0, 0, 0});
        tool.getFigureTouchPoints().clear();
        const Vector points[] = {{20, 30}, {120, 90}, {200, 40}, {260, 120}};
        for (int i = 0; i < 4; ++i) {
            tool.getFigureTouchPoints().add(FigureTouchPoint(points[i], 40.0 + i));
        }
        tool.setFigureAnchors(points[0], points[1]);
        FigurePointLists stroke;
        for (int i = 0; i < 12; ++i) {
            stroke.add(FigureTouchPoint(Vector(static_cast<float>(i), 1.0f), 40.0 + i));
        }
        FigurePointLists brushPoints;
        FigurePointLists control;
        ASSERT_TRUE(tool.reduceStrokePoints(true, *tool.getStabilizationSubChunk(0), 0, stroke, &brushPoints,
                                            &control));
        const std::vector<FigureTouchPoint> recorded = throughRecord(control, c.mode);
        tool.setFigureAnchors({0, 0}, {0, 0});
        FigurePointLists rebuilt;
        ASSERT_TRUE(tool.rebuildFigure(recorded, false, &rebuilt, true));
        ASSERT_EQ(rebuilt.size(), brushPoints.size());
        for (size_t i = 0; i < rebuilt.size(); ++i) {
            EXPECT_NEAR(rebuilt[i].x, brushPoints[i].x, 1e-3f) << i;
            EXPECT_NEAR(rebuilt[i].y, brushPoints[i].y, 1e-3f) << i;
            if (c.sameTimes) {
                EXPECT_DOUBLE_EQ(rebuilt[i].time, brushPoints[i].time) << i;
            }
        }
        EXPECT_EQ(tool.getFigureStartPoint().x, points[0].x);
        EXPECT_TRUE(tool.getIsFixingCurve());
        tool.setFixingCurve(false);
    }
    tool.setSegmentCountOverride(0);
}

TEST_F(FigureRebuildTest, CurveWithoutControlPointsOrOffThePlaneFails) {
    setMode(kDrawingModeCurve);
    FigurePointLists out;
    EXPECT_FALSE(tool.rebuildFigure({}, false, &out, true));
    test::TestPlane plane;
    plane.failBelowX = 2.0f;
    host.plane = &plane;
    host.symmetryType = 4;
    EXPECT_FALSE(tool.rebuildFigure({FigureTouchPoint({1, 2}, 0), FigureTouchPoint({3, 4}, 1)}, false, &out, true));
    plane.failBelowX = -1e30f;
    ASSERT_TRUE(tool.rebuildFigure({FigureTouchPoint({1, 2}, 0), FigureTouchPoint({3, 4}, 1)}, false, &out, true));
    EXPECT_TRUE(out.isPlaneCurrent());
    EXPECT_EQ(out[0].x, 12.0f);
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST_F(FigureRebuildTest, CurveOnTheArrayPlaneRebuildsOnThePlane) {
    test::TestPlane plane;
    host.plane = &plane;
    host.symmetryType = 4;
    setMode(kDrawingModeCurve);
    tool.setSegmentCountOverride(4);
    const Vector points[] = {{20, 30}, {120, 90}, {200, 40}};
    for (int i = 0; i < 3; ++i) {
        tool.getFigureTouchPoints().add(FigureTouchPoint(points[i], 5.0 + i));
    }
    FigurePointLists stroke;
    stroke.add(FigureTouchPoint({0, 0}, 5.0));
    stroke.add(FigureTouchPoint({1, 0}, 7.0));
    FigurePointLists brushPoints;
    FigurePointLists control;
    ASSERT_TRUE(tool.reduceStrokePoints(true, *tool.getStabilizationSubChunk(0), 0, stroke, &brushPoints, &control));
    ASSERT_TRUE(brushPoints.isPlaneCurrent());
    ASSERT_EQ(brushPoints.size(), 9u);
    // The anchors lie on the plane; the control points stay on the canvas.
    EXPECT_FLOAT_EQ(brushPoints[4].x, 250.0f);
    EXPECT_FLOAT_EQ(control[1].x, 120.0f);
    FigurePointLists rebuilt;
    ASSERT_TRUE(tool.rebuildFigure(throughRecord(control, kDrawingModeCurve), false, &rebuilt, true));
    ASSERT_TRUE(rebuilt.isPlaneCurrent());
    ASSERT_EQ(rebuilt.size(), brushPoints.size());
    for (size_t i = 0; i < rebuilt.size(); ++i) {
        EXPECT_NEAR(rebuilt[i].x, brushPoints[i].x, 1e-3f) << i;
        EXPECT_NEAR(rebuilt[i].y, brushPoints[i].y, 1e-3f) << i;
    }
    tool.setSegmentCountOverride(0);
}

}  // namespace
}  // namespace veskpaint
