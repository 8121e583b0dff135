#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordFraming.h"
#include "veskpaint/chunk/ChangeToolChunk.h"
#include "veskpaint/chunk/PanZoomChunk.h"
#include "veskpaint/chunk/QuickSliderChunk.h"
#include "veskpaint/chunk/SelectionBarChunk.h"
#include "veskpaint/chunk/ShowBrushChunk.h"
#include "veskpaint/chunk/ShowColorChunk.h"
#include "veskpaint/chunk/ShowFloodFillChunk.h"
#include "veskpaint/chunk/ShowLayerChunk.h"
#include "veskpaint/chunk/SpuitChunk.h"

namespace veskpaint::test {
namespace {

const std::string kTime = "3ff0000000000000";  // double 1.0
const std::string kEnd = "4000000000000000";   // double 2.0

// Golden bodies, field by field, and the record that writes them.
TEST(ViewRecordTest, GoldenBodiesOfToolViewSliderAndPickRecords) {
    ChangeToolChunk tool;
    tool.setOperationTime(1.0);
    tool.BackTool = -1;
    tool.NowTool = 6;
    tool.isShowWindow = false;
    PanZoomChunk pan;
    static_cast<Chunk&>(pan).Chunk::setOperationTime(1.0);
    pan.setOperationTime(2.0);
    pan.StartZoom = 1.0f;
    pan.EndZoom = 2.0f;
    pan.StartDirection = 0;
    pan.ViewMode = PanZoomChunk::kViewModeToToolbar;
    pan.EndAngle = 90.0f;
    QuickSliderChunk slider;
    slider.setOperationTime(1.0);
    slider.SliderType = QuickSliderChunk::kSliderAlpha;
    slider.BackValue = 0.5f;
    slider.NowValue = 1.0f;
    SelectionBarChunk selection;
    selection.setOperationTime(1.0);
    selection.SelectionRangeMode = 2;
    SpuitChunk pick;
    static_cast<Chunk&>(pick).Chunk::setOperationTime(1.0);
    pick.setOperationTime(2.0);
    pick.BackColor = brelo::Color(1, 2, 3, 255);
    pick.NowColor = brelo::Color(4, 5, 6, 255);
    pick.Points.push_back(std::make_unique<PointSubChunk>());
    struct Case {
        const Chunk* record;
        std::string body;
    };
    const std::vector<Case> cases = {
        {&tool, kTime + " ffffffff 00000006 00"},
        {&pan, kTime + " 00000000 00000000 3f800000 " + kEnd + " 00000000 00000000 40000000 00 ff 0003 00000000 42b40000"},
        {&slider, kTime + " 0001 0001 3f000000 3f800000"},
        {&selection, kTime + " 00000002"},
        {&pick, kTime + " 010203ff " + kEnd +
                    " 040506ff 00000001 02000301 00000010 0000000000000000 00000000 00000000 ffffffe8 ffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record->getChunkId());
        EXPECT_EQ(c.record->getChangeFlags(), 0);
        const std::vector<uint8_t> golden = frameRecordBody(c.record->getChunkId(), c.body);
        EXPECT_EQ(toHex(serialized(*c.record)), toHex(golden));
    }
    EXPECT_EQ(readRecord<PanZoomChunk>(frameRecordBody(PanZoomChunk::kChunkId, cases[1].body))->getOperationTime(), 2.0);
    EXPECT_EQ(readRecord<SpuitChunk>(frameRecordBody(SpuitChunk::kChunkId, cases[4].body))->Points.size(), 1u);
    EXPECT_EQ(PanZoomChunk::getViewModeName(3), brelo::String(U"Fulls Screen -> Toolbar"));
    EXPECT_TRUE(PanZoomChunk::getViewModeName(7).empty());
    EXPECT_TRUE(QuickSliderChunk::getSliderTypeName(5).empty());
    EXPECT_EQ(SelectionBarChunk::getSelectionRangeModeName(3), brelo::String(U"Unknown"));
}

TEST(ViewRecordTest, TolerantAndStrictReading) {
    // A tool stored as the int32 300 reads back as 44; without the window flag it is shown.
    const auto tool = readRecord<ChangeToolChunk>(frameRecordBody(ChangeToolChunk::kChunkId, kTime + " 0000012c 00000001"));
    EXPECT_EQ(tool->BackTool, 44);
    EXPECT_TRUE(tool->isShowWindow);
    expectRecordReadError(
        [] { readRecord<ChangeToolChunk>(frameRecordBody(ChangeToolChunk::kChunkId, kTime + " 0000012c 000001")); },
        U"Can't read data for 4byte at ChunkInputStream::readInt()");

    const std::string pan = kTime + " 00000000 00000000 3f800000 " + kEnd + " 00000000 00000000 40000000 00 ff 0001";
    EXPECT_EQ(readRecord<PanZoomChunk>(frameRecordBody(PanZoomChunk::kChunkId, pan))->EndAngle, 0.0f);
    expectRecordReadError(
        [&] { readRecord<PanZoomChunk>(frameRecordBody(PanZoomChunk::kChunkId, pan.substr(0, pan.size() - 10))); },
        U"Can't read data for 1byte at ChunkInputStream::readByte()");

    // A pick with an unknown entry keeps the other points; a body that ends after the colour has none.
    const std::string pick = kTime + " 010203ff " + kEnd +
                             " 040506ff 00000002 7f000000 00000000 fffffff8 02000301 00000010 3ff0000000000000 "
                             "00000000 00000000 ffffffe8";
    const auto picked = readRecord<SpuitChunk>(frameRecordBody(SpuitChunk::kChunkId, pick));
    ASSERT_EQ(picked->Points.size(), 1u);
    EXPECT_EQ(picked->Points[0]->Time, 1.0);
    EXPECT_EQ(picked->DeviceDirection, -1);
    const auto bare = readRecord<SpuitChunk>(frameRecordBody(SpuitChunk::kChunkId, kTime + " 010203ff " + kEnd + " 040506ff"));
    EXPECT_TRUE(bare->Points.empty());
    EXPECT_EQ(bare->getOperationTime(), 2.0);
    EXPECT_EQ(bare->Chunk::getOperationTime(), 1.0);
}

TEST(WindowRecordTest, GoldenBodiesAndOlderVersions) {
    ShowBrushChunk brush;
    brush.setOperationTime(1.0);
    brush.setIsOpen(false);
    brush.ToolType = 1;
    brush.CurrentBrushPaletteRow = 2;
    brush.CurrentBrushPaletteColumn = 3;
    brush.BrushPaletteViewY = 0.5f;
    brush.ColorAlpha = 100;
    const std::string brushBody = kTime + " 00000001 00 00000002 00000003 3f000000 00000000 00000064 00000002";
    EXPECT_EQ(toHex(serialized(brush)), frameRecordBodyHex(ShowBrushChunk::kChunkId, brushBody));
    const auto oldBrush = readRecord<ShowBrushChunk>(
        frameRecordBody(ShowBrushChunk::kChunkId, brushBody.substr(0, brushBody.size() - 9)));
    EXPECT_EQ(oldBrush->Version, 1);
    EXPECT_FALSE(oldBrush->getIsOpen());
    expectRecordReadError(
        [&] {
            readRecord<ShowBrushChunk>(frameRecordBody(ShowBrushChunk::kChunkId, brushBody.substr(0, brushBody.size() - 18)));
        },
        U"Can't read data for 4byte at ChunkInputStream::readInt()");
    EXPECT_NE(brush.toString().find(U"  CurrentBrushParameter:\n"), brelo::String::npos);

    ShowFloodFillChunk fill;
    fill.setOperationTime(1.0);
    fill.ReferenceLayerType = 2;
    fill.ToolType = 1;
    fill.Flag = 0x81;
    const std::string fillBody =
        kTime + " 01 00000000 00000000 00000000 00000002 ffffffff 0001 00000002 00 3fc00000 81";
    EXPECT_EQ(toHex(serialized(fill)), frameRecordBodyHex(ShowFloodFillChunk::kChunkId, fillBody));
    const std::string fillOld = kTime + " 01 00000000 00000000 00000000 00000002 ffffffff";
    const auto oldFill = readRecord<ShowFloodFillChunk>(frameRecordBody(ShowFloodFillChunk::kChunkId, fillOld));
    EXPECT_EQ(oldFill->Version, 1);
    EXPECT_EQ(oldFill->FillExpansion, 1.5f);
    EXPECT_EQ(oldFill->toString().find(U"FillExpansion"), brelo::String::npos);
    // The reserved byte is written as 0 whatever was read.
    const std::string reserved = kTime + " 01 00000000 00000000 00000000 00000002 ffffffff 0001 00000002 01 3fc00000 81";
    EXPECT_EQ(toHex(serialized(*readRecord<ShowFloodFillChunk>(frameRecordBody(ShowFloodFillChunk::kChunkId, reserved)))),
              frameRecordBodyHex(ShowFloodFillChunk::kChunkId, fillBody));

    ShowColorChunk color;
    EXPECT_NE(color.toString().find(U"  MainPhase:Unknown\n"), brelo::String::npos);
    const std::string colorOld = kTime + " 01 ff000080 000000ff ffff6432 00000000 00000001 00000000";
    const auto oldColor = readRecord<ShowColorChunk>(frameRecordBody(ShowColorChunk::kChunkId, colorOld));
    EXPECT_FALSE(oldColor->DisableTemporarySpuit);
    EXPECT_FLOAT_EQ(oldColor->CurrentColorAlpha, 128.0f / 255.0f);
    EXPECT_EQ(oldColor->Version, 1);
    EXPECT_EQ(static_cast<uint32_t>(oldColor->CurrentHSB) >> 16, 0xffffu);

    ShowLayerChunk layers;
    std::vector<std::unique_ptr<LayerSubChunk>> nodes;
    nodes.push_back(std::make_unique<LayerSubChunk>());
    nodes.back()->LayerID = -1;
    nodes.back()->Flag = 0;
    nodes.push_back(std::make_unique<LayerSubChunk>());
    nodes.back()->LayerID = 4;
    nodes.back()->Flag = 0;
    nodes.back()->markAsFolder();
    layers.setNodes(std::move(nodes));
    EXPECT_EQ(layers.Nodes[0]->Flag & LayerSubChunk::kFlagVisible, LayerSubChunk::kFlagVisible);
    EXPECT_EQ(layers.Nodes[1]->Flag, 0);
    const auto readLayers = readRecord<ShowLayerChunk>(serialized(layers));
    ASSERT_EQ(readLayers->Nodes.size(), 2u);
    EXPECT_TRUE(readLayers->Nodes[1]->getIsFolder());
    for (const Chunk* record : std::vector<const Chunk*>{&brush, &fill, &color, &layers}) {
        EXPECT_EQ(record->getChangeFlags(), 0);
    }
}

}  // namespace
}  // namespace veskpaint::test
