#include <gtest/gtest.h>

#include <vector>

#include "BrushToolTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using T = TouchType;
using brelo::Vector;

struct Box {
    float x;
    float y;
    float width;
    float height;
};

void expectBox(const brelo::Rectangle& r, const Box& b, const char* name) {
    EXPECT_EQ(r.state, brelo::Rectangle::kStateNormal) << name;
    EXPECT_FLOAT_EQ(r.x, b.x) << name;
    EXPECT_FLOAT_EQ(r.y, b.y) << name;
    EXPECT_FLOAT_EQ(r.width, b.width) << name;
    EXPECT_FLOAT_EQ(r.height, b.height) << name;
}

class StrokeBoundsTest : public ::testing::Test {
protected:
    StrokeBoundsTest() : tool(BrushTool::kKindBrush) {
        tool.setCanvasView(true, 1000, 800);
        Sub& p = tool.getDrawingBrushParameter();
        p.Flag = Sub::kAntialis;
        p.Thickness = 10.0f;
        p.ThicknessOfStart = 0.5f;
        p.ThicknessOfEnd = 0.5f;
        p.ThicknessToPressure = 0.0f;
    }

    void stroke(const std::vector<test::Sample>& samples) {
        for (const test::Sample& s : samples) {
            tool.getBrushPoints().touchPoints.pushBack(
                TouchPoint{s.x, s.y, s.time, s.pressure, s.altitude, s.azimuth, s.roll});
        }
    }

    BrushTool tool;
};

TEST_F(StrokeBoundsTest, StraightPieceGrowsByTheStampAndRoundsOut) {
    tool.setDrawingModeType(2);  // a figure of straight pieces
    stroke({{T::Began, 100.0f, 100.0f, 0.0}, {T::Ended, 200.0f, 100.0f, 0.1}});
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), {}), {85.0f, 85.0f, 130.0f, 30.0f}, "antialiased");

    tool.getDrawingBrushParameter().Flag = 0;
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), {}), {84.0f, 84.0f, 132.0f, 32.0f}, "aliased");

    // Full pressure keeps the size: the larger candidate wins.
    tool.getDrawingBrushParameter().Flag = Sub::kAntialis;
    tool.getDrawingBrushParameter().ThicknessToPressure = 1.0f;
    tool.getBrushPoints().touchPoints.at(0).pressure = 0.2f;
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), {}), {85.0f, 85.0f, 130.0f, 30.0f}, "pressure");
    // Both ends light: the stamp shrinks to a fifth.
    tool.getBrushPoints().touchPoints.at(1).pressure = 0.2f;
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), {}), {96.0f, 96.0f, 108.0f, 8.0f}, "light");
    // Freehand, the midpoint curve's first half only reaches the mean pressure 0.6.
    tool.setDrawingModeType(0);
    tool.getBrushPoints().touchPoints.at(1).pressure = 1.0f;
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), {}), {90.0f, 85.0f, 125.0f, 30.0f}, "midpoint");
}

TEST_F(StrokeBoundsTest, WholeCanvasOrNothing) {
    stroke({{T::Began, 100.0f, 100.0f, 0.0}, {T::Ended, 200.0f, 100.0f, 0.1}});
    tool.setDrawingVersion(30);
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), {}), {0.0f, 0.0f, 1000.0f, 800.0f}, "version 30");
    tool.setDrawingVersion(34);
    expectBox(tool.calculateStrokeBounds(nullptr, {}), {0.0f, 0.0f, 1000.0f, 800.0f}, "no holder");
    tool.setCanvasView(false, 1000, 800);
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), {}), {0.0f, 0.0f, 1000.0f, 800.0f}, "headless");
    tool.setCanvasView(true, 1000, 800);
    tool.getBrushPoints().touchPoints.isPlane = true;
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), {}), {0.0f, 0.0f, 1000.0f, 800.0f}, "plane");

    BrushTool single(BrushTool::kKindBrush);
    single.setCanvasView(true, 1000, 800);
    single.getBrushPoints().touchPoints.pushBack(TouchPoint{10.0f, 10.0f});
    EXPECT_EQ(single.calculateStrokeBounds(&single.getBrushPoints(), {}).state, brelo::Rectangle::kStateEmpty);
}

TEST_F(StrokeBoundsTest, BoundsStayOnTheCanvasAndCoverEveryPiece) {
    stroke({{T::Began, 2.0f, 3.0f, 0.0},
            {T::Moved, 50.0f, 60.0f, 0.1},
            {T::Moved, 300.0f, 20.0f, 0.2},
            {T::Ended, 995.0f, 790.0f, 0.3}});
    const brelo::Rectangle r = tool.calculateStrokeBounds(&tool.getBrushPoints(), {});
    expectBox(r, {0.0f, 0.0f, 1000.0f, 800.0f}, "whole");

    // Jitter, scatter and discrete grids grow the box further.
    BrushTool jitter(BrushTool::kKindBrush);
    jitter.setCanvasView(true, 1000, 800);
    Sub& p = jitter.getDrawingBrushParameter();
    p.Flag = Sub::kAntialis;
    p.Thickness = 10.0f;
    p.ThicknessToPressure = 0.0f;
    p.JitterPosition = 1.0f;
    jitter.getBrushPoints().touchPoints.pushBack(TouchPoint{400.0f, 400.0f});
    jitter.getBrushPoints().touchPoints.pushBack(TouchPoint{400.0f, 400.0f, 0.1});
    // 10 for the jitter, then sqrt(2) x 10 + 0.708 for the stamp.
    expectBox(jitter.calculateStrokeBounds(&jitter.getBrushPoints(), {}), {375.0f, 375.0f, 50.0f, 50.0f}, "jitter");
}

TEST_F(StrokeBoundsTest, CurveKindsTakeTheirControlPoints) {
    test::ShiftingStabilization stabilization;
    stabilization.curveKind = 1;
    tool.setStabilization(&stabilization);
    stroke({{T::Began, 100.0f, 100.0f, 0.0}, {T::Ended, 200.0f, 100.0f, 0.1}});
    const std::vector<brelo::Vector> controls = {brelo::Vector(130.0f, 60.0f), brelo::Vector(170.0f, 100.0f)};
    expectBox(tool.calculateStrokeBounds(&tool.getBrushPoints(), controls), {85.0f, 45.0f, 130.0f, 70.0f}, "curve");
    // Too few control points is an error the event entry points can catch.
    EXPECT_THROW(tool.calculateStrokeBounds(&tool.getBrushPoints(), {brelo::Vector(1.0f, 1.0f)}), brelo::Exception);
    tool.setStabilization(nullptr);
}

TEST_F(StrokeBoundsTest, SegmentPiecesOfTheMidpointCurveAndOfFigures) {
    stroke({{T::Began, 0.0f, 0.0f, 0.0, 0.3f}, {T::Moved, 100.0f, 0.0f, 0.1, 0.9f}, {T::Ended, 100.0f, 100.0f, 0.2}});
    tool.getBrushPoints().touchPoints.at(1).speed = 3000.0f;
    std::vector<SegmentBounds> pieces;
    tool.buildSegmentBounds(tool.getBrushPoints(), {}, &pieces);
    ASSERT_EQ(pieces.size(), 3u);
    expectBox(pieces[0].box, {0.0f, 0.0f, 50.0f, 0.0f}, "first half");
    expectBox(pieces[1].box, {50.0f, 0.0f, 50.0f, 50.0f}, "around the corner");
    expectBox(pieces[2].box, {100.0f, 50.0f, 0.0f, 50.0f}, "last half");
    EXPECT_FLOAT_EQ(pieces[0].minPressure, 0.3f);
    EXPECT_FLOAT_EQ(pieces[0].maxPressure, 0.6f);
    EXPECT_FLOAT_EQ(pieces[1].maxSpeed, 2500.0f);
    EXPECT_FLOAT_EQ(pieces[0].minSpeed, 500.0f);

    // A closed figure joins its end to its start; a rectangle is made of straight pieces.
    tool.setDrawingModeType(3);
    tool.buildSegmentBounds(tool.getBrushPoints(), {}, &pieces);
    ASSERT_EQ(pieces.size(), 3u);
    expectBox(pieces[0].box, {0.0f, 0.0f, 50.0f, 50.0f}, "closed start");
    tool.setDrawingModeType(2);
    tool.buildSegmentBounds(tool.getBrushPoints(), {}, &pieces);
    ASSERT_EQ(pieces.size(), 2u);
    expectBox(pieces[1].box, {100.0f, 0.0f, 0.0f, 100.0f}, "straight");
}

TEST_F(StrokeBoundsTest, FrameShadowOffset) {
    Sub& p = tool.getDrawingBrushParameter();
    p.FrameShadowSize = 0.0f;
    p.FrameShadowDistance = 0.1f;
    p.InitialAngle = 0.0f;
    tool.setFrameShadowAngle(0.0f);
    brelo::Vector out;
    tool.calculateTextureOffset(&out, brelo::Vector(0.5f, 0.5f), brelo::Vector(10.0f, 0.0f),
                                brelo::Vector(0.0f, 10.0f), 0.0f, 1.0f);
    EXPECT_NEAR(out.x, 0.6f, 1e-5f);
    EXPECT_NEAR(out.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tool.getAnchorOffsetLength(brelo::Vector(10.0f, 10.0f), 0.0f, 1.0f), 1.0f, 1e-4f);

    // In pixels (not tied to the canvas size) the distance is 3 pixels.
    p.Flag |= Sub::kAbsoluteFrameSize | Sub::kDependsOnCanvasSizeCleared;
    p.FrameShadowDistance = 3.0f;
    tool.calculateTextureOffset(&out, brelo::Vector(0.5f, 0.5f), brelo::Vector(10.0f, 0.0f),
                                brelo::Vector(0.0f, 10.0f), 0.0f, 1.0f);
    EXPECT_NEAR(out.x, 0.8f, 1e-5f);
    EXPECT_NEAR(out.y, 0.5f, 1e-5f);
    EXPECT_NEAR(tool.getAnchorOffsetLength(brelo::Vector(10.0f, 10.0f), 0.0f, 1.0f), 3.0f, 1e-4f);

    // A shadow pointing down on a stamp turned by 90 degrees points along the stamp's x axis.
    tool.setFrameShadowAngle(90.0f);
    tool.calculateTextureOffset(&out, brelo::Vector(0.5f, 0.5f), brelo::Vector(0.0f, 10.0f),
                                brelo::Vector(-10.0f, 0.0f), 90.0f, 1.0f);
    EXPECT_NEAR(out.x, 0.8f, 1e-5f);
    EXPECT_NEAR(out.y, 0.5f, 1e-5f);
    // The shadow's square grows by twice its size about the centre.
    p.FrameShadowSize = 2.0f;
    p.FrameShadowDistance = 0.0f;
    tool.calculateTextureOffset(&out, brelo::Vector(1.0f, 1.0f), brelo::Vector(10.0f, 0.0f),
                                brelo::Vector(0.0f, 10.0f), 0.0f, 1.0f);
    EXPECT_NEAR(out.x, 0.5f + 0.5f * (2.0f * 2.0f * 0.1f + 1.0f), 1e-5f);
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST(FrameShadowTransformTest, ShadowTurnsIntoTheStampFrame) {
    struct Case {
        int32_t version;
        uint32_t flags;
        int32_t passKind;
        float angle;
        float distance;
        float expectedAngle;
        float expectedDistance;
    };
    const Case cases[] = {
        {34, 0, 2, 270.0f, 4.0f, -90.0f, 4.0f},  {34, 0, 2, 270.0f, -4.0f, 90.0f, 4.0f},
        {34, 0, 2, 45.0f, 0.0f, 0.0f, 0.0f},     {26, 0, 2, 270.0f, 4.0f, 270.0f, 4.0f},
        {34, Sub::kAntialis, 2, 270.0f, 4.0f, 270.0f, 4.0f}, {34, 0, 0, 270.0f, 4.0f, 270.0f, 4.0f},
    };
    const Vector positions[6] = {{0, 0}, {0, 0}, {10, 0}, {0, 10}, {10, 10}, {10, 10}};
    const Vector tex[6] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 1}};
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        tool.setDrawingVersion(c.version);
        tool.setPassKind(c.passKind);
        tool.getDrawingBrushParameter().Flag = c.flags;
        float angle = c.angle;
        float distance = c.distance;
        tool.adjustTextureForTransform(positions, tex, &angle, &distance);
        EXPECT_NEAR(angle, c.expectedAngle, 1e-4f) << c.version << " " << c.angle << " " << c.distance;
        EXPECT_NEAR(distance, c.expectedDistance, 1e-4f);
    }
    // A flat stamp admits no map: nothing changes.
    BrushTool tool(BrushTool::kKindBrush);
    tool.setPassKind(2);
    tool.getDrawingBrushParameter().Flag = 0;
    const Vector flat[6] = {{0, 0}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {30, 0}};
    float angle = 270.0f;
    float distance = 4.0f;
    tool.adjustTextureForTransform(flat, tex, &angle, &distance);
    EXPECT_EQ(angle, 270.0f);
}

}  // namespace
}  // namespace veskpaint
