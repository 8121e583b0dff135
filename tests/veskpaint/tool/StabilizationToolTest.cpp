#include "veskpaint/tool/StabilizationTool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "brelo/engine/Exception.h"
#include "tests/veskpaint/tool/StabilizationTestSupport.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/tool/DrawingModeType.h"
#include "veskpaint/tool/FigureFrame.h"

namespace veskpaint {
namespace {

using brelo::Vector;
using test::TestHost;
using test::TestPaintTool;
using test::TestSettingsStore;

class StabilizationToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        brush.tool = &tool;
        host.tool = &brush;
    }
    void setBrushMode(int32_t mode) { test::setMode(tool.getStabilizationSubChunk(0), mode); }

    TestHost host;
    TestSettingsStore store;
    StabilizationTool tool{&host, &store};
    TestPaintTool brush{StabilizationPaintTool::kBrush};
};

TEST(DrawingModeTypeTest, TableOfTheDrawingModes) {
    struct Row {
        int32_t mode;
        const char32_t* name;
        int32_t maxSegments;
        int32_t minSegments;
        bool polygonal;
        bool collapses;
    };
    const Row rows[] = {
        {0, U"Off", 1, 1, false, true},
        {1, U"Line", 32, 8, true, false},
        {2, U"Rectangle", 32, 8, true, true},
        {3, U"Circle", 64, 8, false, false},
        {4, U"Ellipse", 64, 8, false, true},
        {5, U"Polygon", 32, 8, true, false},
        {6, U"Curve", 32, 8, false, false},
        {7, U"Polyline", 32, 8, true, false},
        {8, U"FreehandCubic", 1, 1, false, true},
        {9, U"RoundedRectangle", 64, 8, false, true},
        {10, U"SpeechBubble", 64, 8, false, true},
        {11, U"ThinArrow", 32, 8, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        const DrawingModeRow* r = getDrawingModeRow(row.mode);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->mode, row.mode);
        EXPECT_EQ(r->maxSegments, row.maxSegments);
        EXPECT_EQ(r->minSegments, row.minSegments);
        EXPECT_EQ(r->polygonal, row.polygonal);
        EXPECT_EQ(StabilizationTool::collapsesToLine(row.mode), row.collapses);
        EXPECT_EQ(std::u32string(getDrawingModeTypeName(row.mode)), row.name);
    }
    EXPECT_EQ(getDrawingModeRow(12), nullptr);
    EXPECT_EQ(getDrawingModeRow(-1), nullptr);
    EXPECT_EQ(getDrawingModeLabelKey(8), nullptr);
    EXPECT_EQ(std::u32string(getDrawingModeLabelKey(11)), U"ShapeToolThinArrow");
    EXPECT_EQ(std::u32string(getDrawingModeLabelKey(5)), U"Canvas_DrawingMode_Regular_Polygon");
    EXPECT_FALSE(StabilizationTool::collapsesToLine(12));
}

TEST_F(StabilizationToolTest, SettingsComeFromTheStoreAndGoBack) {
    TestSettingsStore seeded;
    seeded.records[1].Value = 7.0f;
    StabilizationTool fresh(&host, &seeded);
    EXPECT_FLOAT_EQ(fresh.getStabilizationSubChunk(1)->Value, 7.0f);
    EXPECT_FLOAT_EQ(fresh.getStabilizationSubChunk(0)->StartLength, 0.4f);
    StabilizationSubChunk record;
    record.Value = 3.0f;
    fresh.setStabilizationSubChunk(4, record, true);
    EXPECT_FLOAT_EQ(seeded.records[4].Value, 3.0f);
    EXPECT_EQ(seeded.saveCount, 1);
    fresh.setStabilizationMethod(false, false);
    EXPECT_TRUE(seeded.afterStroke);
    EXPECT_EQ(seeded.saveCount, 1);

    // Without a store the defaults hold and the method lives with the tool.
    StabilizationTool standalone(nullptr, nullptr);
    EXPECT_FLOAT_EQ(standalone.getStabilizationSubChunk(0)->Value, 0.0f);
    EXPECT_EQ(standalone.getStabilizationSubChunk(0)->Corners, 3);
    EXPECT_TRUE(standalone.isRealTimeStabilization());
    standalone.setStabilizationMethod(false, true);
    EXPECT_FALSE(standalone.isRealTimeStabilization());
    EXPECT_EQ(standalone.getDrawingModeType(), kDrawingModeNone);
    EXPECT_EQ(standalone.getCurrentStabilizationIndex(), 5);
}

TEST_F(StabilizationToolTest, IndexOutsideTheSettingsRaisesTheFrameworkException) {
    for (int16_t index : {int16_t(-1), int16_t(5), int16_t(100)}) {
        SCOPED_TRACE(index);
        try {
            tool.getStabilizationSubChunk(index);
            FAIL() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), StabilizationTool::kInvalidIndexCode);
        }
        EXPECT_THROW(tool.setStabilizationSubChunk(index, StabilizationSubChunk(), false), brelo::Exception);
        EXPECT_THROW(tool.isFigureFillEnabled(index, kDrawingModeRectangle), brelo::Exception);
    }
    EXPECT_EQ(tool.getDrawingModeOfIndex(5), kDrawingModeOff);
    EXPECT_THROW(tool.getDrawingModeOfIndex(6), brelo::Exception);
    host.tool = nullptr;
    EXPECT_THROW(tool.isStabilizeAfterStroke(), brelo::Exception);
    EXPECT_THROW(tool.getFigureLength(FigureTouchPoint(), Vector()), brelo::Exception);
}

// A failed reset used to leave the average emptied; the next touch then lost its lag.
TEST_F(StabilizationToolTest, FailedResetLeavesTheMovingAverageAsItWas) {
    tool.getStabilizationSubChunk(0)->Value = 3.0f;
    tool.resetMovingAverage(0);
    StabilizedTouch touch;
    touch.x = 5.0f;
    tool.smoothTouchPoint(&touch);
    ASSERT_EQ(tool.getMovingAverage().getCount(), 1);
    EXPECT_THROW(tool.resetMovingAverage(7), brelo::Exception);
    EXPECT_EQ(tool.getMovingAverage().getCount(), 1);
    EXPECT_EQ(tool.getMovingAverage().getWindowSize(), 5);
}

TEST_F(StabilizationToolTest, WindowOfTheMovingAverageFollowsStrengthAndMethod) {
    struct Case {
        float strength;
        bool afterStroke;
        int window;
    };
    const Case cases[] = {{0.0f, false, 2}, {10.0f, false, 12}, {4.9f, false, 6},
                          {10.0f, true, 2}, {-3.0f, false, 2},  {NAN, false, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        store.afterStroke = c.afterStroke;
        tool.getStabilizationSubChunk(2)->Value = c.strength;
        tool.resetMovingAverage(2);
        EXPECT_EQ(tool.getMovingAverage().getWindowSize(), c.window);
        EXPECT_EQ(tool.getMovingAverage().getCount(), 0);
    }
    // With the after-stroke method the index is not read at all.
    store.afterStroke = true;
    EXPECT_NO_THROW(tool.resetMovingAverage(9));
}

TEST_F(StabilizationToolTest, SmoothingLagsBehindThePen) {
    tool.resetMovingAverage(0);
    StabilizedTouch first;
    first.x = 0.0f;
    first.y = 0.0f;
    first.pressure = 0.5f;
    first.time = 1.0;
    tool.smoothTouchPoint(&first);
    EXPECT_FLOAT_EQ(first.x, 0.0f);
    EXPECT_FLOAT_EQ(first.previousX, 0.0f);
    EXPECT_FLOAT_EQ(first.pressure, 0.5f);
    EXPECT_FLOAT_EQ(first.altitude, 90.0f);
    StabilizedTouch second;
    second.x = 10.0f;
    second.y = 5.0f;
    second.pressure = 1.0f;
    second.time = 1.0;
    tool.smoothTouchPoint(&second);
    EXPECT_FLOAT_EQ(second.x, 8.0f);
    EXPECT_FLOAT_EQ(second.y, 4.0f);
    EXPECT_FLOAT_EQ(second.previousX, 0.0f);
    EXPECT_FLOAT_EQ(second.pressure, 0.9f);
    EXPECT_DOUBLE_EQ(second.time, 1.0001);
    EXPECT_FLOAT_EQ(second.altitude, 90.0f);
}

TEST_F(StabilizationToolTest, StabilizationReducesJitterOfACleanCurve) {
    // A circle traced with alternating jitter; strength 10 must end closer to it than 0.
    const auto error = [&](float strength) {
        tool.getStabilizationSubChunk(0)->Value = strength;
        tool.resetMovingAverage(0);
        double total = 0.0;
        const int count = 400;
        for (int i = 0; i < count; ++i) {
            const double a = i * 2.0 * 3.14159265 / count;
            const float jitter = (i % 2 == 0 ? 3.0f : -3.0f);
            StabilizedTouch touch;
            touch.x = static_cast<float>(100.0 * std::cos(a)) + jitter;
            touch.y = static_cast<float>(100.0 * std::sin(a)) - jitter;
            touch.time = i * 0.01;
            tool.smoothTouchPoint(&touch);
            total += std::fabs(std::hypot(touch.x, touch.y) - 100.0);
        }
        return total / count;
    };
    const double raw = error(0.0f);
    const double smooth = error(10.0f);
    EXPECT_LT(smooth, raw * 0.5);
}

TEST_F(StabilizationToolTest, DrawingModeComesFromTheToolAndGivesWayToRulers) {
    setBrushMode(kDrawingModeEllipse);
    EXPECT_EQ(tool.getDrawingModeType(), kDrawingModeEllipse);
    host.rulerOverrides = true;
    EXPECT_EQ(tool.getDrawingModeType(), kDrawingModeOff);
    host.modeFlag = true;
    EXPECT_EQ(tool.getDrawingModeType(), kDrawingModeEllipse);
    TestPaintTool other(StabilizationPaintTool::kOther);
    host.tool = &other;
    EXPECT_EQ(tool.getDrawingModeType(), kDrawingModeNone);
    EXPECT_EQ(tool.getCurrentStabilizationIndex(), 5);
}

TEST_F(StabilizationToolTest, StabilizeAfterStrokeNeedsStrengthAndTheMethod) {
    EXPECT_FALSE(tool.isStabilizeAfterStroke());
    tool.getStabilizationSubChunk(0)->Value = 1.0f;
    EXPECT_FALSE(tool.isStabilizeAfterStroke());
    store.afterStroke = true;
    EXPECT_TRUE(tool.isStabilizeAfterStroke());
}

TEST_F(StabilizationToolTest, FigureModeQueriesPerModeAndSymmetry) {
    struct Case {
        int32_t mode;
        int32_t symmetry;
        bool figure;
        bool singleStroke;
        bool straight;
        bool curved;
        bool closedPath;
        bool dragged;
        bool open;
    };
    const Case cases[] = {
        {kDrawingModeOff, 0, false, true, false, false, false, false, false},
        {kDrawingModeLine, 0, true, true, true, false, false, true, true},
        {kDrawingModeRectangle, 0, true, false, true, false, true, true, false},
        {kDrawingModeRectangle, 4, false, false, true, false, true, true, false},
        {kDrawingModeRectangle, 3, true, false, true, false, true, true, false},
        {kDrawingModeCircle, 5, false, true, false, true, true, true, false},
        {kDrawingModeEllipse, 0, true, true, false, true, true, true, false},
        {kDrawingModeRegularPolygon, 0, true, false, true, false, true, true, false},
        {kDrawingModeCurve, 0, false, true, false, true, false, false, true},
        {kDrawingModePolyline, 0, false, false, true, false, true, false, false},
        {kDrawingModeFreehand, 0, false, true, false, false, false, false, false},
        {kDrawingModeRoundedRectangle, 0, true, true, false, true, true, true, false},
        {kDrawingModeSpeechBubble, 4, true, true, false, true, true, true, false},
        {kDrawingModeThinArrow, 5, true, false, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " symmetry " << c.symmetry);
        setBrushMode(c.mode);
        host.symmetryType = c.symmetry;
        EXPECT_EQ(tool.isFigureDrawingMode(), c.figure);
        EXPECT_EQ(tool.isSingleStrokeFigureMode(), c.singleStroke);
        EXPECT_EQ(tool.isStraightFigureMode(), c.straight);
        EXPECT_EQ(tool.isCurvedFigureMode(), c.curved);
        EXPECT_EQ(tool.isClosedFigurePath(), c.closedPath);
        EXPECT_EQ(tool.isDraggedFigureMode(), c.dragged);
        EXPECT_EQ(tool.isFigureOpen(), c.open);
    }
    host.tool = nullptr;
    EXPECT_FALSE(tool.isFigureDrawingMode());
    EXPECT_FALSE(tool.isSingleStrokeFigureMode());
    EXPECT_FALSE(tool.isStraightFigureMode());
    EXPECT_FALSE(tool.isDraggedFigureMode());
}

TEST(StabilizationToolStaticTest, ModeRulesWithoutATool) {
    EXPECT_TRUE(StabilizationTool::isSymmetryAppliedToFigureMode(1, kDrawingModeSpeechBubble));
    EXPECT_FALSE(StabilizationTool::isSymmetryAppliedToFigureMode(4, kDrawingModeSpeechBubble));
    EXPECT_TRUE(StabilizationTool::isSymmetryAppliedToFigureMode(5, kDrawingModeRectangle));
    EXPECT_FALSE(StabilizationTool::isSymmetryAppliedToFigureMode(0, kDrawingModeRectangle));
    EXPECT_TRUE(StabilizationTool::isClosedFigureMode(kDrawingModePolyline, true));
    EXPECT_FALSE(StabilizationTool::isClosedFigureMode(kDrawingModeCurve, false));
    EXPECT_FALSE(StabilizationTool::isClosedFigureMode(kDrawingModeThinArrow, true));
    EXPECT_TRUE(StabilizationTool::isVertexEditableMode(kDrawingModeFreehand));
    EXPECT_FALSE(StabilizationTool::isStraightMode(12));
    EXPECT_FALSE(StabilizationTool::isCurvedMode(kDrawingModeFreehand));
    EXPECT_TRUE(StabilizationTool::isCurvedMode(kDrawingModeThinArrow));
    EXPECT_TRUE(StabilizationTool::wantsHandleThumbFor(0, kDrawingModeCurve));
    EXPECT_FALSE(StabilizationTool::wantsHandleThumbFor(4, kDrawingModeCurve));
    EXPECT_TRUE(StabilizationTool::isFigureFillApplicable(true, 1, kDrawingModeRectangle));
    EXPECT_FALSE(StabilizationTool::isFigureFillApplicable(true, 2, kDrawingModeRectangle));
    EXPECT_FALSE(StabilizationTool::isFigureFillApplicable(true, 0, kDrawingModeLine));
    EXPECT_TRUE(StabilizationTool::isBrushFigureFill(0, kDrawingModeCircle, false));
    EXPECT_FALSE(StabilizationTool::isBrushFigureFill(1, kDrawingModeCircle, false));
    EXPECT_FALSE(StabilizationTool::isFillableFigure(0, kDrawingModeFreehand));
    EXPECT_EQ(StabilizationTool::getMinimumPointCountForMode(kDrawingModePolyline), 3);
    EXPECT_EQ(StabilizationTool::getMinimumPointCountForMode(kDrawingModeCurve), 2);
}

TEST(StabilizationToolStaticTest, AnglesSnapToRightAngles) {
    struct Case {
        float in;
        float snapped;
        float normalized;
    };
    const Case cases[] = {
        {89.5f, 90.0f, 90.0f},   {88.0f, 88.0f, 88.0f},       {-0.5f, 0.0f, 0.0f},    {90.6f, 90.0f, 90.0f},
        {370.0f, 370.0f, 10.0f}, {45.0f, 45.0f, 45.0f},       {-179.5f, -180.0f, -180.0f},
        {540.5f, 540.0f, -180.0f}, {-200.0f, -200.0f, 160.0f}, {179.2f, 180.0f, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_FLOAT_EQ(StabilizationTool::snapAngleToRightAngle(c.in), c.snapped);
        EXPECT_FLOAT_EQ(StabilizationTool::normalizeAngle(c.in), c.normalized);
    }
    const Vector turned = StabilizationTool::rotateVector({1, 0}, 90.0f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.y, 1.0f, 1e-6f);
    const auto triple = StabilizationTool::rotateVectorTriple({Vector(1, 0), Vector(0, 1), Vector(2, 2)}, 180.0f);
    EXPECT_NEAR(triple[2].x, -2.0f, 1e-5f);
    EXPECT_NEAR(triple[1].y, -1.0f, 1e-5f);
}

TEST(StabilizationToolStaticTest, InterpolationRecordsPerMode) {
    struct Case {
        int32_t mode;
        bool curveMethod;
        int32_t kind;
    };
    const Case cases[] = {
        {kDrawingModeOff, true, 0},       {kDrawingModeNone, true, 0},     {kDrawingModeFreehand, true, 2},
        {kDrawingModeFreehand, false, 1}, {kDrawingModeEllipse, true, 0},  {kDrawingModeCircle, false, 0},
        {kDrawingModeCurve, true, 2},     {kDrawingModeCurve, false, 1},   {kDrawingModeRectangle, true, 0},
        {kDrawingModeSpeechBubble, true, 2}, {kDrawingModeThinArrow, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        const CurveInterpolationParameters p = StabilizationTool::getCurveInterpolationParametersForMode(c.mode,
                                                                                                         c.curveMethod);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.first, 0);
        EXPECT_EQ(p.scale, 1.0f);
        EXPECT_EQ(p.second, 1);
        EXPECT_EQ(StabilizationTool::isCurvedInterpolation(p), c.kind != 0);
    }
}

TEST_F(StabilizationToolTest, InterpolationFollowsTheFigureCurveMode) {
    setBrushMode(kDrawingModeCurve);
    EXPECT_EQ(tool.getCurveInterpolationParameters().kind, 2);
    tool.setFigureCurveMode(0);
    EXPECT_EQ(tool.getCurveInterpolationParameters().kind, 1);
    tool.setSegmentCountOverride(4);
    EXPECT_EQ(tool.getCurveInterpolationParameters().kind, 0);
}

TEST(StabilizationToolStaticTest, SegmentCountsPerIndexAndMode) {
    struct Case {
        int16_t index;
        int32_t mode;
        bool dense;
        Vector end;
        int32_t count;
    };
    const Case cases[] = {
        {2, kDrawingModeCircle, false, {10, 0}, 9},
        {2, kDrawingModeCircle, false, {300, 0}, 64},
        {2, kDrawingModeEllipse, false, {300, 0}, 28},
        {2, kDrawingModeEllipse, false, {5, 0}, 8},
        {0, kDrawingModeEllipse, false, {1, 0}, 64},
        {0, kDrawingModeRectangle, false, {1, 0}, 1},
        {0, kDrawingModeRectangle, true, {1, 0}, 32},
        {2, kDrawingModeRectangle, true, {1, 0}, 8},
        {3, kDrawingModeRectangle, true, {1, 0}, 32},
        {3, kDrawingModeLine, false, {1, 0}, 1},
        {2, kDrawingModeCurve, false, {1, 0}, 8},
        {3, kDrawingModeCurve, false, {1, 0}, 32},
        {0, kDrawingModeCurve, false, {1, 0}, 1},
        {0, kDrawingModeCurve, true, {1, 0}, 32},
        {3, kDrawingModeThinArrow, false, {1, 0}, 32},
        {0, kDrawingModeFreehand, true, {1, 0}, 1},
        {2, kDrawingModeOff, true, {1, 0}, 1},
        {0, kDrawingModeNone, true, {1, 0}, 1},
        {2, kDrawingModeRoundedRectangle, false, {800, 0}, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.index << " mode " << c.mode);
        EXPECT_EQ(StabilizationTool::calculateSegmentCount(c.index, c.mode, c.dense, {Vector(0, 0), c.end}), c.count);
    }
    EXPECT_EQ(StabilizationTool::getPreviewSegmentCountForMode(kDrawingModeFreehand), 10);
    EXPECT_EQ(StabilizationTool::getPreviewSegmentCountForMode(kDrawingModeCircle), 64);
    EXPECT_EQ(StabilizationTool::getPreviewSegmentCountForMode(kDrawingModeLine), 32);
}

TEST_F(StabilizationToolTest, SegmentOverrideWinsOverEveryRule) {
    setBrushMode(kDrawingModeEllipse);
    EXPECT_EQ(tool.getFigureSegmentCount(), 64);
    tool.setSegmentCountOverride(5);
    EXPECT_EQ(tool.getFigureSegmentCount(), 5);
    EXPECT_EQ(tool.getPreviewSegmentCount(), 5);
    tool.setSegmentCountOverride(0);
    host.tool = nullptr;
    EXPECT_EQ(tool.getPreviewSegmentCount(), 0);
}

TEST_F(StabilizationToolTest, MinimumPointCounts) {
    EXPECT_EQ(tool.getMinimumFigurePointCount(kDrawingModePolyline), 3);
    EXPECT_EQ(tool.getMinimumFigurePointCount(kDrawingModeCurve), 3);
    EXPECT_EQ(tool.getMinimumFigurePointCount(kDrawingModeRectangle), 2);
    tool.setMinimumVertexCounts(4, 6);
    setBrushMode(kDrawingModeCurve);
    EXPECT_EQ(tool.getMinimumVertexCount(), 4);
    setBrushMode(kDrawingModePolyline);
    EXPECT_EQ(tool.getMinimumVertexCount(), 6);
    setBrushMode(kDrawingModeRectangle);
    EXPECT_EQ(tool.getMinimumVertexCount(), 0);
}

TEST_F(StabilizationToolTest, FigureAnglesWithAndWithoutARecord) {
    tool.setFigureAngleValue(12.0f);
    EXPECT_FLOAT_EQ(tool.getDrawChunkFigureAngle(), 12.0f);
    EXPECT_FLOAT_EQ(tool.getFigurePathAngle(), -12.0f);
    setBrushMode(kDrawingModeEllipse);
    host.canvasRotation = 25.0f;
    EXPECT_FLOAT_EQ(tool.getFigureAngle(), -25.0f);
    tool.setDrawingNewFigure(true);
    EXPECT_FLOAT_EQ(tool.getFigurePathAngle(), 13.0f);
    tool.setDrawingNewFigure(false);
    tool.setFigure(std::make_unique<FigureFrame>(kDrawingModeEllipse, Vector(0, 0), Vector(10, 10), 30.0f, 3, 0.15f));
    EXPECT_FLOAT_EQ(tool.getFigureAngle(), 30.0f);
    EXPECT_FLOAT_EQ(tool.getDrawChunkFigureAngle(), -30.0f);
    EXPECT_FLOAT_EQ(tool.getFigurePathAngle(), 30.0f);
    host.readjusting = true;
    EXPECT_FALSE(tool.canEditFigure());
    EXPECT_FLOAT_EQ(tool.getDrawChunkFigureAngle(), 12.0f);
}

TEST_F(StabilizationToolTest, StrokeEndsOfTheFigures) {
    struct Case {
        int32_t mode;
        Vector start;
        Vector end;
        Vector first;
        Vector second;
    };
    tool.getStabilizationSubChunk(0)->setRadiusRatio(kDrawingModeRoundedRectangle, 0.2f);
    const Case cases[] = {
        {kDrawingModeLine, {1, 2}, {30, 40}, {1, 2}, {30, 40}},
        {kDrawingModeRectangle, {10, 10}, {50, 30}, {10, 10}, {10, 10}},
        {kDrawingModeCircle, {0, 0}, {30, 40}, {30, 40}, {30, 40}},
        {kDrawingModeRegularPolygon, {0, 0}, {0, -10}, {0, -10}, {0, -10}},
        {kDrawingModeEllipse, {0, 0}, {100, 50}, {50, 0}, {50, 0}},
        // Up and to the left: one radius (0.2 x 50) left of the first corner.
        {kDrawingModeRoundedRectangle, {100, 100}, {0, 50}, {90, 100}, {90, 100}},
        {kDrawingModeRoundedRectangle, {0, 0}, {100, 50}, {10, 0}, {10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        setBrushMode(c.mode);
        tool.setFigureAnchors(c.start, c.end);
        Vector first;
        Vector second;
        ASSERT_TRUE(tool.getFigureStrokeEnds(&first, &second));
        EXPECT_NEAR(first.x, c.first.x, 1e-3f);
        EXPECT_NEAR(first.y, c.first.y, 1e-3f);
        EXPECT_NEAR(second.x, c.second.x, 1e-3f);
        EXPECT_NEAR(second.y, c.second.y, 1e-3f);
    }
    setBrushMode(kDrawingModeFreehand);
    Vector first;
    Vector second;
    EXPECT_FALSE(tool.getFigureStrokeEnds(&first, &second));
}

TEST_F(StabilizationToolTest, ForcedStrokeCommitRules) {
    EXPECT_FALSE(tool.isCommittingForcedStroke());
    tool.setCommittingStroke(true);
    setBrushMode(kDrawingModeRectangle);
    EXPECT_TRUE(tool.isCommittingForcedStroke());
    setBrushMode(kDrawingModeOff);
    EXPECT_FALSE(tool.isCommittingForcedStroke());
    tool.getStabilizationSubChunk(0)->Flag |= StabilizationSubChunk::kFlagForced;
    EXPECT_TRUE(tool.isCommittingForcedStroke());
    TestPaintTool eraser(StabilizationPaintTool::kEraser);
    eraser.tool = &tool;
    host.tool = &eraser;
    EXPECT_FALSE(tool.isCommittingForcedStroke());
}

TEST_F(StabilizationToolTest, DensePathUnderSymmetry) {
    setBrushMode(kDrawingModeRectangle);
    EXPECT_FALSE(tool.needsDensePath());
    host.symmetryType = 4;
    EXPECT_TRUE(tool.needsDensePath());
    host.symmetryType = 1;
    EXPECT_FALSE(tool.needsDensePath());
    brush.varyingLook = true;
    EXPECT_TRUE(tool.needsDensePath());
    host.symmetryType = 0;
    EXPECT_FALSE(tool.needsDensePath());
    setBrushMode(kDrawingModeSpeechBubble);
    host.symmetryType = 5;
    EXPECT_FALSE(tool.needsDensePath());
}

TEST_F(StabilizationToolTest, ResetLengthsClearsModeBitsOnly) {
    StabilizationSubChunk* record = tool.getStabilizationSubChunk(3);
    record->Flag = 0xff;
    record->StartLength = 2.0f;
    tool.resetStabilizationLengths(false);
    EXPECT_EQ(record->Flag, 0xff);
    tool.resetStabilizationLengths(true);
    EXPECT_EQ(record->Flag, 0xc0);
    EXPECT_FLOAT_EQ(record->StartLength, 0.4f);
    EXPECT_FLOAT_EQ(record->EndLength, 0.4f);
}

TEST(StabilizationToolStaticTest, RoundedRectangleRatioOfARecord) {
    DrawChunk chunk;
    const auto addPoint = [&](float x, float y) {
        auto point = std::make_unique<PointSubChunk>();
        point->X = x;
        point->Y = y;
        chunk.Points.push_back(std::move(point));
    };
    addPoint(0, 0);
    addPoint(100, 50);
    chunk.setDrawingMode(kDrawingModeRectangle);
    EXPECT_FLOAT_EQ(StabilizationTool::getRoundedRectangleRatio(&chunk), 0.0f);
    chunk.setDrawingMode(kDrawingModeRoundedRectangle);
    EXPECT_FLOAT_EQ(StabilizationTool::getRoundedRectangleRatio(&chunk), 0.5f);
    addPoint(10, 0);
    EXPECT_FLOAT_EQ(StabilizationTool::getRoundedRectangleRatio(&chunk), 0.2f);
    chunk.Points[1]->Y = 0.0f;
    EXPECT_FLOAT_EQ(StabilizationTool::getRoundedRectangleRatio(&chunk), 0.5f);
}

}  // namespace
}  // namespace veskpaint
