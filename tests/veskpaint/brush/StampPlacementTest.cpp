#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "BrushToolTestSupport.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using test::Sample;
using T = TouchType;

TEST(StampPlacementTest, LegacySpacing) {
    struct Case {
        const char* name;
        int32_t version;
        uint32_t flags;
        float spacing;
        float size;
        float expected;
    };
    const Case cases[] = {
        {"ratio of the size", 10, 0, 0.1f, 20.0f, 2.0f},
        {"thin brush", 10, Sub::kThinSpacing, 0.1f, 2.0f, 0.3f},
        {"large brush", 10, 0, 0.1f, 200.0f, 20.0f},
        {"floor below 25", 10, 0, 0.01f, 20.0f, 0.25f},
        {"floor between 25 and 100", 10, 0, 0.001f, 50.0f, 0.5f},
        {"floor above 100", 10, 0, 0.001f, 150.0f, 1.0f},
        {"upper limit caps the size", 10, Sub::kSpacingUpperLimit, 0.1f, 90.0f, 3.0f},
        {"thin spacing not at version 8", 8, Sub::kThinSpacing, 0.1f, 2.0f, 0.25f},
        {"multisampled minimum", 10, Sub::kAntialis | Sub::kMultiSamplingAntialias, 0.01f, 20.0f, 0.45f},
        {"no multisampled minimum at version 8", 8, Sub::kAntialis | Sub::kMultiSamplingAntialias, 0.01f, 20.0f,
         0.25f},
    };
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        tool.setDrawingVersion(c.version);
        Sub& p = tool.getDrawingBrushParameter();
        p.Flag = c.flags;
        p.Spacing = c.spacing;
        p.Thickness = c.size;
        EXPECT_NEAR(tool.calculateSpacing(c.size), c.expected, 1e-6f) << c.name;
    }
}

TEST(StampPlacementTest, EndTaperDuration) {
    struct Case {
        double sinceStart;
        double sinceReference;
        double base;
        double expected;
    };
    const Case cases[] = {
        {0.15, 0.15, 0.1, 0.075}, {0.5, 0.5, 0.1, 0.1}, {0.18, 0.18, 0.05, 0.05},
        {0.16, 0.16, 0.1, 0.08}, {0.25, 0.25, 0.2, 0.125},  {0.5, 0.03, 0.1, 0.03}, {0.5, 0.4, 0.05, 0.05},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(BrushTool::calculateEndTaperDurationFor(c.sinceStart, c.sinceReference, c.base), c.expected, 1e-12)
            << c.sinceStart << " " << c.sinceReference;
    }
    // The reference is the mean time of the two points before the last.
    BrushTool tool(BrushTool::kKindBrush);
    test::drive(tool, {{T::Began, 0.0f, 0.0f, 1.0}, {T::Moved, 5.0f, 0.0f, 1.2}, {T::Moved, 9.0f, 0.0f, 1.4},
                       {T::Moved, 12.0f, 0.0f, 1.6}});
    EXPECT_NEAR(tool.calculateEndTaperDuration(1.8), 0.1, 1e-12);
    EXPECT_NEAR(tool.getBrushPoints().delayReferenceTime, 1.3, 1e-12);
    EXPECT_NEAR(tool.calculateEndTaperDuration(1.35), 0.05, 1e-12);
}

TEST(StampPlacementTest, CarriedLengthIsKeptFinite) {
    EXPECT_EQ(BrushTool::clampCarriedLength(20000000.0f), 10000000.0f);
    EXPECT_EQ(BrushTool::clampCarriedLength(std::numeric_limits<float>::quiet_NaN()), 10000000.0f);
    EXPECT_EQ(BrushTool::clampCarriedLength(std::numeric_limits<float>::infinity()), 10000000.0f);
    EXPECT_EQ(BrushTool::clampCarriedLength(-5.0f), 0.0f);
    EXPECT_EQ(BrushTool::clampCarriedLength(12.5f), 12.5f);
}

std::vector<float> stampXs(const BrushTool& tool) {
    std::vector<float> xs;
    for (const BrushPoint& p : tool.getBrushPoints().centerPoints.current()) {
        xs.push_back(p.x);
    }
    return xs;
}

TEST(StampPlacementTest, StraightSteppingOfTheOldestVersionsCarriesTheSpacing) {
    BrushTool tool(BrushTool::kKindBrush);
    tool.setDrawingVersion(3);
    tool.getDrawingBrushParameter().Spacing = 1.0f;
    tool.getDrawingBrushParameter().Thickness = 5.0f;
    test::drive(tool, {{T::Began, 0.0f, 0.0f, 0.0}, {T::Moved, 20.0f, 0.0f, 0.1}});
    EXPECT_EQ(stampXs(tool), (std::vector<float>{0.0f, 5.0f}));
    test::drive(tool, {{T::Ended, 40.0f, 0.0f, 0.2}});
    const std::vector<float> xs = stampXs(tool);
    const std::vector<float> expected = {0.0f, 5.0f, 10.0f, 15.0f, 20.0f, 25.0f, 30.0f, 35.0f};
    ASSERT_EQ(xs.size(), expected.size());
    for (size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], expected[i], 1e-4f) << i;
    }
    const BrushPoint& last = tool.getBrushPoints().centerPoints.back();
    EXPECT_NEAR(last.time, 0.175, 1e-6);
    EXPECT_FLOAT_EQ(last.thickness, 0.0f);

    // A single tap becomes one stamp at time 0.
    BrushTool tap(BrushTool::kKindBrush);
    tap.setDrawingVersion(1);
    test::drive(tap, {{T::Ended, 7.0f, 8.0f, 3.0}});
    ASSERT_EQ(tap.getBrushPoints().centerPoints.size(), 1u);
    EXPECT_DOUBLE_EQ(tap.getBrushPoints().centerPoints.at(0).time, 0.0);
}

TEST(StampPlacementTest, StraightPieceResultsByVersion) {
    struct Case {
        int32_t version;
        uint32_t flags;
        float carried;
        float expected;
        size_t stamps;
    };
    // A piece of length 1 with spacing 5: no room for a stamp after a carried 3.
    const Case cases[] = {
        {3, Sub::kAntialis, 3.0f, 4.0f, 0}, {2, Sub::kAntialis, 3.0f, 4.0f, 0}, {1, Sub::kAntialis, 3.0f, 1.0f, 0},
        {0, Sub::kAntialis, 0.0f, 1.0f, 1},
        {3, 0, 0.0f, std::sqrt(2.5f), 1},  // the stamp floored to (0, 0)
    };
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        tool.setDrawingVersion(c.version);
        Sub& p = tool.getDrawingBrushParameter();
        p.Flag = c.flags;
        p.Spacing = 1.0f;
        p.Thickness = 5.0f;
        CenterPointsInfo holder;
        const float result =
            tool.addLinearSegmentPoints(TouchPoint{0.5f, 0.5f, 0.0}, TouchPoint{1.5f, 0.5f, 1.0}, c.carried, holder);
        EXPECT_FLOAT_EQ(result, c.expected) << c.version;
        EXPECT_EQ(holder.centerPoints.size(), c.stamps);
    }
    // Without anti-aliasing stamp positions are whole pixels.
    BrushTool floored(BrushTool::kKindBrush);
    floored.getDrawingBrushParameter().Flag = 0;
    floored.getDrawingBrushParameter().Spacing = 1.0f;
    floored.getDrawingBrushParameter().Thickness = 2.0f;
    CenterPointsInfo holder;
    floored.addLinearSegmentPoints(TouchPoint{0.5f, 0.7f, 0.0}, TouchPoint{10.5f, 0.7f, 1.0}, 0.0f, holder);
    for (const BrushPoint& p : holder.centerPoints.current()) {
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, 0.0f);
    }
    EXPECT_EQ(holder.centerPoints.size(), 5u);
    // Thin brushes step at 3 x Spacing / (1 - (3 - Thickness) / 3), at least a pixel.
    BrushTool thin(BrushTool::kKindBrush);
    thin.getDrawingBrushParameter().Flag = Sub::kThinSpacing | Sub::kAntialis;
    thin.getDrawingBrushParameter().Spacing = 0.5f;
    thin.getDrawingBrushParameter().Thickness = 1.5f;
    CenterPointsInfo thinHolder;
    thin.addLinearSegmentPoints(TouchPoint{0.0f, 0.0f, 0.0}, TouchPoint{10.0f, 0.0f, 1.0}, 0.0f, thinHolder);
    ASSERT_EQ(thinHolder.centerPoints.size(), 4u);
    EXPECT_FLOAT_EQ(thinHolder.centerPoints.at(1).x, 3.0f);
}

TEST(StampPlacementTest, ThicknessAlongTheStroke) {
    struct Case {
        const char* name;
        int32_t version;
        float ofStart;
        float ofEnd;
        float toPressure;
        double time;
        bool ending;
        float p0;
        float p1;
        float expected;
    };
    // Stroke starts at 0, ends at 1.0 with a fade of 0.1 s; Thickness 10.
    const Case cases[] = {
        {"start of the fade", 34, 0.5f, 1.0f, 0.0f, 0.0, false, 1.0f, 1.0f, 5.0f},
        {"middle of the fade, quadratic", 34, 0.5f, 1.0f, 0.0f, 0.05, false, 1.0f, 1.0f, 8.75f},
        {"after the fade", 34, 0.5f, 1.0f, 0.0f, 0.5, false, 1.0f, 1.0f, 10.0f},
        {"end taper", 34, 1.0f, 0.5f, 0.0f, 0.95, true, 1.0f, 1.0f, 8.75f},
        {"end taper only while ending", 34, 1.0f, 0.5f, 0.0f, 0.95, false, 1.0f, 1.0f, 10.0f},
        {"past the end drops the stamp", 34, 1.0f, 0.5f, 0.0f, 1.05, true, 1.0f, 1.0f, -1.0f},
        {"version 18 outside the window", 18, 1.0f, 0.5f, 0.0f, 0.85, true, 1.0f, 1.0f, 10.0f},
        {"version 19 past the end", 19, 1.0f, 0.5f, 0.0f, 1.05, true, 1.0f, 1.0f, -1.0f},
        {"pressure", 34, 1.0f, 1.0f, 1.0f, 0.5, false, 0.2f, 0.2f, 2.0f},
        {"pressure at the minimum", 34, 1.0f, 1.0f, 1.0f, 0.5, false, 0.0f, 0.0f, 0.3f},
        {"version 7 linear start fade", 7, 0.5f, 1.0f, 0.0f, 0.05, false, 1.0f, 1.0f, 7.5f},
        {"version 4 ignores pressure", 4, 1.0f, 1.0f, 1.0f, 0.5, false, 0.2f, 0.2f, 10.0f},
        {"version 6 pressure", 6, 1.0f, 1.0f, 1.0f, 0.5, false, 0.2f, 0.2f, 2.0f},
    };
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        tool.setDrawingVersion(c.version);
        Sub& p = tool.getDrawingBrushParameter();
        p.Thickness = 10.0f;
        p.ThicknessOfStart = c.ofStart;
        p.ThicknessOfEnd = c.ofEnd;
        p.ThicknessToPressure = c.toPressure;
        float pressure = 1.0f;
        EXPECT_NEAR(tool.calculateThicknessAlongStroke(0.5, c.time, 1.0, 0.1, c.ending, c.p0, c.p1, &pressure),
                    c.expected, 1e-4f)
            << c.name;
        EXPECT_FLOAT_EQ(pressure, (c.p0 + c.p1) * 0.5f) << c.name;
    }
    // The oldest versions keep stamps at 0.7 pixels at least.
    BrushTool old(BrushTool::kKindBrush);
    old.setDrawingVersion(6);
    old.getDrawingBrushParameter().Thickness = 0.4f;
    EXPECT_FLOAT_EQ(old.calculateThicknessAlongStroke(0.5, 0.5, 1.0, 0.1, false, 1.0f, 1.0f, nullptr), 0.7f);
}

TEST(StampPlacementTest, SpeedResponse) {
    struct Case {
        float gain;
        float speed;
        float expected;
    };
    const Case cases[] = {{1.0f, 2500.0f, 15.0f}, {-1.0f, 500.0f, 10.0f}, {2.0f, 500.0f, 10.0f - 20.0f / 3.0f},
                          {-0.5f, 4500.0f, 5.0f}, {1.0f, 100.0f, 5.0f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(BrushTool::calculateSpeedFactor(c.gain, c.speed, 10.0f), c.expected, 1e-4f)
            << c.gain << " " << c.speed;
    }
}

TEST(StampPlacementTest, StampAlpha) {
    struct Case {
        const char* name;
        int16_t kind;
        int32_t version;
        int16_t chunkVersion;
        uint32_t flags;
        int32_t toolAlpha;
        float size;
        float opacity;
        int32_t expected;
    };
    const uint32_t plain = Sub::kAntialis | Sub::kConstantOpacity;
    const Case cases[] = {
        {"brush keeps its alpha with saturation", 0, 34, 2, plain | Sub::kUseSaturation, 128, 20.0f, 0.5f, 127},
        {"tool alpha without saturation", 0, 34, 2, plain, 51, 20.0f, 1.0f, 51},
        {"eraser of chunk version 0 twice", 1, 34, 0, plain, 51, 20.0f, 1.0f, 10},
        {"overlap correction", 0, 34, 2, Sub::kAntialis | Sub::kUseSaturation, 255, 20.0f, 0.5f, 17},
        {"correction floor", 0, 34, 2, Sub::kAntialis | Sub::kUseSaturation, 255, 20.0f, 0.0f, 1},
        {"old brush ignores the kind alpha", 0, 21, 2, plain | Sub::kUseSaturation, 51, 20.0f, 1.0f, 255},
        {"old smudge takes the tool alpha", 2, 21, 2, plain | Sub::kUseSaturation, 51, 20.0f, 1.0f, 51},
        {"old version 2 skips the second factor", 2, 2, 2, plain, 51, 20.0f, 1.0f, 51},
    };
    for (const Case& c : cases) {
        BrushTool tool(c.kind);
        tool.setDrawingVersion(c.version);
        tool.setToolAlpha(c.toolAlpha);
        Sub& p = tool.getDrawingBrushParameter();
        p.ChunkVersion = c.chunkVersion;
        p.Flag = c.flags;
        p.Spacing = 0.1f;
        p.Aspect = 0.0f;
        p.AveragePatternAlpha = 0.6361725f;
        EXPECT_NEAR(tool.calculateStampAlpha(c.size, c.opacity), c.expected, 1) << c.name;
    }
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

void setUpCurveBrush(BrushTool& tool, int32_t version, float ofStart, float ofEnd) {
    tool.setDrawingVersion(version);
    Sub& p = tool.getDrawingBrushParameter();
    p.Flag = Sub::kAntialis;
    p.Thickness = 10.0f;
    p.Spacing = 0.5f;
    p.ThicknessOfStart = ofStart;
    p.ThicknessOfEnd = ofEnd;
    p.ThicknessToPressure = 0.0f;
    p.OpacityToPressure = 0.0f;
}

TEST(CurveStampTest, EvenStampsAlongAStraightStrokeAtCurrentVersions) {
    for (int32_t version : {34, 22}) {
        BrushTool tool(BrushTool::kKindBrush);
        setUpCurveBrush(tool, version, 1.0f, 1.0f);
        test::drive(tool, {{T::Began, 0.0f, 0.0f, 0.0}, {T::Moved, 100.0f, 0.0f, 0.5}});
        // Live, the newest point waits for the next one: no piece is ready yet.
        EXPECT_EQ(tool.getBrushPoints().centerPoints.size(), 0u) << version;
        test::drive(tool, {{T::Ended, 100.0f, 0.0f, 0.6}});
        const auto& stamps = tool.getBrushPoints().centerPoints.current();
        ASSERT_EQ(stamps.size(), 21u) << version;
        for (size_t i = 0; i < stamps.size(); ++i) {
            EXPECT_NEAR(stamps[i].x, 5.0f * static_cast<float>(i), 2e-3f) << version << " " << i;
            EXPECT_FLOAT_EQ(stamps[i].y, 0.0f);
            EXPECT_FLOAT_EQ(stamps[i].thickness, 10.0f);
            EXPECT_NEAR(stamps[i].length, 5.0f * static_cast<float>(i), 2e-3f);
        }
        // Times follow the arc-length fraction of each piece.
        EXPECT_NEAR(stamps[5].time, 0.125, 1e-4);
        EXPECT_NEAR(stamps[10].time, 0.25, 1e-4);
        EXPECT_NEAR(stamps[20].time, 0.5, 1e-4);  // the last piece runs from 0.25 s to the end point at 0.5 s
        EXPECT_NEAR(tool.getBrushPoints().strokeLength, 100.0f, 1e-3f);
    }
}

TEST(CurveStampTest, StartTaperGrowsFromTheTipAndSpacingFollowsTheSize) {
    BrushTool tool(BrushTool::kKindBrush);
    setUpCurveBrush(tool, 34, 0.2f, 1.0f);
    test::drive(tool, {{T::Began, 0.0f, 0.0f, 0.0}, {T::Moved, 50.0f, 0.0f, 0.1}, {T::Moved, 100.0f, 0.0f, 0.2},
                       {T::Ended, 150.0f, 0.0f, 0.3}});
    const auto& stamps = tool.getBrushPoints().centerPoints.current();
    ASSERT_GT(stamps.size(), 5u);
    EXPECT_FLOAT_EQ(stamps[0].thickness, 2.0f);  // the start tip
    for (size_t i = 1; i < stamps.size(); ++i) {
        EXPECT_GE(stamps[i].thickness, stamps[i - 1].thickness - 1e-4f) << i;
        // Each step is half the mean of the two sizes.
        const float step = stamps[i].x - stamps[i - 1].x;
        EXPECT_NEAR(step, (stamps[i].thickness + stamps[i - 1].thickness) * 0.25f, 0.02f) << i;
        if (stamps[i].time >= 0.1) {
            EXPECT_FLOAT_EQ(stamps[i].thickness, 10.0f) << i;
        }
    }
    EXPECT_FLOAT_EQ(stamps.back().thickness, 10.0f);
    EXPECT_NEAR(stamps.back().x, 150.0f, 5.0f);
}

TEST(CurveStampTest, EndTaperShrinksTowardsTheLastPoint) {
    BrushTool tool(BrushTool::kKindBrush);
    setUpCurveBrush(tool, 34, 1.0f, 0.2f);
    test::drive(tool, {{T::Began, 0.0f, 0.0f, 0.0}, {T::Moved, 100.0f, 0.0f, 0.5}, {T::Moved, 200.0f, 0.0f, 1.0},
                       {T::Ended, 300.0f, 0.0f, 1.5}});
    const auto& stamps = tool.getBrushPoints().centerPoints.current();
    ASSERT_GT(stamps.size(), 10u);
    // The end zone spans the taper duration before the end (0.1 s here): 20 pixels at 200 px/s.
    for (const BrushPoint& s : stamps) {
        if (s.x < 270.0f) {
            EXPECT_FLOAT_EQ(s.thickness, 10.0f) << s.x;
        }
    }
    EXPECT_LT(stamps.back().thickness, 5.0f);
    EXPECT_GE(stamps.back().thickness, 2.0f);
    for (size_t i = 1; i < stamps.size(); ++i) {
        EXPECT_LE(stamps[i].thickness, stamps[i - 1].thickness + 1e-4f);
    }
}

TEST(CurveStampTest, CarriedLengthCrossesPiecesAndShortPiecesCarryOn) {
    BrushTool tool(BrushTool::kKindBrush);
    setUpCurveBrush(tool, 34, 1.0f, 1.0f);
    tool.getDrawingBrushParameter().Spacing = 3.0f;  // 30 pixels between stamps
    test::drive(tool, {{T::Began, 0.0f, 0.0f, 0.0},
                       {T::Moved, 10.0f, 0.0f, 0.1},
                       {T::Moved, 20.0f, 0.0f, 0.2},
                       {T::Moved, 30.0f, 0.0f, 0.3},
                       {T::Moved, 40.0f, 0.0f, 0.4},
                       {T::Ended, 70.0f, 0.0f, 0.5}});
    const auto& stamps = tool.getBrushPoints().centerPoints.current();
    ASSERT_EQ(stamps.size(), 3u);
    EXPECT_NEAR(stamps[1].x, 30.0f, 1e-3f);
    EXPECT_NEAR(stamps[2].x, 60.0f, 1e-3f);
    EXPECT_NEAR(tool.getBrushPoints().carriedLength, 10.0f, 1e-3f);
}

TEST(CurveStampTest, CurvedStrokeStampsLieOnTheMidpointCurve) {
    BrushTool tool(BrushTool::kKindBrush);
    setUpCurveBrush(tool, 34, 1.0f, 1.0f);
    tool.getDrawingBrushParameter().Spacing = 0.2f;
    test::drive(tool, {{T::Began, 0.0f, 0.0f, 0.0}, {T::Moved, 100.0f, 0.0f, 0.1}, {T::Ended, 100.0f, 100.0f, 0.2}});
    const auto& stamps = tool.getBrushPoints().centerPoints.current();
    ASSERT_GT(stamps.size(), 50u);
    for (size_t i = 1; i < stamps.size(); ++i) {
        const float chord = std::hypot(stamps[i].x - stamps[i - 1].x, stamps[i].y - stamps[i - 1].y);
        EXPECT_NEAR(chord, 2.0f, 2e-3f) << i;
        // The corner is rounded: no stamp comes near (100, 0).
        EXPECT_GT(std::hypot(stamps[i].x - 100.0f, stamps[i].y), 10.0f) << i;
    }
    EXPECT_NEAR(stamps.back().x, 100.0f, 1e-3f);
    EXPECT_NEAR(stamps.back().y, 100.0f, 2.0f);
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

void setUpLegacyBrush(BrushTool& tool, int32_t version, float ofStart, float ofEnd, uint32_t flags) {
    tool.setDrawingVersion(version);
    Sub& p = tool.getDrawingBrushParameter();
    p.Flag = flags;
    p.Thickness = 10.0f;
    p.Spacing = 0.2f;
    p.ThicknessOfStart = ofStart;
    p.ThicknessOfEnd = ofEnd;
    p.ThicknessToPressure = 0.0f;
    p.OpacityToPressure = 0.0f;
}

const std::vector<Sample> kLegacyLine = {
    {T::Began, 0.0f, 0.0f, 0.0}, {T::Moved, 50.0f, 0.0f, 0.25}, {T::Moved, 100.0f, 0.0f, 0.5},
    {T::Ended, 150.0f, 0.0f, 0.75}};

TEST(LegacyStampTest, OldVersionsStepByTheLegacySpacing) {
    for (int32_t version : {21, 20, 19, 18, 10, 8, 7, 4}) {
        BrushTool tool(BrushTool::kKindBrush);
        setUpLegacyBrush(tool, version, 1.0f, 1.0f, Sub::kAntialis);
        test::drive(tool, kLegacyLine);
        const auto& stamps = tool.getBrushPoints().centerPoints.current();
        ASSERT_GE(stamps.size(), 70u) << version;
        EXPECT_FLOAT_EQ(stamps[0].x, 0.0f) << version;
        for (size_t i = 1; i < stamps.size(); ++i) {
            // Spacing 0.2 x 10: two pixels between stamps, across the pieces too, where versions
            // 20 and 21 search the first stamp of a piece to a tenth of the spacing.
            const float tolerance = version == 20 || version == 21 ? 0.2f : 0.02f;
            EXPECT_NEAR(stamps[i].x - stamps[i - 1].x, 2.0f, tolerance) << version << " " << i;
            EXPECT_FLOAT_EQ(stamps[i].y, 0.0f);
            EXPECT_FLOAT_EQ(stamps[i].thickness, 10.0f) << version << " " << i;
            EXPECT_NEAR(stamps[i].length, stamps[i].x, 0.05f) << version << " " << i;
        }
        EXPECT_GT(stamps.back().x, 146.0f) << version;
    }
}

TEST(LegacyStampTest, OldVersionsTaperByTime) {
    struct Case {
        int32_t version;
        float firstSize;
        float sizeAt20ms;
    };
    // Start taper 0.5 over 0.1 s: quadratic from version 8, linear below with a 0.7 floor.
    const Case cases[] = {{21, 5.0f, 5.0f + 5.0f * (0.4f - 0.04f)}, {10, 5.0f, 5.0f + 5.0f * (0.4f - 0.04f)},
                          {7, 5.0f, 6.0f}};
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        setUpLegacyBrush(tool, c.version, 0.5f, 1.0f, Sub::kAntialis);
        test::drive(tool, kLegacyLine);
        const auto& stamps = tool.getBrushPoints().centerPoints.current();
        ASSERT_GT(stamps.size(), 10u);
        EXPECT_NEAR(stamps[0].thickness, c.firstSize, 1e-3f) << c.version;
        for (const BrushPoint& s : stamps) {
            if (std::fabs(s.time - 0.02) < 1e-6) {
                EXPECT_NEAR(s.thickness, c.sizeAt20ms, 0.05f) << c.version;
            }
            if (s.time > 0.1) {
                EXPECT_FLOAT_EQ(s.thickness, 10.0f) << c.version;
            }
        }
    }
}

TEST(LegacyStampTest, EndTaperAndPixelFlooring) {
    BrushTool tool(BrushTool::kKindBrush);
    setUpLegacyBrush(tool, 21, 1.0f, 0.2f, Sub::kAntialis);
    test::drive(tool, kLegacyLine);
    const auto& stamps = tool.getBrushPoints().centerPoints.current();
    ASSERT_GT(stamps.size(), 10u);
    EXPECT_LT(stamps.back().thickness, 10.0f);
    EXPECT_FLOAT_EQ(stamps[stamps.size() / 2].thickness, 10.0f);

    // Before version 15, without antialiasing, stamps sit on whole pixels.
    BrushTool aliased(BrushTool::kKindBrush);
    setUpLegacyBrush(aliased, 10, 1.0f, 1.0f, 0);
    test::drive(aliased, {{T::Began, 0.3f, 0.6f, 0.0}, {T::Moved, 50.7f, 20.2f, 0.25}, {T::Ended, 90.1f, 3.3f, 0.5}});
    ASSERT_GT(aliased.getBrushPoints().centerPoints.size(), 10u);
    for (const BrushPoint& s : aliased.getBrushPoints().centerPoints.current()) {
        EXPECT_EQ(s.x, std::floor(s.x));
        EXPECT_EQ(s.y, std::floor(s.y));
    }
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST(CurveStampTest, SpeedChangesTheStampSize) {
    struct Case {
        double secondsPer100px;
        float size;
    };
    // Speed response 1: 2500 px/s and faster give 1.5 x, 500 px/s and slower 0.5 x.
    const Case cases[] = {{0.04, 15.0f}, {0.5, 5.0f}};
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        setUpCurveBrush(tool, 34, 1.0f, 1.0f);
        tool.getDrawingBrushParameter().ThicknessToSpeed = 1.0f;
        ASSERT_TRUE(tool.hasSpeedDynamics());
        std::vector<Sample> samples;
        for (int i = 0; i <= 6; ++i) {
            samples.push_back({i == 0 ? T::Began : (i == 6 ? T::Ended : T::Moved), 100.0f * static_cast<float>(i),
                               0.0f, c.secondsPer100px * i});
        }
        test::drive(tool, samples);
        const auto& stamps = tool.getBrushPoints().centerPoints.current();
        ASSERT_GT(stamps.size(), 20u);
        // Away from the ends, where the speed is settled.
        EXPECT_NEAR(stamps[stamps.size() / 2].thickness, c.size, 0.05f) << c.secondsPer100px;
        EXPECT_NEAR(stamps[stamps.size() / 2].speed, c.size > 10.0f ? 2500.0f : 500.0f, 1.0f);
    }
}

}  // namespace
}  // namespace veskpaint
