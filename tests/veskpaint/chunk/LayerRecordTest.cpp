#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/util/StringUtil.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/ChangeLayerChunk.h"
#include "veskpaint/chunk/ManageLayerChunk.h"

namespace veskpaint::test {
namespace {

const std::string kTime = "3ff0000000000000";  // double 1.0
const std::string kIdentity =
    "3f800000 00000000 00000000 00000000 00000000 3f800000 00000000 00000000 "
    "00000000 00000000 3f800000 00000000 00000000 00000000 00000000 00000000";

brelo::String localized(const char32_t* key) {
    return brelo::StringUtil::localize(key);
}

// A rename of layer 5 from "a" to "b", field by field as the body table lists them.
std::string renameBody() {
    return kTime + " 01 0b 00 ff 0e 00000005 00000001 00000002 " + kIdentity +
           " 01 0001 61 0001 62 00000001 3f800000 40000000 3f000000 3e800000 00000000 00000000 00000000 00000000 "
           "00000000";
}

TEST(ChangeLayerChunkTest, GoldenBodyAndTolerantReading) {
    ChangeLayerChunk rename;
    rename.setOperationTime(1.0);
    rename.CommandType = ChangeLayerChunk::kRename;
    rename.LayerID = 5;
    rename.BackInt = 1;
    rename.NowInt = 2;
    rename.WithSelection = true;
    rename.BackString = U"a";
    rename.NowString = U"b";
    rename.setThumbPositions({brelo::Vector(1.0f, 2.0f)});
    rename.setBackFloat(0.5f);
    rename.setNowFloat(0.25f);
    const std::vector<uint8_t> golden = frameRecordBody(ChangeLayerChunk::kChunkId, renameBody());
    EXPECT_EQ(toHex(serialized(rename)), toHex(golden));
    const auto read = readRecord<ChangeLayerChunk>(golden);
    EXPECT_EQ(read->CommandType, ChangeLayerChunk::kRename);
    EXPECT_EQ(read->NowString, brelo::String(U"b"));
    EXPECT_EQ(read->getThumbPositions().size(), 1u);
    EXPECT_EQ(toHex(serialized(*read)), toHex(golden));

    const std::string full = renameBody();
    const std::string strict = full.substr(0, full.find(" 01 0001 61") + 3);
    struct Case {
        const char* name;
        std::string body;
        const char32_t* backString;
        size_t thumbs;
        float backFloat;
    };
    const std::vector<Case> cases = {
        {"after WithSelection", strict, U"", 0, 0.0f},
        {"after BackString", strict + " 0001 61", U"a", 0, 0.0f},
        {"after the thumbs", strict + " 0001 61 0001 62 00000001 3f800000 40000000", U"a", 1, 0.0f},
        {"after BackFloat", strict + " 0001 61 0001 62 00000000 3f000000", U"a", 0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = readRecord<ChangeLayerChunk>(frameRecordBody(ChangeLayerChunk::kChunkId, c.body));
        EXPECT_EQ(cut->BackString, brelo::String(c.backString));
        EXPECT_EQ(cut->thumbPosition.size(), c.thumbs);
        EXPECT_EQ(cut->BackFloat, c.backFloat);
        EXPECT_EQ(cut->NowFloat, 0.0f);
        EXPECT_TRUE(cut->BackOtherLayers.empty());
        EXPECT_EQ(cut->NowAdjustmentLayerSubChunk, nullptr);
        EXPECT_TRUE(cut->FolderNodes.empty());
    }
    // Written back with all 21 fields.
    const auto shortest = readRecord<ChangeLayerChunk>(frameRecordBody(ChangeLayerChunk::kChunkId, strict));
    EXPECT_EQ(toHex(serialized(*shortest)),
              frameRecordBodyHex(ChangeLayerChunk::kChunkId,
                                 strict + " 0000 0000 00000000 00000000 00000000 00000000 00000000 00000000 00000000 "
                                          "00000000"));
    expectRecordReadError(
        [&] { readRecord<ChangeLayerChunk>(frameRecordBody(ChangeLayerChunk::kChunkId, full.substr(0, 80))); },
        U"Can't read data for 4byte at ChunkInputStream::readFloat()");
    expectRecordReadError(
        [&] { readRecord<ChangeLayerChunk>(frameRecordBody(ChangeLayerChunk::kChunkId, strict.substr(0, strict.size() - 3))); },
        U"Can't read data for 1byte at ChunkInputStream::readBoolean()");
}

TEST(ChangeLayerChunkTest, NestedListsKeepLayerRecordsAndTheFirstAdjustment) {
    LayerSubChunk first;
    first.LayerID = 11;
    LayerSubChunk second;
    second.LayerID = 12;
    const std::string layerA = toHex(serialized(first));
    const std::string layerB = toHex(serialized(second));
    ChangeLayerChunk other;
    const std::string stray = toHex(serialized(other));
    const std::string adjustment = toHex(serialized(AdjustmentLayerSubChunk()));
    const std::string body = kTime + " 01 0b 00 ff 14 00000005 00000001 00000002 " + kIdentity +
                             " 00 0000 0000 00000000 00000000 00000000 00000003 " + layerA + " " + stray + " " +
                             layerB + " 00000000 00000002 " + adjustment + " " + adjustment + " 00000000 00000000";
    const auto read = readRecord<ChangeLayerChunk>(frameRecordBody(ChangeLayerChunk::kChunkId, body));
    ASSERT_EQ(read->BackOtherLayers.size(), 2u);
    EXPECT_EQ(read->BackOtherLayers[1]->LayerID, 12);
    EXPECT_NE(read->BackAdjustmentLayerSubChunk, nullptr);
    EXPECT_EQ(read->NowAdjustmentLayerSubChunk, nullptr);
    const auto copy = read->getBackOtherLayers();
    EXPECT_NE(copy[0].get(), read->BackOtherLayers[0].get());
}

TEST(ChangeLayerChunkTest, VersionDependentTransformAndBackgroundValues) {
    ChangeLayerChunk transform;
    transform.CommandType = ChangeLayerChunk::kTranslateScale;
    transform.Version = 4;
    EXPECT_TRUE(transform.getIsInterpolated());
    transform.Version = 7;
    transform.NowInt = 5;
    EXPECT_TRUE(transform.getIsRepeat());
    EXPECT_EQ(transform.getScalingImplementType(), 25);
    transform.setIsInterpolated(true);
    EXPECT_EQ(transform.getScalingImplementType(), 26);
    transform.setScalingImplementType(3);
    EXPECT_EQ(transform.NowInt, 5);
    transform.Version = 11;
    transform.NowInt = 0;
    transform.setPerspectiveRepeatType(2);
    transform.setScalingImplementType(9);
    transform.setIsTransformOption(true);
    EXPECT_EQ(transform.NowInt, 2 | (9 << 2) | 0x80);
    transform.setMeshDivision(4, 5);
    int32_t columns = 0;
    int32_t rows = 0;
    transform.getMeshDivision(&columns, &rows);
    EXPECT_EQ(columns, 4);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(toHex(serialized(transform)).substr(3 * (8 + 8 + 5 + 12 + 16), 23), "00 00 00 04 00 00 00 05");

    ChangeLayerChunk background;
    background.CommandType = ChangeLayerChunk::kChangeBackgroundColor;
    background.setNowBackground(CanvasBackground{-256, brelo::Color(10, 20, 30, 40)});
    EXPECT_EQ(background.getBackground(false).type, -256);
    EXPECT_EQ(background.getBackground(false).color, brelo::Color(10, 20, 30, 255));
    background.NowInt = 5;
    EXPECT_EQ(background.getBackground(false).type, -1);
    background.Version = 9;
    EXPECT_EQ(background.getBackground(false).color, brelo::Color(255, 255, 255, 255));

    ChangeLayerChunk option;
    option.setBackOperatorOption(-1);
    EXPECT_EQ(option.getBackOperatorOption(), 3);
    option.setBackOperatorOption(5);
    EXPECT_EQ(option.getBackOperatorOption(), 1);
    EXPECT_TRUE(option.getIsOpen());
}

TEST(ChangeLayerChunkTest, DescriptionsEditFlagsAndNames) {
    struct Case {
        int32_t type;
        int32_t layerId;
        bool cut, folder;
        int32_t nowInt;
        const char32_t* key;
        int32_t flags;
    };
    const std::vector<Case> cases = {
        {ChangeLayerChunk::kClear, -1, true, true, 0, U"Canvas_Remove_Selection", 7},
        {ChangeLayerChunk::kClear, 3, true, true, 0, U"Canvas_SelectionArea_CutArea", 7},
        {ChangeLayerChunk::kClear, 3, false, true, 0, U"Canvas_ClearFolder_Normal", 7},
        {ChangeLayerChunk::kLayerLock, 3, false, true, 0, U"Canvas_LayerCommand_UnLockFolder", 11},
        {ChangeLayerChunk::kLayerLock, 3, false, false, 1, U"Canvas_LayerCommand_Lock", 11},
        {ChangeLayerChunk::kInvertAdjustmentHorizontal, 3, false, false, 0, U"Canvas_InvertLayerHorizontal", 11},
        {ChangeLayerChunk::kInvertCanvasHorizontal, 3, false, false, 0, U"Canvas_InvertCanvasHorizontal", 15},
        {ChangeLayerChunk::kChangeColorModeWithoutUndo, 3, false, false, 0, U"Canvas_Change_ColorMode", 1},
        {ChangeLayerChunk::kChangeCurrentLayer, 3, false, false, 0, U"Chunk_ChangeLayer_ChangeCurrentLayer", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ChangeLayerChunk record;
        record.CommandType = c.type;
        record.LayerID = c.layerId;
        record.setIsCut(c.cut);
        record.setIsFolder(c.folder);
        record.NowInt = c.nowInt;
        EXPECT_EQ(record.getOperationName(), localized(c.key));
        EXPECT_EQ(record.getChangeFlags(), c.flags);
    }
    ChangeLayerChunk unknown;
    unknown.CommandType = 200;
    EXPECT_EQ(unknown.getChangeFlags(), 3);
    EXPECT_TRUE(unknown.getOperationName().empty());
    EXPECT_TRUE(ChangeLayerChunk::getCommandTypeName(35).empty());
    EXPECT_EQ(ChangeLayerChunk::getCommandTypeName(26), brelo::String(U"Invert layer horizontal"));
    ChangeLayerChunk flip;
    flip.CommandType = ChangeLayerChunk::kInvertCanvasHorizontal;
    EXPECT_EQ(flip.getDescriptionForDirection(1), localized(U"Canvas_InvertCanvasVertical"));
    EXPECT_EQ(flip.getDescriptionForDirection(2), localized(U"Canvas_InvertCanvasHorizontal"));
    ChangeLayerChunk liquify;
    liquify.CommandType = ChangeLayerChunk::kComposeLiquify;
    liquify.BackFloat = liquify.NowFloat = 0.5f;
    EXPECT_TRUE(liquify.getIsComposeWithoutChange());
    EXPECT_FALSE(liquify.getIsNonAttributeChange() == false);
}

// A new layer-management record that nobody filled, field by field.
const std::string kEmptyManageBody = kTime +
                                     " 00000005 00000000 00000000 00000000 00000000 00000000 ffffffff 00000000"
                                     " 0000 0006 3f800000 ffffffff 00000000 00000000 00000000 00000000"
                                     " 80000000 80000000 00000000 80000000";

TEST(ManageLayerChunkTest, GoldenBodyAndBodiesOfOlderWriters) {
    ManageLayerChunk record;
    record.setOperationTime(1.0);
    record.CommandType = ManageLayerChunk::kDelete;
    const std::vector<uint8_t> golden = frameRecordBody(ManageLayerChunk::kChunkId, kEmptyManageBody);
    EXPECT_EQ(toHex(serialized(record)), toHex(golden));
    EXPECT_EQ(toHex(serialized(*readRecord<ManageLayerChunk>(golden))), toHex(golden));

    const std::string old = kTime + " 00000001 00000001 03000603 00000004 00000007 fffffff4 00000000 00000002 00000001"
                                    " 00000000 ffffff00 00000002 abcd";
    const auto read = readRecord<ManageLayerChunk>(frameRecordBody(ManageLayerChunk::kChunkId, old));
    EXPECT_EQ(read->getNodeIdList(true), std::vector<int32_t>{7});
    EXPECT_EQ(read->LayerBgColor, brelo::Color(255, 255, 255, 0));
    EXPECT_EQ(read->DifferenceImage.length, 2);
    EXPECT_EQ(read->FlagWord, 0);
    EXPECT_EQ(read->Version, 1);
    EXPECT_EQ(read->LayerAlpha, 1.0f);
    EXPECT_EQ(read->DeviceDirection, -1);
    EXPECT_EQ(read->BackCurrentFrameLayerId, -1);
    EXPECT_EQ(read->NowCurrentFrameLayerId, -1);
    EXPECT_EQ(read->AddedRasterLayerId, -1);
    expectRecordReadError(
        [&] {
            readRecord<ManageLayerChunk>(
                frameRecordBody(ManageLayerChunk::kChunkId, old.substr(0, old.size() - std::string(" 00000002 abcd").size())));
        },
        U"Can't read data for 4byte at ChunkInputStream::readBinaryLength()");
}

std::unique_ptr<LayerSubChunk> layer(int32_t id, bool folder, int32_t parent = 0) {
    auto record = std::make_unique<LayerSubChunk>();
    record->LayerID = id;
    record->ParentId = parent;
    if (folder) {
        record->markAsFolder();
    }
    return record;
}

TEST(ManageLayerChunkTest, NodeListsIdsAndParents) {
    ManageLayerChunk record;
    ManageLayerChunk::LayerList nodes;
    nodes.push_back(layer(7, false));
    nodes.push_back(layer(-1, false));
    nodes.back()->Flag = 0;
    nodes.push_back(layer(3, false));
    record.setBackNodes(std::move(nodes));
    EXPECT_EQ(record.getNodeIdList(true), (std::vector<int32_t>{7, -1, 3}));
    EXPECT_NE(record.BackNodes[1]->Flag & LayerSubChunk::kFlagVisible, 0);

    ManageLayerChunk tree;
    ManageLayerChunk::LayerList now;
    now.push_back(layer(4, false, 9));
    now.push_back(layer(9, true, -5));
    tree.setNowNodes(std::move(now));
    auto extra = std::make_unique<LayerIdSubChunk>();
    extra->LayerID = 12;
    tree.NowNodeID.push_back(std::move(extra));
    auto selection = std::make_unique<LayerIdSubChunk>();
    selection->LayerID = -1;
    tree.NowNodeID.push_back(std::move(selection));
    EXPECT_EQ(tree.getNonFolderNodeIds(false), (std::vector<int32_t>{4, 12, -1}));
    EXPECT_EQ(tree.getFolderNodeIds(false), std::vector<int32_t>{9});
    const auto parents = tree.getParentIdMap(false);
    EXPECT_EQ(parents.at(4), 9);
    EXPECT_EQ(parents.at(12), -5);
    EXPECT_EQ(parents.at(-1), ManageLayerChunk::kNoLayer);
}

TEST(ManageLayerChunkTest, DescriptionsEditFlagsAndUndoBoundaries) {
    ManageLayerChunk remove;
    remove.CommandType = ManageLayerChunk::kDelete;
    EXPECT_EQ(remove.getOperationName(), localized(U"Canvas_DeleteLayer"));
    EXPECT_EQ(remove.getChangeFlags(), 15);
    ManageLayerChunk::LayerList targets;
    targets.push_back(layer(5, true));
    targets.back()->Flag2 |= LayerSubChunk::kFlag2AnimationFrame;
    remove.setTargetLayers(std::move(targets));
    EXPECT_EQ(remove.getOperationName(), localized(U"Canvas_DeleteFrameFolder"));
    ManageLayerChunk::LayerList adjustment;
    adjustment.push_back(layer(5, false));
    adjustment.back()->Flag2 |= LayerSubChunk::kFlag2AdjustmentLayer;
    remove.setTargetLayers(std::move(adjustment));
    EXPECT_EQ(remove.getChangeFlags(), 11);
    EXPECT_EQ(remove.getOperationName(), localized(U"Canvas_DeleteAdjustmentLayer"));

    ManageLayerChunk fromCanvas;
    fromCanvas.CommandType = ManageLayerChunk::kAddFromCanvas;
    EXPECT_EQ(fromCanvas.getOperationName(), localized(U"Canvas_AddSpecialLayer_AddFromCanvas"));
    ManageLayerChunk reorder;
    reorder.FlagWord = ManageLayerChunk::kFlagFrameOrder;
    EXPECT_EQ(reorder.getOperationName(), localized(U"Chunk_ManageLayer_OrderFrame"));
    ManageLayerChunk layerOrder;
    EXPECT_EQ(reorder.toString(), layerOrder.toString());

    for (int32_t type = -1; type < 20; ++type) {
        SCOPED_TRACE(type);
        ManageLayerChunk record;
        record.CommandType = type;
        const bool boundary = type == ManageLayerChunk::kAutoAdd || type == ManageLayerChunk::kAutoAddFrame;
        EXPECT_EQ(record.isCanvasSetupChunk(), boundary);
        const bool automatic = boundary || type == ManageLayerChunk::kAutoImportImage || type == ManageLayerChunk::kImportPsd;
        EXPECT_EQ(record.isUndoable(), !automatic);
        EXPECT_TRUE(record.isModifyingArt());
    }
    EXPECT_TRUE(ManageLayerChunk::getCommandTypeName(18).empty());
}

}  // namespace
}  // namespace veskpaint::test
