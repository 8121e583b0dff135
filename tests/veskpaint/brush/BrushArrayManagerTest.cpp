#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <string>

#include "brelo/io/File.h"
#include "veskpaint/brush/BrushArrayManager.h"
#include "veskpaint/brush/BrushTextureTables.h"
#include "veskpaint/brush/DefaultBrushRows.h"
#include "veskpaint/chunk/BrushArrayChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;

class BrushArrayManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brush-arrays-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = brelo::File(brelo::String::fromUtf8Text(pattern));
    }
    void TearDown() override { folder.remove(); }

    std::unique_ptr<BrushArrayManager> started() const {
        auto manager = std::make_unique<BrushArrayManager>(folder);
        manager->initialize();
        return manager;
    }
    brelo::File file(const char32_t* name) const { return brelo::File(folder.toString() + U"/" + name); }
    static std::vector<int32_t> idsOf(const std::vector<Sub*>& list) {
        std::vector<int32_t> ids;
        for (const Sub* brush : list) {
            ids.push_back(brush != nullptr ? brush->BrushId : -1);
        }
        return ids;
    }
    std::vector<int32_t> defaultIdsOf(const BrushArrayManager& manager, int32_t kind) const {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < getDefaultBrushCount(); ++i) {
            if (manager.getDefaultBrushPosition(kind, i) != -1) {
                ids.push_back(i);
            }
        }
        return ids;
    }

    brelo::File folder;
};

TEST_F(BrushArrayManagerTest, FirstStartBuildsEveryArrayFromTheBuiltInBrushes) {
    auto manager = started();
    const size_t sizes[] = {395, 237, 235, 235};
    const int32_t currents[] = {1, 3, 8, 3};
    for (int32_t kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(manager->getBrushList(0, kind).size(), sizes[kind]);
        EXPECT_EQ(idsOf(manager->getBrushList(0, kind)), defaultIdsOf(*manager, kind));
        EXPECT_EQ(manager->getCurrentBrushId(kind), currents[kind]);
        ASSERT_NE(manager->getBrushParameter(kind, true), nullptr);
        EXPECT_EQ(manager->getBrushParameter(kind, true)->BrushId, currents[kind]);
        const Sub* working = manager->getWorkingParameter(kind);
        ASSERT_NE(working, nullptr);
        EXPECT_EQ(working->BrushId, 4);
        EXPECT_FALSE(working->isRecentUsePending);
        EXPECT_TRUE(manager->getBrushArray(kind)->getIsThicknessUnitPixel());
    }
    EXPECT_EQ(manager->getDefaultBrushPosition(0, 397), -1);
    EXPECT_EQ(manager->getDefaultBrushPosition(4, 0), -1);
    EXPECT_EQ(manager->getBrushParameter(4, true), nullptr);
}

TEST_F(BrushArrayManagerTest, SavedArraysLoadAgainAndOnlyTheMainFilesRemain) {
    {
        auto manager = started();
        manager->getBrushParameter(0, true)->Opacity = 0.25f;
        ASSERT_NE(manager->addCustomBrush(2, *manager->getBrushParameter(2, true)), nullptr);
        manager->saveBrushArrays();
    }
    for (const char32_t* name : {U"BrushParameter.dat", U"EraserParameter.dat", U"SmudgeParameter.dat", U"BlurParameter.dat"}) {
        EXPECT_TRUE(file(name).exists());
    }
    EXPECT_FALSE(file(U"BrushParameter0.dat").exists());
    auto again = started();
    EXPECT_FLOAT_EQ(again->findBrushParameter(0, 1, true)->Opacity, 0.25f);
    EXPECT_EQ(again->getCurrentBrushId(2), 10000);
    EXPECT_EQ(idsOf(again->getBrushList(1, 2)), (std::vector<int32_t>{10000}));
}

TEST_F(BrushArrayManagerTest, TemporaryFileStandsInAndTakesTheMainName) {
    {
        auto manager = started();
        manager->getBrushParameter(1, true)->Opacity = 0.5f;
        manager->saveBrushArrays();
    }
    file(U"EraserParameter.dat").moveTo(file(U"EraserParameter0.dat"));
    auto again = started();
    EXPECT_FLOAT_EQ(again->getBrushParameter(1, true)->Opacity, 0.5f);
    EXPECT_TRUE(file(U"EraserParameter.dat").exists());
    EXPECT_FALSE(file(U"EraserParameter0.dat").exists());
}

// A damaged file used to be left for the next save to write the defaults over.
TEST_F(BrushArrayManagerTest, DamagedFileIsKeptAsideAndTheDefaultsSavedBesideIt) {
    {
        auto manager = started();
        manager->saveBrushArrays();
    }
    {
        std::ofstream out(file(U"SmudgeParameter.dat").toString().toUtf8(), std::ios::binary | std::ios::trunc);
        out << std::string("\x03\x00\x0a\x01not a brush array", 21);
    }
    auto again = started();
    EXPECT_EQ(again->getBrushList(0, 2).size(), 235u);
    again->saveBrushArrays();
    ASSERT_TRUE(file(U"SmudgeParameter.dat.damaged").exists());
    std::ifstream kept(file(U"SmudgeParameter.dat.damaged").toString().toUtf8(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()),
              std::string("\x03\x00\x0a\x01not a brush array", 21));
}

TEST_F(BrushArrayManagerTest, StoredListsFollowTheBuiltInTable) {
    {
        BrushArrayChunk stored;
        // Rows 1 and 4 stored, 5 missing between them, then a row the brush kind does not offer.
        for (int32_t id : {1, 4, 216, 7}) {
            auto brush = std::make_unique<Sub>();
            getBrushTypeInfo(id).toBrushParameter(0, true, *brush);
            brush->Opacity = 0.5f;
            stored.BaseParameterArray.push_back(std::move(brush));
        }
        stored.SelectedBrushId = 216;
        stored.History = {10007, 216, 4};
        BrushArrayChunk::writeBrushArrayFile(file(U"BrushParameter.dat"), stored);
        BrushArrayChunk eraser;
        eraser.SelectedBrushId = 10007;
        BrushArrayChunk::writeBrushArrayFile(file(U"EraserParameter.dat"), eraser);
    }
    auto manager = started();
    const std::vector<Sub*> list = manager->getBrushList(0, 0);
    EXPECT_EQ(idsOf(list), defaultIdsOf(*manager, 0));
    EXPECT_FLOAT_EQ(list[1]->Opacity, 0.5f) << "stored brush 1 kept";
    EXPECT_FLOAT_EQ(list[2]->Opacity, 1.0f) << "row 2 inserted before stored brush 4";
    EXPECT_FLOAT_EQ(list[4]->Opacity, 0.5f) << "stored brush 4 kept at its place";
    EXPECT_EQ(manager->getCurrentBrushId(0), 1) << "an id the kind does not offer falls back";
    EXPECT_EQ(manager->getBrushArray(0)->History, (std::vector<int32_t>{10007, 4}));
    EXPECT_EQ(manager->getCurrentBrushId(1), 10007) << "a custom current id stays";
    EXPECT_EQ(manager->getBrushParameter(1, true)->BrushId, 3) << "but asking for it gives the default";
}

TEST_F(BrushArrayManagerTest, LookupsByIdAndKind) {
    auto manager = started();
    Sub* eraserMode = manager->findBrushParameter(0, 216, true);
    ASSERT_NE(eraserMode, nullptr);
    EXPECT_EQ(eraserMode, manager->findBrushParameter(1, 216, true));
    EXPECT_EQ(manager->findBrushParameter(0, 217, true)->BrushId, 217);
    EXPECT_EQ(manager->findBrushParameter(2, 216, true), nullptr);
    EXPECT_EQ(manager->findBrushParameter(2, 388, true), nullptr);
    EXPECT_EQ(manager->findBrushParameter(0, 10000, true), nullptr);
    EXPECT_EQ(manager->findBrushParameter(0, 5, false), manager->getWorkingParameter(0));

    manager->getBrushArray(0)->SelectedBrushId = 10042;
    EXPECT_EQ(manager->getBrushParameter(0, true)->BrushId, 1);
    EXPECT_EQ(manager->getCurrentBrushId(0), 1);
}

TEST_F(BrushArrayManagerTest, CustomBrushesTakeTheNextIdsWithAChildOfTheirOwn) {
    auto manager = started();
    Sub* first = manager->addCustomBrush(0, *manager->findBrushParameter(0, 7, true));
    Sub* second = manager->addCustomBrush(0, *manager->findBrushParameter(0, 9, true));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->BrushId, 10000);
    EXPECT_EQ(second->BrushId, 10001);
    EXPECT_EQ(manager->getBrushArray(0)->MaxBrushId, 10002);
    for (const Sub* brush : {first, second}) {
        ASSERT_EQ(brush->OriginalParameter.size(), 1u);
        EXPECT_EQ(brush->OriginalParameter.front()->BrushId, brush->BrushId);
    }
    EXPECT_EQ(manager->getCurrentBrushId(0), 10001);
    EXPECT_EQ(manager->getCurrentListType(0), 1);

    Sub withChild(*manager->findBrushParameter(0, 7, true));
    BrushArrayManager::setChildParameter(withChild, std::make_unique<Sub>());
    EXPECT_EQ(manager->addCustomBrush(0, withChild), nullptr);
    EXPECT_EQ(manager->getBrushList(1, 0).size(), 2u);

    manager->addRecentBrush(0, 10000);
    manager->addRecentBrush(0, 7);
    manager->removeCustomBrush(0, *first);
    manager->addRecentBrush(0, 10000);
    EXPECT_EQ(idsOf(manager->getBrushList(2, 0)), (std::vector<int32_t>{-1, 7})) << "a deleted brush leaves a gap";
}

TEST_F(BrushArrayManagerTest, PaneStatesAndThePatternEditingBrush) {
    auto manager = started();
    manager->setSelectedGroup(1, 5);
    manager->setSelectedGroup(1, 22);
    EXPECT_EQ(manager->getSelectedGroup(1), 5);
    manager->setParameterTab(2, 6);
    manager->setParameterTab(2, 7);
    EXPECT_EQ(manager->getParameterTab(2), 6);
    manager->setIsParameterModeForced(true);
    for (int32_t kind = 0; kind <= 4; ++kind) {
        EXPECT_TRUE(manager->getIsParameterMode(kind));
    }
    manager->setIsParameterMode(3, false);
    EXPECT_FALSE(manager->getIsParameterMode(0));

    auto editing = std::make_unique<Sub>(*manager->findBrushParameter(0, 0, true));
    manager->setPatternEditingBrush(std::move(editing));
    EXPECT_EQ(manager->getCurrentBrushId(0), 10000);
    EXPECT_EQ(manager->getSelectedGroup(1), -1);
    manager->setListType(0, 2);
    EXPECT_EQ(manager->getBrushArray(0)->LastSelectedArray, 0);
    EXPECT_EQ(manager->getCurrentListType(0), 1);
    EXPECT_EQ(manager->findBrushParameter(0, 10000, true), manager->getPatternEditingBrush());
    EXPECT_EQ(manager->getBrushArray(0)->MaxBrushId, 10000) << "the counter is not advanced";
    manager->releasePatternEditingBrush();
    EXPECT_EQ(manager->getSelectedGroup(1), 5);
    manager->resetPaneStates();
    EXPECT_EQ(manager->getSelectedGroup(1), -1);
    EXPECT_EQ(manager->getParameterTab(2), 0);
}

TEST_F(BrushArrayManagerTest, ThicknessUnitFollowsTheBrushArray) {
    auto manager = started();
    manager->setThicknessUnitPixel(false);
    for (int32_t kind = 0; kind < 4; ++kind) {
        EXPECT_FALSE(manager->getBrushArray(kind)->getIsThicknessUnitPixel());
    }
    // The fresh array is built in pixels and brought to the brush array's unit as its working
    // parameter is made.
    manager->resetBrushArray(2);
    EXPECT_FALSE(manager->getBrushArray(2)->getIsThicknessUnitPixel());
    EXPECT_FALSE(manager->synchronizeArrayFlags());
    EXPECT_EQ(manager->getBrushArray(2)->BaseParameterArray.front()->ThicknessType,
              static_cast<int32_t>(BrushThicknessType::Ratio));
}

TEST_F(BrushArrayManagerTest, ImageKeysOfBuiltInPatternsGiveTheirTextures) {
    auto manager = started();
    Sub brush;
    storeTexturePatternMd5(brush, texturePatternMd5List[19].data());
    storeBlurringTextureMd5(brush, blurringTextureMd5List[12].data());
    storeBrushPatternMd5(brush, brushPatternMd5List[140].data());
    EXPECT_EQ(manager->getTexturePatternTextureIndex(brush), 84 + 19);
    EXPECT_EQ(manager->getBlurringTextureTextureIndex(brush), 170 + 12);
    EXPECT_EQ(manager->getBrushPatternInfo(brush).textureIndex, 203 + 140);
    EXPECT_TRUE(manager->getBrushPatternInfo(brush).isPatternColor);
    const uint8_t unknown[16] = {7};
    storeTexturePatternMd5(brush, unknown);
    storeBrushPatternMd5(brush, unknown);
    storeBlurringTextureMd5(brush, nullptr);
    EXPECT_EQ(manager->getTexturePatternTextureIndex(brush), 84);
    EXPECT_EQ(manager->getBlurringTextureTextureIndex(brush), 170);
    EXPECT_EQ(manager->getBrushPatternInfo(brush).textureIndex, 203 + getBrushTypeInfo(1).brushPatternNumber.number);
}

TEST_F(BrushArrayManagerTest, ImportedBrushesTakeTheArraysUnitAndTheNextIds) {
    auto manager = started();
    manager->setThicknessUnitPixel(false);
    Sub imported;
    getBrushTypeInfo(7).toBrushParameter(0, true, imported);
    imported.BrushId = 10500;
    manager->importBrushes({&imported});
    const std::vector<Sub*> custom = manager->getBrushList(1, 0);
    ASSERT_EQ(custom.size(), 1u);
    EXPECT_EQ(custom[0]->BrushId, 10000);
    EXPECT_EQ(custom[0]->ThicknessType, static_cast<int32_t>(BrushThicknessType::Ratio));
    EXPECT_FLOAT_EQ(custom[0]->Thickness, 0.08f);
    EXPECT_TRUE(file(U"BrushParameter.dat").exists()) << "the import is saved";

    BrushArrayChunk other;
    other.ArrayFlags = 0;
    auto incoming = std::make_unique<Sub>(imported);
    BrushArrayChunk::convertParameterToRatio(*incoming);
    other.CustomParameterArray.push_back(std::move(incoming));
    manager->mergeImportedBrushArrays({nullptr, nullptr, &other, nullptr}, false, true, {});
    EXPECT_EQ(idsOf(manager->getBrushList(1, 2)), (std::vector<int32_t>{10000}));
}

TEST_F(BrushArrayManagerTest, LockedBrushesReturnToTheirLockedCopies) {
    auto manager = started();
    for (int32_t id : {7, 9}) {
        Sub* brush = manager->findBrushParameter(0, id, true);
        brush->LockedParameter = std::make_unique<Sub>(*brush);
        brush->Flag2 |= Sub::kIsParametersLocked;
        brush->Opacity = 0.1f;
    }
    manager->setCurrentBrushId(0, 7);
    manager->restoreLockedParametersExceptCurrent(0);
    EXPECT_FLOAT_EQ(manager->findBrushParameter(0, 7, true)->Opacity, 0.1f) << "the current brush stays";
    EXPECT_FLOAT_EQ(manager->findBrushParameter(0, 9, true)->Opacity, 1.0f);
    manager->restoreLockedParameter(0, 7);
    EXPECT_FLOAT_EQ(manager->findBrushParameter(0, 7, true)->Opacity, 1.0f);
    EXPECT_TRUE(file(U"BrushParameter.dat").exists());
}

TEST_F(BrushArrayManagerTest, UpgradeSaveRunsForOldVersionsAndTheFirstLaunch) {
    auto manager = started();
    struct Case {
        bool firstLaunch;
        const char32_t* version;
        bool saved;
    };
    const Case cases[] = {{false, U"60000", false}, {false, U"1.2", false}, {false, U"", false},
                          {false, U"59999", true},  {true, U"", true},     {true, U"60000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(brelo::String(c.version).toUtf8());
        for (const char32_t* name : {U"BrushParameter.dat", U"EraserParameter.dat", U"SmudgeParameter.dat", U"BlurParameter.dat"}) {
            if (file(name).exists()) {
                file(name).remove();
            }
        }
        manager->saveBrushArraysAfterUpgrade(c.firstLaunch, c.version);
        EXPECT_EQ(file(U"BrushParameter.dat").exists(), c.saved);
        EXPECT_EQ(file(U"BlurParameter.dat").exists(), c.saved);
    }
}

}  // namespace
}  // namespace veskpaint
