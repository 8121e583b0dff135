#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/util/StringUtil.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/ChangeRulerChunk.h"
#include "veskpaint/chunk/ChangeSymmetryRulerChunk.h"
#include "veskpaint/chunk/EllipseRulerSubChunk.h"
#include "veskpaint/chunk/ManageRulerChunk.h"
#include "veskpaint/chunk/RadialRulerSubChunk.h"

namespace veskpaint::test {
namespace {

const std::string kTime = "3ff0000000000000";

brelo::String localized(const char32_t* key) {
    return brelo::StringUtil::localize(key);
}

std::unique_ptr<EllipseRulerSubChunk> ellipse(float angle) {
    auto ruler = std::make_unique<EllipseRulerSubChunk>();
    ruler->angle = angle;
    return ruler;
}

TEST(RulerRecordTest, GoldenBodiesAndStrictFields) {
    ChangeRulerChunk change(1.0);
    change.CurrentRulerMode = 2;
    change.PreviousRulerMode = 255;
    change.CurrentTool = 5;
    const std::string changeBody = kTime + " 00000001 02 ff 05";
    EXPECT_EQ(toHex(serialized(change)), frameRecordBodyHex(ChangeRulerChunk::kChunkId, changeBody));
    EXPECT_EQ(readRecord<ChangeRulerChunk>(frameRecordBody(ChangeRulerChunk::kChunkId, changeBody))->PreviousRulerMode, 255);
    expectRecordReadError(
        [] { readRecord<ChangeRulerChunk>(frameRecordBody(ChangeRulerChunk::kChunkId, kTime + " 00000001 02 ff")); },
        U"Can't read data for 1byte at ChunkInputStream::readByte()");
    EXPECT_EQ(change.getChangeFlags(), 3);

    ManageRulerChunk manage(1.0);
    manage.CurrentRulerMode = 3;
    manage.PreviousRulerMode = 3;
    manage.ChangeType = ManageRulerChunk::kChangeMove;
    manage.RulerIndex = 1;
    auto moved = std::make_unique<RadialRulerSubChunk>();
    moved->setCenter(brelo::Vector(1.0f, 2.0f));
    manage.CurrentRulerState.push_back(std::move(moved));
    manage.PreviousRulerState.push_back(std::make_unique<RadialRulerSubChunk>());
    const std::string manageBody = kTime +
                                   " 00000001 03 03 00 03 01 00000001 30000d00 00000008 3f800000 40000000 fffffff0"
                                   " 00000001 30000d00 00000008 00000000 00000000 fffffff0";
    EXPECT_EQ(toHex(serialized(manage)), frameRecordBodyHex(ManageRulerChunk::kChunkId, manageBody));
    const auto read = readRecord<ManageRulerChunk>(frameRecordBody(ManageRulerChunk::kChunkId, manageBody));
    EXPECT_EQ(read->getOperationName(), localized(U"Chunk_ManageRuler_TranslateRadial"));
    const auto bare = readRecord<ManageRulerChunk>(frameRecordBody(ManageRulerChunk::kChunkId, kTime + " 00000001 03 03 00 03 01"));
    EXPECT_TRUE(bare->CurrentRulerState.empty());
    EXPECT_TRUE(bare->PreviousRulerState.empty());
    // Modes above 255 keep their low byte.
    change.CurrentRulerMode = 0x102;
    EXPECT_EQ(readRecord<ChangeRulerChunk>(serialized(change))->CurrentRulerMode, 2);
}

TEST(RulerRecordTest, DescriptionsAndWholeDegreeAngles) {
    ChangeRulerChunk same;
    EXPECT_EQ(same.getOperationName(), localized(U"Unknown"));
    ChangeRulerChunk off;
    off.PreviousRulerMode = 1;
    EXPECT_EQ(off.getOperationName(), localized(U"Chunk_ManageRuler_Off"));

    ManageRulerChunk lastDeleted;
    lastDeleted.ChangeType = ManageRulerChunk::kChangeDelete;
    EXPECT_EQ(lastDeleted.getOperationName(), localized(U"Chunk_ManageRuler_Off"));
    ManageRulerChunk add;
    add.CurrentRulerMode = 1;
    add.ChangeType = ManageRulerChunk::kChangeAdd;
    EXPECT_EQ(add.getOperationName(), localized(U"Canvas_Ruler_Circular_Add"));

    struct Case {
        float before, after;
        const char32_t* key;
    };
    const std::vector<Case> cases = {
        {10.2f, 10.4f, U"Unknown"},
        {10.4f, 10.6f, U"Chunk_ManageRuler_RotationEllipse"},
        {359.6f, -0.2f, U"Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        ManageRulerChunk move;
        move.CurrentRulerMode = 2;
        move.ChangeType = ManageRulerChunk::kChangeMove;
        move.CurrentRulerState.push_back(ellipse(c.after));
        move.PreviousRulerState.push_back(ellipse(c.before));
        EXPECT_EQ(move.getOperationName(), localized(c.key));
    }
    ManageRulerChunk uneven;
    uneven.CurrentRulerMode = 2;
    uneven.ChangeType = ManageRulerChunk::kChangeMove;
    uneven.CurrentRulerState.push_back(ellipse(1.0f));
    uneven.CurrentRulerState.push_back(ellipse(2.0f));
    uneven.PreviousRulerState.push_back(ellipse(5.0f));
    EXPECT_EQ(uneven.getOperationName(), localized(U"Unknown"));
    EXPECT_EQ(ManageRulerChunk::getRoundedAngle(359.6f), 0.0f);
    EXPECT_EQ(ManageRulerChunk::getRoundedAngle(-0.5f), 0.0f);
    EXPECT_EQ(ManageRulerChunk::getRoundedAngle(-30.0f), 330.0f);
}

SymmetryRulerSubChunk ruler(uint8_t type) {
    SymmetryRulerSubChunk r;
    r.setRulerType(type);
    return r;
}

TEST(ChangeSymmetryRulerChunkTest, DescriptionsByTheGroupsThatDiffer) {
    auto describe = [](const SymmetryRulerSubChunk& previous, const SymmetryRulerSubChunk& current) {
        ChangeSymmetryRulerChunk change;
        change.setPreviousRuler(previous);
        change.setCurrentRuler(current);
        return change.getOperationName();
    };
    EXPECT_EQ(describe(ruler(1), ruler(3)), localized(U"Chunk_ChangeSymmetryRuler_RotationAdd"));
    EXPECT_EQ(describe(ruler(2), ruler(0)), localized(U"Chunk_ManageRuler_Off"));
    EXPECT_EQ(describe(ruler(0), ruler(2)), localized(U"Chunk_ChangeSymmetryRuler_KaleidoscopeAdd"));

    SymmetryRulerSubChunk movedMirror = ruler(1);
    movedMirror.setParameter(0, 0.3f);
    EXPECT_EQ(describe(ruler(1), movedMirror), localized(U"Chunk_ChangeSymmetryRuler_ChangeMirrorPhase"));

    SymmetryRulerSubChunk six = ruler(2);
    six.setParameter(2, 6.0f);
    six.setPhase(0.5f);
    SymmetryRulerSubChunk eight = six;
    eight.setParameter(2, 8.0f);
    EXPECT_EQ(describe(six, eight), localized(U"Chunk_ChangeSymmetryRuler_ChangeKaleidoscopeDivision"));
    eight.setPhase(0.25f);
    EXPECT_EQ(describe(six, eight), localized(U"Chunk_ChangeSymmetryRuler_ChangeKaleidoscopeAttribute"));

    SymmetryRulerSubChunk array = ruler(4);
    array.setParameter(11, 0.0f);
    SymmetryRulerSubChunk locked = array;
    locked.setParameter(10, 1.0f);
    locked.setParameter(0, 0.1f);
    EXPECT_EQ(describe(array, locked), localized(U"Chunk_ChangeSymmetryRuler_LockArray"));
    EXPECT_EQ(describe(array, array), localized(U"Chunk_ChangeSymmetryRuler_ChangeArrayAttribute"));
}

TEST(ChangeSymmetryRulerChunkTest, GoldenBodyAndForeignListEntries) {
    ChangeSymmetryRulerChunk change;
    change.setOperationTime(1.0);
    change.setCurrentTool(0x10c);
    change.setCurrentRuler(ruler(0));
    change.setPreviousRuler(ruler(0));
    const std::string entry = "03000900 00000005 00 00000000 fffffff3";
    const std::string body = kTime + " 0001 0c 00000001 " + entry + " 00000001 " + entry;
    EXPECT_EQ(toHex(serialized(change)), frameRecordBodyHex(ChangeSymmetryRulerChunk::kChunkId, body));
    EXPECT_EQ(change.getChangeFlags(), 3);

    const std::string mixed = kTime + " 0001 0c 00000003 " + entry + " 7f000000 00000000 fffffff8 " +
                              "03000900 00000005 01 00000000 fffffff3 00000000";
    const auto read = readRecord<ChangeSymmetryRulerChunk>(frameRecordBody(ChangeSymmetryRulerChunk::kChunkId, mixed));
    ASSERT_EQ(read->CurrentRuler.size(), 2u);
    EXPECT_EQ(read->CurrentRuler[1]->getRulerType(), 1);
    EXPECT_EQ(read->getPreviousRuler(), nullptr);
    expectRecordReadError(
        [] { readRecord<ChangeSymmetryRulerChunk>(frameRecordBody(ChangeSymmetryRulerChunk::kChunkId, kTime + " 0001")); },
        U"Can't read data for 1byte at ChunkInputStream::readByte()");
}

}  // namespace
}  // namespace veskpaint::test
