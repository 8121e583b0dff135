#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BrushToolTestSupport.h"
#include "brelo/engine/Exception.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/BrushToolBlur.h"
#include "veskpaint/brush/CenterPointsInfo.h"
#include "veskpaint/brush/CoordinateSystemPoints.h"

namespace veskpaint {
namespace {

using test::Sample;
using T = TouchType;

TEST(TouchInterpolationTest, BlurStepFollowsThicknessAndAvailability) {
    struct Case {
        float thickness;
        float maxThickness;
        bool available;
        float step;
    };
    const Case cases[] = {
        {10.0f, 20.0f, true, 11.0f}, {10.0f, 100.0f, true, 91.0f}, {30.0f, 20.0f, true, 1.0f},
        {20.0f, 20.0f, true, 1.0f},  {0.5f, 0.6f, true, 1.0f},     {10.0f, 20.0f, false, 0.0f},
    };
    for (const Case& c : cases) {
        BrushToolBlur blur;
        blur.setAvailable(c.available);
        EXPECT_FLOAT_EQ(blur.getTouchInterpolationStep(true, c.thickness, c.maxThickness), c.step)
            << c.thickness << "/" << c.maxThickness;
    }
    BrushTool plain(BrushTool::kKindBrush);
    EXPECT_EQ(plain.getTouchInterpolationStep(false, 10.0f, 20.0f), 0.0f);
    EXPECT_FALSE(plain.getIsTouchInterpolated());
}

TEST(TouchInterpolationTest, BlurMoveIsMadeDenseWithEachEventCarryingThePreviousSample) {
    BrushToolBlur blur;
    blur.getDrawingBrushParameter().Thickness = 10.0f;
    blur.getDrawingBrushParameter().MaxThickness = 20.0f;
    blur.handleTouch(T::Began, test::pointerOf({T::Began, 0.0f, 0.0f, 1.0, 0.2f}));
    blur.handleTouch(T::Moved, test::pointerOf({T::Moved, 40.0f, 0.0f, 1.4, 1.0f}));
    const auto& queue = blur.getQueuedEvents();
    ASSERT_EQ(queue.size(), 5u);
    const float expected[] = {10.989f, 21.978f, 32.967f};
    float previous = 0.0f;
    float previousPressure = 0.2f;
    for (int i = 0; i < 3; ++i) {
        const TouchEvent& e = queue[static_cast<size_t>(i + 1)];
        EXPECT_EQ(e.type, T::Moved);
        EXPECT_NEAR(e.previousPosition.x, expected[i], 1e-3f);
        EXPECT_NEAR(e.position.x, previous, 1e-3f);
        EXPECT_EQ(e.position.x, e.secondPosition.x);
        EXPECT_NEAR(e.time, 1.0 + 0.4 * expected[i] / 40.0, 1e-6);
        EXPECT_NEAR(e.pressure, previousPressure, 1e-6f);
        EXPECT_EQ(e.pointerId, -1);
        EXPECT_EQ(e.device, 0);
        previous = expected[i];
        previousPressure = 0.2f + 0.8f * expected[i] / 40.0f;
    }
    EXPECT_EQ(queue.back().position.x, 40.0f);
    EXPECT_EQ(queue.back().pointerId, -1);  // the real sample, unchanged
    EXPECT_EQ(queue.back().device, brelo::PointerPosition::kDevicePen);
}

TEST(TouchInterpolationTest, NoEventsAreGeneratedWhereTheRulesSaySo) {
    struct Case {
        const char* name;
        float moveTo;
        int32_t version;
        int32_t drawingMode;
        size_t queued;
    };
    const Case cases[] = {
        {"move equal to the step", 11.0f, 34, 0, 2},
        {"move shorter than the step", 5.0f, 34, 0, 2},
        {"versions 15 to 21", 40.0f, 18, 0, 2},
        {"version 14", 40.0f, 14, 0, 5},
        {"figure drawn live at version 22", 40.0f, 22, 1, 2},
        {"curve figure is never interpolated", 40.0f, 34, 6, 2},
    };
    for (const Case& c : cases) {
        BrushToolBlur blur;
        blur.setDrawingVersion(c.version);
        blur.setDrawingModeType(c.drawingMode);
        blur.getDrawingBrushParameter().Thickness = 10.0f;
        blur.getDrawingBrushParameter().MaxThickness = 20.0f;
        blur.handleTouch(T::Began, test::pointerOf({T::Began, 0.0f, 0.0f, 0.0}));
        blur.handleTouch(T::Moved, test::pointerOf({T::Moved, c.moveTo, 0.0f, 0.1}));
        EXPECT_EQ(blur.getQueuedEvents().size(), c.queued) << c.name;
    }
}

TEST(TouchInterpolationTest, DrainTurnsSamplesIntoTouchPointsAndFoldsDuplicates) {
    BrushTool tool(BrushTool::kKindBrush);
    test::drive(tool, {
                          {T::Began, 5.0f, 5.0f, 0.00, 0.5f},
                          {T::Moved, 15.0f, 5.0f, 0.01, 0.6f, 60.0f, 350.0f, 10.0f},
                          {T::Moved, 15.0f, 5.0f, 0.02, 0.7f},
                      });
    ASSERT_EQ(tool.getPointCount(), 2);
    EXPECT_EQ(tool.getPhase(), BrushTool::kPhaseMoving);
    EXPECT_DOUBLE_EQ(tool.getStrokeTime(), 0.0);
    const TouchPoint second = tool.getBrushPoints().touchPoints.at(1);
    EXPECT_FLOAT_EQ(second.pressure, 0.6f);
    EXPECT_FLOAT_EQ(second.altitude, 60.0f);
    EXPECT_FLOAT_EQ(second.azimuth, 350.0f);
    EXPECT_FLOAT_EQ(second.roll, 10.0f);

    // An ended sample where the last point lies takes over its pressure and angles, not its time.
    test::drive(tool, {{T::Ended, 15.0f, 5.0f, 0.05, 0.9f, 45.0f, 20.0f, 30.0f}});
    ASSERT_EQ(tool.getPointCount(), 2);
    const TouchPoint last = tool.getBrushPoints().touchPoints.at(1);
    EXPECT_FLOAT_EQ(last.pressure, 0.9f);
    EXPECT_FLOAT_EQ(last.altitude, 45.0f);
    EXPECT_FLOAT_EQ(last.azimuth, 20.0f);
    EXPECT_FLOAT_EQ(last.roll, 30.0f);
    EXPECT_DOUBLE_EQ(last.time, 0.01);
    EXPECT_EQ(tool.getPhase(), BrushTool::kPhaseIdle);
}

TEST(TouchInterpolationTest, StrokeLifecycleEdges) {
    // A touch that only ends still makes its one point.
    BrushTool tap(BrushTool::kKindBrush);
    test::drive(tap, {{T::Ended, 3.0f, 4.0f, 2.0}});
    EXPECT_EQ(tap.getPointCount(), 1);
    EXPECT_DOUBLE_EQ(tap.getStrokeTime(), 2.0);
    EXPECT_EQ(tap.getPhase(), BrushTool::kPhaseIdle);

    // A cancel drops the stroke and everything queued behind it.
    BrushTool cancelled(BrushTool::kKindBrush);
    test::drive(cancelled, {{T::Began, 0.0f, 0.0f, 0.0},
                            {T::Moved, 5.0f, 0.0f, 0.1},
                            {T::Cancelled, 5.0f, 0.0f, 0.2},
                            {T::Moved, 9.0f, 0.0f, 0.3}});
    EXPECT_EQ(cancelled.getPointCount(), 0);
    EXPECT_TRUE(cancelled.getQueuedEvents().empty());
    EXPECT_EQ(cancelled.getPhase(), BrushTool::kPhaseIdle);

    // A new stroke starts from an empty holder.
    BrushTool again(BrushTool::kKindBrush);
    test::drive(again, {{T::Began, 0.0f, 0.0f, 0.0}, {T::Moved, 5.0f, 0.0f, 0.1}, {T::Ended, 7.0f, 0.0f, 0.2}});
    test::drive(again, {{T::Began, 50.0f, 0.0f, 1.0}, {T::Ended, 60.0f, 0.0f, 1.1}});
    EXPECT_EQ(again.getPointCount(), 2);
    EXPECT_FLOAT_EQ(again.getBrushPoints().touchPoints.at(0).x, 50.0f);
}

TEST(TouchInterpolationTest, OldVersionsScaleThinBrushPressureByThickness) {
    struct Case {
        int32_t version;
        float thickness;
        float pressure;
    };
    const Case cases[] = {{21, 0.5f, 0.4f}, {8, 0.5f, 0.8f}, {22, 0.5f, 0.8f}, {21, 1.0f, 0.8f}};
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        tool.setDrawingVersion(c.version);
        tool.getDrawingBrushParameter().Thickness = c.thickness;
        test::drive(tool, {{T::Began, 0.0f, 0.0f, 0.0, 0.8f}});
        EXPECT_FLOAT_EQ(tool.getBrushPoints().touchPoints.at(0).pressure, c.pressure) << c.version;
    }
}

TEST(TouchInterpolationTest, StabilizationIsResetPerStrokeAndMovesTheSamples) {
    test::ShiftingStabilization stabilization;
    BrushTool tool(BrushTool::kKindEraser);
    tool.setStabilization(&stabilization);
    // One frame per sample, as the editing screen delivers them.
    test::drive(tool, {{T::Began, 0.0f, 0.0f, 0.0}});
    test::drive(tool, {{T::Moved, 5.0f, 0.0f, 0.1}});
    test::drive(tool, {{T::Ended, 9.0f, 0.0f, 0.2}});
    EXPECT_EQ(stabilization.resets, 1);
    EXPECT_EQ(stabilization.lastKind, BrushTool::kKindEraser);
    EXPECT_EQ(stabilization.fed, 3);
    EXPECT_FLOAT_EQ(tool.getBrushPoints().touchPoints.at(2).x, 10.0f);
    tool.setStabilization(nullptr);
    test::drive(tool, {{T::Began, 0.0f, 0.0f, 1.0}});
    EXPECT_EQ(stabilization.fed, 3);
    EXPECT_FLOAT_EQ(tool.getBrushPoints().touchPoints.at(0).x, 0.0f);
}

TEST(TouchInterpolationTest, SpeedsAreLimitedPerSecond) {
    EXPECT_FLOAT_EQ(BrushTool::limitSpeedChange(1000.0f, 0.0f, 0.01), 240.0f);
    EXPECT_FLOAT_EQ(BrushTool::limitSpeedChange(0.0f, 1000.0f, 0.01), 760.0f);
    EXPECT_FLOAT_EQ(BrushTool::limitSpeedChange(300.0f, 200.0f, 0.01), 300.0f);
    // Only a finite, non-zero step bounds the change.
    EXPECT_FLOAT_EQ(BrushTool::limitSpeedChange(500.0f, 0.0f, 0.0), 500.0f);

    CenterPointsInfo holder;
    holder.touchPoints.pushBack(TouchPoint{0.0f, 0.0f, 0.00});
    holder.touchPoints.pushBack(TouchPoint{10.0f, 0.0f, 0.01});
    BrushTool::calculatePointSpeeds(1.0f, 0, holder);
    EXPECT_FLOAT_EQ(holder.touchPoints.at(0).speed, 1000.0f);
    EXPECT_FLOAT_EQ(holder.touchPoints.at(1).speed, 1000.0f);

    // A jump from rest is limited; the scale is the view's; earlier points keep their speed.
    holder.touchPoints.pushBack(TouchPoint{10.0f, 0.0f, 0.02});
    holder.touchPoints.pushBack(TouchPoint{40.0f, 0.0f, 0.03});
    holder.touchPoints.at(0).speed = 7.0f;
    BrushTool::calculatePointSpeeds(2.0f, 2, holder);
    EXPECT_FLOAT_EQ(holder.touchPoints.at(0).speed, 7.0f);
    EXPECT_FLOAT_EQ(holder.touchPoints.at(1).speed, 1000.0f);
    EXPECT_NEAR(holder.touchPoints.at(2).speed, 1000.0f + 240.0f, 1e-2f);  // (0 + 6000) / 2 from 1000
    EXPECT_NEAR(holder.touchPoints.at(3).speed, 1240.0f + 120.0f, 1e-2f);

    CenterPointsInfo single;
    single.touchPoints.pushBack(TouchPoint{3.0f, 3.0f, 0.0});
    BrushTool::calculatePointSpeeds(1.0f, 0, single);
    EXPECT_EQ(single.touchPoints.at(0).speed, 0.0f);
}

TEST(TouchInterpolationTest, AnglesAndPointsInterpolateTheShortWay) {
    struct Case {
        float a;
        float b;
        double t;
        float expected;
    };
    const Case cases[] = {{350.0f, 10.0f, 0.5, 0.0f}, {10.0f, 350.0f, 0.5, 0.0f}, {0.0f, 90.0f, 0.5, 45.0f},
                          {270.0f, 0.0f, 0.5, 315.0f}, {30.0f, 30.0f, 0.3, 30.0f}, {0.0f, 60.0f, 0.0, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(BrushTool::interpolateAngle(c.a, c.b, c.t), c.expected, 1e-3f) << c.a << " " << c.b;
    }
    TouchPoint a{0.0f, 0.0f, 1.0, 0.2f, 90.0f, 350.0f, 350.0f, 100.0f, true};
    TouchPoint b{10.0f, 20.0f, 2.0, 0.6f, 90.0f, 10.0f, 10.0f, 300.0f, false};
    a.altitude = 40.0f;
    b.altitude = 40.0f;
    TouchPoint m;
    BrushTool::interpolateTouchPoint(&m, a, b, 0.25);
    EXPECT_FLOAT_EQ(m.x, 2.5f);
    EXPECT_FLOAT_EQ(m.y, 5.0f);
    EXPECT_DOUBLE_EQ(m.time, 1.25);
    EXPECT_FLOAT_EQ(m.pressure, 0.3f);
    EXPECT_FLOAT_EQ(m.speed, 150.0f);
    EXPECT_NEAR(m.azimuth, 355.0f, 0.2f);
    EXPECT_GT(m.altitude, 40.0f);  // the unnormalised chord rises towards upright
    EXPECT_NEAR(m.roll, 355.0f, 0.2f);
    EXPECT_TRUE(m.isPlane);
}

TEST(TouchInterpolationTest, BadIndexIsAFrameworkError) {
    CoordinateSystemPoints<TouchPoint> list;
    EXPECT_THROW(list.at(0), brelo::Exception);
    list.pushBack(TouchPoint{1.0f, 2.0f});
    EXPECT_NO_THROW(list.at(0));
    try {
        (void)list.at(3);
        FAIL();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), brelo::Exception::kStandardException);
    }
    // The current list is the one read: plane points are separate.
    TouchPoint plane{7.0f, 8.0f};
    plane.isPlane = true;
    list.pushBack(plane);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_FLOAT_EQ(list.at(0).x, 7.0f);
    list.isPlane = false;
    EXPECT_FLOAT_EQ(list.at(0).x, 1.0f);
    list.erase(0);
    EXPECT_TRUE(list.canvasPoints.empty());
    EXPECT_TRUE(list.planePoints.empty());
}

TEST(TouchInterpolationTest, HolderResetAppendAndEndTest) {
    CenterPointsInfo holder;
    EXPECT_TRUE(holder.isFirstSegment);
    EXPECT_DOUBLE_EQ(holder.delayReferenceTime, -1.0);
    holder.strokeLength = 12.0f;
    holder.processedTouchCount = 3;
    holder.carriedLength = 2.0f;
    holder.isFirstSegment = false;
    holder.lastAddedPosition = brelo::Vector(4.0f, 4.0f);
    holder.touchPoints.pushBack(TouchPoint{});
    holder.reset(false);
    EXPECT_EQ(holder.getTouchPointCount(), 0);
    EXPECT_EQ(holder.processedTouchCount, 0);
    EXPECT_EQ(holder.carriedLength, 0.0f);
    EXPECT_TRUE(holder.isFirstSegment);
    EXPECT_EQ(holder.strokeLength, 12.0f);
    EXPECT_EQ(holder.lastAddedPosition.x, 4.0f);
    holder.reset(true);
    EXPECT_EQ(holder.strokeLength, 0.0f);

    CoordinateSystemPoints<TouchPoint> source;
    for (int i = 0; i < 4; ++i) {
        source.pushBack(TouchPoint{static_cast<float>(i), 0.0f});
    }
    holder.appendTouchPoints(1, 3, source);
    ASSERT_EQ(holder.getTouchPointCount(), 2);
    EXPECT_FLOAT_EQ(holder.touchPoints.at(0).x, 1.0f);
    holder.appendTouchPoints(3, 9, source);
    ASSERT_EQ(holder.getTouchPointCount(), 3);
    EXPECT_FLOAT_EQ(holder.touchPoints.at(2).x, 3.0f);

    struct Case {
        int32_t processed;
        int32_t kind;
        bool atEnd;
    };
    const Case cases[] = {{3, 0, true}, {2, 0, false}, {2, 1, true}, {1, 2, false}, {0, 7, true}};
    for (const Case& c : cases) {
        holder.processedTouchCount = c.processed;
        EXPECT_EQ(holder.getIsAtEnd(c.kind), c.atEnd) << c.processed << " " << c.kind;
    }
}

}  // namespace
}  // namespace veskpaint
