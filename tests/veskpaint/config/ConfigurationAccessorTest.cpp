#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "ConfigurationTestSupport.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"
#include "veskpaint/chunk/FillParameterSubChunk.h"
#include "veskpaint/chunk/GradationDataSubChunk.h"
#include "veskpaint/chunk/MangaManuscriptPresetSubChunk.h"
#include "veskpaint/chunk/PressureGraphSubChunk.h"
#include "veskpaint/chunk/SpecialParameterSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"

namespace veskpaint {
namespace {

class ConfigurationAccessorTest : public ::testing::Test {
protected:
    // A record that counts as saved: nothing changed since.
    std::unique_ptr<ConfigurationChunk> savedRecord() {
        auto record = std::make_unique<ConfigurationChunk>();
        record->save(true);
        return record;
    }

    configtest::SettingsFolder folder;
};

double localTime(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    std::tm at{};
    at.tm_year = year - 1900;
    at.tm_mon = month - 1;
    at.tm_mday = day;
    at.tm_hour = hour;
    at.tm_min = minute;
    at.tm_sec = second;
    at.tm_isdst = -1;
    return static_cast<double>(std::mktime(&at));
}

TEST_F(ConfigurationAccessorTest, FlagWordsChangeOnlyWhatTheMaskSays) {
    auto record = savedRecord();
    record->setConfigurationFlag(0x3, true);
    EXPECT_TRUE(folder.saveWrites(*record));
    record->setConfigurationFlag(0x3, true);
    EXPECT_FALSE(folder.saveWrites(*record)) << "all bits already set";
    record->setConfigurationFlag(0x30, false);
    EXPECT_FALSE(folder.saveWrites(*record)) << "no bit set to clear";

    record->setTipsFlag(0x1, true);
    folder.saveWrites(*record);
    record->setTipsFlag(0x3, true);
    EXPECT_EQ(record->getTipsFlag(), 0x1) << "one bit of the mask was set already";
    EXPECT_FALSE(folder.saveWrites(*record));
    record->setTipsFlag(0x3, false);
    EXPECT_EQ(record->getTipsFlag(), 0);
    EXPECT_TRUE(folder.saveWrites(*record));

    record->setTipsFlag2(uint64_t{1} << 40, true);
    EXPECT_TRUE(record->getTipsFlag2(uint64_t{1} << 40));
    EXPECT_EQ(record->getTipsFlag2(), int64_t{1} << 40);

    // The default migration word holds bit 1 only.
    EXPECT_TRUE(record->isMigrationFlagSet(0x2));
    EXPECT_FALSE(record->isMigrationFlagSet(0x3));

    record->setToolPosition(2);
    EXPECT_EQ(record->getToolPosition(), 2);
    EXPECT_TRUE(record->getConfigurationFlag(0x8));
    EXPECT_TRUE(record->getConfigurationFlag(0x3)) << "bits around the tool position keep their value";
    record->setDefaultZoomingMode(7);
    EXPECT_EQ(record->getDefaultZoomingMode(), 2);
    record->setDefaultZoomingMode(1);
    EXPECT_EQ(record->getDefaultZoomingMode(), 1);
}

TEST_F(ConfigurationAccessorTest, ValidatedReadsGiveTheirDefaults) {
    ConfigurationChunk record;
    const std::vector<std::pair<int32_t, int32_t>> columns{{0, 2}, {1, 1}, {3, 3}, {4, 2}, {-1, 2}};
    for (const auto& [stored, read] : columns) {
        SCOPED_TRACE(stored);
        record.setDesiredColumnCount(stored);
        EXPECT_EQ(record.getDesiredColumnCount(), read);
    }
    record.setLastEffectCategory(12);
    EXPECT_EQ(record.getLastEffectCategory(), 12);
    record.setLastEffectCategory(13);
    EXPECT_EQ(record.getLastEffectCategory(), 0);
    record.setLastAdjustmentLayerCategory(-1);
    EXPECT_EQ(record.getLastAdjustmentLayerCategory(), 0) << "0xFFFF compared without sign";
    record.setLastEffect(0x1FFFE);
    EXPECT_EQ(record.getLastEffect(), 0xFFFE) << "the low 16 bits, widened without sign";

    record.setCanvasViewBackgroundColor(brelo::Color(0x12, 0x34, 0x56, 0x00));
    EXPECT_EQ(record.getCanvasViewBackgroundColor(), brelo::Color(0x12, 0x34, 0x56, 0xFF));

    EXPECT_FALSE(record.getIsLargeMemoryDevice());
    record.setRamSize(2700000000LL);
    EXPECT_TRUE(record.getIsLargeMemoryDevice());
    EXPECT_FALSE(record.getHasCreateFolderPopupDisplayDate());
    record.setLastCreateFolderPopupDisplayDate(std::nan(""));
    EXPECT_TRUE(record.getHasCreateFolderPopupDisplayDate());
    EXPECT_EQ(ConfigurationChunk::getDefaultPalmRejectionType(12, true), 1);
    EXPECT_EQ(ConfigurationChunk::getDefaultPalmRejectionType(12, false), 2);
    EXPECT_EQ(ConfigurationChunk::getDefaultPalmRejectionType(17, false), 3);
    EXPECT_EQ(ConfigurationChunk::getDefaultPalmRejectionType(9, false), 0);
}

TEST_F(ConfigurationAccessorTest, SettersMarkOnlyRealChanges) {
    auto record = savedRecord();
    record->setFreeCanvasWidth(1000);
    record->setTwitterId(brelo::String());
    record->setNoticePublish(true);
    EXPECT_FALSE(folder.saveWrites(*record)) << "every value equals the stored one";

    record->setFreeDpiCanvasWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(folder.saveWrites(*record));
    record->setFreeDpiCanvasWidth(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(folder.saveWrites(*record)) << "NaN never equals what is stored";

    record->setTextureCacheSize(record->getTextureCacheSize());
    EXPECT_TRUE(folder.saveWrites(*record)) << "memory sizes are stored without comparing";

    record->setIsStatisticsSent(true);
    EXPECT_FALSE(folder.saveWrites(*record)) << "the statistics mark waits for another save";
    EXPECT_TRUE(record->getIsStatisticsSent());
    record->setConfigurationWindowScrollPosition(2, 40.0f);
    record->setColorPaletteScrollPosition(3.0f);
    EXPECT_FALSE(folder.saveWrites(*record));
    EXPECT_EQ(record->getConfigurationWindowScrollPosition(2), 40.0f);
    record->setConfigurationWindowScrollPosition(5, 1.0f);
    EXPECT_EQ(record->getConfigurationWindowScrollPosition(5), 0.0f);
}

// Indexes outside the fixed lists read the default and write nothing.
TEST_F(ConfigurationAccessorTest, IndexOutsideFixedListsReadsDefaultAndWritesNothing) {
    auto record = savedRecord();
    record->resizeStylusTabletButtonFunctions(2);
    record->setStylusTabletButtonFunction(1, 4);
    folder.saveWrites(*record);

    struct Case {
        const char* name;
        std::function<void(ConfigurationChunk&)> probe;
    };
    const std::vector<Case> cases{
        {"canvas size row 12",
         [](ConfigurationChunk& r) {
             EXPECT_EQ(r.getCanvasSizeRowParameter(12), brelo::Vector(0.0f, 0.0f));
             r.setCanvasSizeRowParameter(12, brelo::Vector(300.0f, 400.0f));
         }},
        {"canvas size row -1",
         [](ConfigurationChunk& r) {
             EXPECT_EQ(r.getCanvasSizeRowParameter(-1), brelo::Vector(0.0f, 0.0f));
             r.setCanvasSizeRowParameter(-1, brelo::Vector(300.0f, 400.0f));
         }},
        {"stylus button 2 of 2",
         [](ConfigurationChunk& r) {
             EXPECT_EQ(r.getStylusTabletButtonFunction(2), ConfigurationChunk::kDefaultTabletButtonFunction);
             r.setStylusTabletButtonFunction(2, 7);
             r.setStylusTabletButtonFunction(-1, 7);
             EXPECT_EQ(r.getStylusTabletButtonFunctionCount(), 2);
         }},
        {"fill parameter 7",
         [](ConfigurationChunk& r) {
             FillParameterSubChunk read(FillParameterSubChunk::kFloodFill);
             read.Expantion = 9.0f;
             r.getFillParameter(7, read);
             EXPECT_TRUE(read.equals(FillParameterSubChunk(7)));
             read.Expantion = 5.0f;
             r.setFillParameter(7, read);
             r.setFillParameter(-3, read);
         }},
        {"stabilization 5 and 0x10005",
         [](ConfigurationChunk& r) {
             StabilizationSubChunk read;
             read.Value = 8.0f;
             r.getStabilization(5, read);
             EXPECT_TRUE(read.isEqual(StabilizationSubChunk()));
             read.Value = 3.0f;
             r.setStabilization(5, read);
             r.setStabilization(0x10005, read);
         }},
        {"special parameter of a mode without an entry",
         [](ConfigurationChunk& r) {
             auto read = r.getSpecialParameter(SpecialParameterSubChunk::kMosaic);
             ASSERT_NE(read, nullptr);
             EXPECT_EQ(read->SpecialType, SpecialParameterSubChunk::kMosaic);
             r.setSpecialParameterValue(SpecialParameterSubChunk::kMosaic, std::make_unique<StabilizationSubChunk>());
             EXPECT_EQ(r.getSpecialParameter(99)->SpecialType, 99);
         }},
        {"manuscript preset type 10 and -1",
         [](ConfigurationChunk& r) {
             EXPECT_EQ(r.getLastMangaManuscriptPreset(10), nullptr);
             EXPECT_EQ(r.findOrAddLastMangaManuscriptPreset(-1), nullptr);
             EXPECT_EQ(ConfigurationChunk::getDefaultMangaManuscriptPreset(10), nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.probe(*record);
        EXPECT_FALSE(folder.saveWrites(*record));
    }
    // What is inside the lists is untouched.
    EXPECT_EQ(record->getStylusTabletButtonFunction(1), 4);
    StabilizationSubChunk fifth;
    record->getStabilization(4, fifth);
    EXPECT_TRUE(fifth.isEqual(StabilizationSubChunk()));
    FillParameterSubChunk last;
    record->getFillParameter(6, last);
    EXPECT_TRUE(last.equals(FillParameterSubChunk(6)));
}

TEST_F(ConfigurationAccessorTest, IndexedValuesInsideTheListsAreStored) {
    auto record = savedRecord();
    record->setCanvasSizeRowParameter(3, brelo::Vector(1200.7f, 800.2f));
    EXPECT_EQ(record->getCanvasSizeRowParameter(3), brelo::Vector(1200.0f, 800.0f)) << "whole pixels";
    EXPECT_TRUE(folder.saveWrites(*record));
    record->setCanvasSizeRowParameter(3, brelo::Vector(1200.0f, 800.0f));
    EXPECT_FALSE(folder.saveWrites(*record));
    record->setCanvasSizeRowParameter(4, brelo::Vector(std::nanf(""), 1e30f));
    EXPECT_EQ(record->getCanvasSizeRowParameter(4),
              brelo::Vector(0.0f, static_cast<float>(std::numeric_limits<int32_t>::max())));

    FillParameterSubChunk fill(FillParameterSubChunk::kFloodFill);
    fill.Expantion = 3.0f;
    record->setFillParameter(1, fill);
    EXPECT_TRUE(folder.saveWrites(*record));
    record->setFillParameter(1, fill);
    EXPECT_FALSE(folder.saveWrites(*record));
    FillParameterSubChunk read;
    record->getFillParameter(1, read);
    EXPECT_EQ(read.Expantion, 3.0f);

    StabilizationSubChunk stabilization;
    stabilization.Value = 6.0f;
    record->setStabilization(0x10002, stabilization);  // the index is taken as 16 bits
    StabilizationSubChunk back;
    record->getStabilization(2, back);
    EXPECT_EQ(back.Value, 6.0f);
}

TEST_F(ConfigurationAccessorTest, EditDaysCountFromFourInTheMorning) {
    ConfigurationChunk record;
    record.setFirstEditTime(localTime(2026, 3, 10, 10));
    const double boundary = localTime(2026, 3, 11, 4);
    EXPECT_EQ(record.getEditDayIndex(boundary - 3600.0), 0);
    EXPECT_EQ(record.getEditDayIndex(boundary), 0);
    EXPECT_EQ(record.getEditDayIndex(boundary + 1.0), 1);
    EXPECT_EQ(record.getEditDayIndex(localTime(2026, 3, 12, 4)), 1);
    EXPECT_EQ(record.getEditDayIndex(localTime(2026, 3, 12, 4, 0, 1)), 2);

    record.setFirstEditTime(localTime(2026, 3, 10, 2));
    EXPECT_EQ(record.getEditDayIndex(localTime(2026, 3, 10, 4, 0, 1)), 1) << "before 04:00 the same day's boundary";

    EXPECT_EQ(record.getContinuousEditDayCount(), 1) << "no day marked";
    for (int day : {1, 2, 3}) {
        record.setEditDay(day);
    }
    EXPECT_EQ(record.getContinuousEditDayCount(), 4);
    EXPECT_EQ(record.getEditDayIndexAfterContinuousDays(localTime(2026, 3, 15, 5)), 6 - 4 + 1);
    ConfigurationChunk gap;
    gap.setEditDay(1);
    gap.setEditDay(3);
    EXPECT_EQ(gap.getContinuousEditDayCount(), -1);
}

TEST_F(ConfigurationAccessorTest, EditDayMarksEvenWhenTheBitIsSet) {
    auto record = savedRecord();
    record->setEditDay(33);
    record->setEditDay(0);
    EXPECT_FALSE(folder.saveWrites(*record));
    record->setEditDay(1);
    folder.saveWrites(*record);
    record->setEditDay(1);
    EXPECT_TRUE(folder.saveWrites(*record));
}

TEST_F(ConfigurationAccessorTest, FloatingWindowZeroFollowsTheFlagUntilItHasARecord) {
    ConfigurationChunk record;
    record.setConfigurationFlag(0x20000, true);
    EXPECT_TRUE(record.getIsCanvasFloatingWindowVisible(0));
    record.setIsCanvasFloatingWindowVisible(0, false);
    EXPECT_FALSE(record.getConfigurationFlag(0x20000));

    record.setCanvasFloatingWindowSetting(0, record.getCanvasFloatingWindowSetting(0));
    record.setConfigurationFlag(0x20000, true);
    EXPECT_FALSE(record.getIsCanvasFloatingWindowVisible(0)) << "the record holds type 0 now";
    record.setIsCanvasFloatingWindowVisible(0, true);
    EXPECT_TRUE(record.getIsCanvasFloatingWindowVisible(0));
}

TEST_F(ConfigurationAccessorTest, ReferenceWindowMovesIntoTheFloatingWindowsOnce) {
    ConfigurationChunk record;
    record.setConfigurationFlag(0x20000, true);
    // The stored reference window: position (100000, 0), size 200 x 200.
    record.moveReferenceWindowToFloatingWindow(10.0f, 20.0f, 1000.0f, 800.0f);
    const CanvasFloatingWindowPlacement placement = record.getCanvasFloatingWindowSetting(0);
    EXPECT_EQ(placement.Origin, 6);
    EXPECT_EQ(placement.Position, brelo::Vector(100000.0f + 100.0f - 1010.0f, 100.0f - 20.0f));
    EXPECT_EQ(placement.Size, brelo::Vector(200.0f, 200.0f));
    EXPECT_TRUE(record.getIsCanvasFloatingWindowVisible(0));
    EXPECT_EQ(record.getCanvasFloatingWindowOrder().back(), 0);

    record.setIsCanvasFloatingWindowVisible(0, false);
    record.moveReferenceWindowToFloatingWindow(0.0f, 0.0f, 10.0f, 10.0f);
    EXPECT_EQ(record.getCanvasFloatingWindowSetting(0).Position, placement.Position) << "moved once only";
    EXPECT_FALSE(record.getIsCanvasFloatingWindowVisible(0));
}

TEST_F(ConfigurationAccessorTest, HistoriesKeepTwentyMostRecentFirst) {
    auto record = savedRecord();
    record->addEffectHistory(3);
    EXPECT_FALSE(folder.saveWrites(*record)) << "the first value of an empty history";
    record->addEffectHistory(5);
    folder.saveWrites(*record);
    record->addEffectHistory(5);
    EXPECT_FALSE(folder.saveWrites(*record)) << "the front value again";
    record->addEffectHistory(3);
    EXPECT_TRUE(folder.saveWrites(*record));
    std::vector<int16_t> history;
    record->getEffectHistory(history);
    EXPECT_EQ(history, (std::vector<int16_t>{3, 5}));

    for (int type = 100; type < 120; ++type) {
        record->addAdjustmentLayerHistory(type);
    }
    record->addAdjustmentLayerHistory(0x10007);
    std::vector<int16_t> adjustments{-1};
    record->getAdjustmentLayerHistory(adjustments);
    ASSERT_EQ(adjustments.size(), 21u) << "appended to what the caller had";
    EXPECT_EQ(adjustments[1], 7);
    EXPECT_EQ(adjustments[2], 119);
    EXPECT_EQ(adjustments.back(), 101) << "100, the oldest, was dropped";
}

TEST_F(ConfigurationAccessorTest, ListsAndTablesOfTheConfiguration) {
    auto record = savedRecord();
    GradationDataSubChunk gradation;
    gradation.FunctionType = 2;
    GradationDataSubChunk other;
    other.FunctionType = 1;
    record->addGradationData(gradation);
    record->addGradationData(other);
    record->addGradationData(gradation);
    EXPECT_EQ(record->removeGradationData(gradation), 2);
    EXPECT_EQ(record->removeGradationData(gradation), 0);
    ASSERT_EQ(record->getGradationDataList().size(), 1u);

    folder.saveWrites(*record);
    record->setLastSelectionPalmRejectionType(0, 2);
    EXPECT_FALSE(folder.saveWrites(*record));
    record->setFileDialogLastFilterIndex(3, 1);
    EXPECT_TRUE(folder.saveWrites(*record));
    record->setFileDialogLastFilterIndex(3, 1);
    EXPECT_FALSE(folder.saveWrites(*record));
    EXPECT_EQ(record->getFileDialogLastFilterIndex(3), 1);

    record->addAcquiredBrushPatternNos({0, -4, 12});
    record->addAcquiredBrushPatternNos({12});
    const auto patterns = record->getAcquiredBrushPatternNos();
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0]->getBrushPatternNo(), 12);

    const std::vector<brelo::Vector> curve{{0.0f, 0.0f}, {1.0f, 1.0f}};
    record->setPressureGraph(7, curve);
    folder.saveWrites(*record);
    record->setPressureGraph(7, curve);
    EXPECT_TRUE(folder.saveWrites(*record)) << "a graph is stored without comparing";
    record->setPressureGraph(0, curve);
    EXPECT_EQ(record->getPressureGraph(0), nullptr);
    ASSERT_NE(record->getPressureGraph(7), nullptr);
    EXPECT_EQ(record->getPressureGraph(7)->pressureGraph.size(), 2u);
}

TEST_F(ConfigurationAccessorTest, ManuscriptPresetsComeFromTheBuiltInTable) {
    const MangaManuscriptPresetSubChunk* found =
        ConfigurationChunk::findDefaultMangaManuscriptPresetBySize(brelo::Vector(2122.0f, 2976.0f));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getPresetType(), 0);
    EXPECT_EQ(ConfigurationChunk::findDefaultMangaManuscriptPresetBySize(brelo::Vector(2122.0f, 2977.0f)), nullptr);
    const MangaManuscriptPresetSubChunk* american = ConfigurationChunk::getDefaultMangaManuscriptPreset(9);
    ASSERT_NE(american, nullptr);
    EXPECT_EQ(american->getDpi(), 600.0f);
    EXPECT_EQ(american->getManuscriptHeight(UnitType::Millimeter), 391.0f);

    auto record = savedRecord();
    auto preset = record->getLastMangaManuscriptPreset(4);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->getManuscriptWidth(UnitType::Millimeter), 210.0f);
    EXPECT_TRUE(folder.saveWrites(*record)) << "the missing type was added";
    EXPECT_NE(record->getLastMangaManuscriptPreset(4), nullptr);
    EXPECT_FALSE(folder.saveWrites(*record)) << "added once";
}

// Eight threads use the accessors while the main thread saves over and over; the sanitizer
// build checks that every access is guarded.
TEST_F(ConfigurationAccessorTest, EightThreadsUseAccessorsWhileOneSaves) {
    ConfigurationChunk record;
    std::atomic<int> running{8};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&record, &running, t] {
            for (int i = 0; i < 200; ++i) {
                record.setFreeCanvasWidth(1000 + i);
                record.setConfigurationFlag(1u << (t % 4), i % 2 == 0);
                record.addEffectHistory(t * 100 + i % 30);
                record.setFileDialogLastFilterIndex(t, i);
                record.setTwitterAccount(brelo::String::fromInt(i));
                record.setCanvasSizeRowParameter(t, brelo::Vector(static_cast<float>(i), 10.0f));
                record.setTipsFlag2(uint64_t{1} << (i % 64), true);
                (void)record.getTwitterAccount();
                (void)record.getCanvasSizeRowParameter(t);
                (void)record.isMigrationFlagSet(2);
                (void)record.getIsStatisticsSent();
                record.setIsStatisticsSent(i % 3 == 0);
                std::vector<int16_t> history;
                record.getEffectHistory(history);
                EXPECT_LE(history.size(), 20u);
            }
            running.fetch_sub(1);
        });
    }
    int saves = 0;
    while (running.load() > 0 || saves == 0) {
        record.save(false);
        ++saves;
    }
    for (auto& thread : threads) {
        thread.join();
    }
    record.save(false);
    EXPECT_GE(saves, 1);
    EXPECT_EQ(record.getFileDialogLastFilterIndex(7), 199);
}

}  // namespace
}  // namespace veskpaint
