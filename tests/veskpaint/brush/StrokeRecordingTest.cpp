#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BrushToolTestSupport.h"
#include "tests/veskpaint/chunk/ChunkTestSupport.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/StrokeRecordListener.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/PointSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using T = TouchType;

// Stands in for the edit history: keeps a copy of every record it is handed.
class CollectingHistory : public StrokeRecordListener {
public:
    void addStrokeRecord(const DrawChunk& stroke) override { records.push_back(std::make_unique<DrawChunk>(stroke)); }
    std::vector<std::unique_ptr<DrawChunk>> records;
};

void setUpBrush(BrushTool& tool) {
    tool.setCanvasView(true, 256, 256);
    tool.setToolColor(brelo::Color(10, 20, 30, 255));
    Sub& p = tool.getDrawingBrushParameter();
    p.Flag = Sub::kAntialis | Sub::kUseSaturation;
    p.ThicknessType = static_cast<int32_t>(BrushThicknessType::Pixel);
    p.Thickness = 12.0f;
    p.Spacing = 0.2f;
    p.ThicknessOfStart = 0.3f;
    p.ThicknessOfEnd = 0.4f;
    p.ThicknessToPressure = 1.0f;
    p.OpacityToPressure = 0.0f;
}

const std::vector<test::Sample> kStroke = {
    {T::Began, 30.0f, 100.0f, 10.00, 0.2f, 70.0f, 10.0f, 0.0f},
    {T::Moved, 60.0f, 80.0f, 10.04, 0.5f, 65.0f, 20.0f, 5.0f},
    {T::Moved, 100.0f, 120.0f, 10.09, 0.8f, 60.0f, 350.0f, 10.0f},
    {T::Moved, 140.0f, 90.0f, 10.15, 0.9f, 55.0f, 340.0f, 12.0f},
    {T::Moved, 180.0f, 130.0f, 10.22, 0.6f, 60.0f, 330.0f, 14.0f},
    {T::Moved, 180.0f, 130.0f, 10.25, 0.6f},
    {T::Ended, 180.0f, 130.0f, 10.30, 0.3f, 62.0f, 320.0f, 16.0f},
};

void expectSameStamps(const BrushTool& a, const BrushTool& b) {
    const auto& x = a.getBrushPoints().centerPoints.current();
    const auto& y = b.getBrushPoints().centerPoints.current();
    ASSERT_EQ(x.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i) {
        EXPECT_EQ(x[i].x, y[i].x) << i;
        EXPECT_EQ(x[i].y, y[i].y) << i;
        EXPECT_EQ(x[i].thickness, y[i].thickness) << i;
        EXPECT_EQ(x[i].pressure, y[i].pressure) << i;
        EXPECT_EQ(x[i].time, y[i].time) << i;
        EXPECT_EQ(x[i].length, y[i].length) << i;
    }
}

TEST(StrokeRecordingTest, FinishedStrokeIsHandedOnWithItsPointsAndParameter) {
    CollectingHistory history;
    BrushTool tool(BrushTool::kKindEraser);
    setUpBrush(tool);
    tool.setStrokeRecordListener(&history);
    test::drive(tool, kStroke);
    ASSERT_EQ(history.records.size(), 1u);
    const DrawChunk& stroke = *history.records[0];
    EXPECT_EQ(stroke.ToolType, 1);
    EXPECT_EQ(stroke.Version, 34);
    EXPECT_DOUBLE_EQ(stroke.Chunk::getOperationTime(), 10.0);
    EXPECT_DOUBLE_EQ(stroke.EndTime, 10.30);
    ASSERT_TRUE(stroke.CurrentBrushParameter);
    EXPECT_TRUE(*stroke.CurrentBrushParameter == tool.getDrawingBrushParameter());
    ASSERT_EQ(stroke.Points.size(), 5u);  // the repeated samples fold into the last point
    const PointSubChunk& last = *stroke.Points.back();
    EXPECT_FLOAT_EQ(last.Pressure, 0.3f);  // the ended sample's pressure and angles ...
    EXPECT_FLOAT_EQ(last.Roll, 16.0f);
    EXPECT_DOUBLE_EQ(last.Time, 10.22);  // ... but the point's own time
    EXPECT_FLOAT_EQ(stroke.Points[1]->Azimuth, 20.0f);
    EXPECT_EQ(tool.getDrawChunk(), nullptr);  // handed over and gone

    // A temporary stroke is never recorded; without a history nothing is recorded at all.
    tool.setIsTemporaryStroke(true);
    test::drive(tool, kStroke);
    EXPECT_EQ(history.records.size(), 1u);
    BrushTool unrecorded(BrushTool::kKindBrush);
    setUpBrush(unrecorded);
    unrecorded.setDrawingVersion(10);
    test::drive(unrecorded, kStroke);
    EXPECT_EQ(unrecorded.getDrawChunk(), nullptr);
    EXPECT_EQ(unrecorded.getDrawingVersion(), 10);
}

TEST(StrokeRecordingTest, ReplayFromBytesEqualsLive) {
    CollectingHistory history;
    BrushTool live(BrushTool::kKindBrush);
    setUpBrush(live);
    live.setStrokeRecordListener(&history);
    test::drive(live, kStroke);
    ASSERT_EQ(history.records.size(), 1u);
    const std::vector<uint8_t> bytes = test::serialized(*history.records[0]);
    const std::unique_ptr<DrawChunk> read = test::readRecord<DrawChunk>(bytes);
    ASSERT_EQ(read->Points.size(), 5u);

    for (int replay = 0; replay < 2; ++replay) {
        BrushTool player(BrushTool::kKindBrush);
        player.setCanvasView(true, 256, 256);
        player.setDrawingVersion(3);  // the record's version wins
        player.replayStrokeRecord(*read);
        EXPECT_EQ(player.getDrawingVersion(), 34);
        EXPECT_TRUE(player.getDrawingBrushParameter() == live.getDrawingBrushParameter());
        EXPECT_EQ(player.getDrawChunk(), nullptr);  // replays make no record
        EXPECT_FALSE(player.isReplayDrawing());
        expectSameStamps(live, player);
    }
}

TEST(StrokeRecordingTest, OldRecordsReplayWithTheirOwnVersion) {
    CollectingHistory history;
    BrushTool live(BrushTool::kKindBrush);
    setUpBrush(live);
    live.setStrokeRecordListener(&history);
    test::drive(live, kStroke);
    ASSERT_EQ(history.records.size(), 1u);
    DrawChunk old(*history.records[0]);
    old.Version = 3;

    BrushTool player(BrushTool::kKindBrush);
    player.setCanvasView(true, 256, 256);
    player.replayStrokeRecord(old);
    BrushTool reference(BrushTool::kKindBrush);
    setUpBrush(reference);
    reference.setDrawingVersion(3);
    test::drive(reference, kStroke);
    expectSameStamps(reference, player);
    // The straight stepping of version 3 places stamps without sizes.
    EXPECT_EQ(player.getBrushPoints().centerPoints.at(1).thickness, 0.0f);
}

}  // namespace
}  // namespace veskpaint
