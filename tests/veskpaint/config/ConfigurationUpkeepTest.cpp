#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "ConfigurationTestSupport.h"
#include "brelo/io/File.h"
#include "tests/support/WaitSupport.h"
#include "veskpaint/chunk/AcquiredBrushPatternNoSubChunk.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"
#include "veskpaint/chunk/EffectConfigurationSubChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"

namespace veskpaint {
namespace {

using configtest::Bytes;
using configtest::bodyOf;
using configtest::framed;
using configtest::readConfiguration;
using configtest::withPositions;
using configtest::written;

std::vector<int32_t> paletteIds(const ConfigurationChunk& record) {
    std::vector<int32_t> ids;
    for (const auto& set : record.getColorPaletteSets()) {
        ids.push_back(set->PaletteID);
    }
    return ids;
}

// A record read from a body that holds palette sets with these ids and this order.
std::unique_ptr<ConfigurationChunk> withPalettes(const std::vector<int32_t>& ids, const std::vector<int32_t>& order) {
    std::vector<std::unique_ptr<ColorPaletteSetSubChunk>> sets;
    for (int32_t id : ids) {
        sets.push_back(std::make_unique<ColorPaletteSetSubChunk>());
        sets.back()->PaletteID = id;
        sets.back()->PaletteName = brelo::String(U"set ") + brelo::String::fromInt(id);
    }
    const Bytes lists = written([&sets, &order](ChunkOutputStream& out) {
        out.writeSubChunks(sets);
        out.writeIntArray(order);
    });
    ConfigurationChunk defaults;
    return readConfiguration(framed(withPositions(bodyOf(defaults), 237, 238, lists)));
}

class ConfigurationUpkeepTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/configuration-upkeep-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        scope = std::make_unique<configtest::DataFolderScope>(folder);
    }
    void TearDown() override {
        scope.reset();
        brelo::File(brelo::String::fromUtf8Text(folder)).remove();
    }

    // Whether the record counted as modified: save(false) writes only then.
    bool saveWrites(ConfigurationChunk& record) const {
        const std::string file = folder + "/.settings/settings.dat";
        unlink(file.c_str());
        record.save(false);
        struct stat status {};
        return stat(file.c_str(), &status) == 0;
    }

    std::string folder;
    std::unique_ptr<configtest::DataFolderScope> scope;
};

TEST_F(ConfigurationUpkeepTest, EffectConfigurationIsHandedOutAsACopy) {
    ConfigurationChunk record;
    auto effect = std::make_unique<EffectConfigurationSubChunk>();
    effect->EffectType = 5;
    effect->Flag = 0x11;
    record.setEffectConfiguration(std::move(effect));

    auto copy = record.getEffectConfiguration(5);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Flag, 0x11);
    auto wide = record.getEffectConfiguration(0x10005);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Flag, 0x11);
    EXPECT_EQ(record.getEffectConfiguration(6), nullptr);

    copy->Flag = 0x22;
    EXPECT_EQ(record.getEffectConfiguration(5)->Flag, 0x11);
}

TEST_F(ConfigurationUpkeepTest, RemovingAnAcquiredPatternTakesTheFirstMatch) {
    ConfigurationChunk record;
    record.addAcquiredBrushPatternNos({3, 4, 5});
    record.save(true);
    record.removeAcquiredBrushPatternNo(9);
    EXPECT_FALSE(saveWrites(record));
    record.removeAcquiredBrushPatternNo(4);
    EXPECT_TRUE(saveWrites(record));
    std::vector<int32_t> numbers;
    for (const auto& entry : record.getAcquiredBrushPatternNos()) {
        numbers.push_back(entry->getBrushPatternNo());
    }
    EXPECT_EQ(numbers, std::vector<int32_t>({3, 5}));
}

TEST_F(ConfigurationUpkeepTest, RemovingAPaletteSetTakesItsFirstPlaceInTheOrder) {
    auto record = withPalettes({4, 7}, {7, 4, 7});
    EXPECT_FALSE(record->removeColorPaletteSet(9));
    EXPECT_FALSE(saveWrites(*record));
    EXPECT_EQ(record->getColorPaletteSetOrder(), std::vector<int32_t>({7, 4, 7}));

    EXPECT_TRUE(record->removeColorPaletteSet(7));
    EXPECT_TRUE(saveWrites(*record));
    EXPECT_EQ(paletteIds(*record), std::vector<int32_t>({4}));
    EXPECT_EQ(record->getColorPaletteSetOrder(), std::vector<int32_t>({4, 7}));
}

TEST_F(ConfigurationUpkeepTest, NormalisedPaletteIdsFollowTheListAndKeepTheDisplayOrder) {
    struct Case {
        std::vector<int32_t> ids;
        std::vector<int32_t> order;
        std::vector<int32_t> expectedOrder;
    };
    const Case cases[] = {
        {{5, 2, 9}, {9, 7, 5}, {2, 0, 1}},  // 7 has no set and goes; 2 was missing and comes last
        {{1, 0}, {0, 1}, {1, 0}},           // swapped ids keep their display places
        {{0, 1, 2}, {2, 1, 0}, {2, 1, 0}},
        {{8}, {}, {0}},
        {{}, {3, 4}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ids) + " " + ::testing::PrintToString(c.order));
        auto record = withPalettes(c.ids, c.order);
        record->save(true);
        record->normalizeColorPaletteSets();
        EXPECT_TRUE(saveWrites(*record));
        std::vector<int32_t> positions;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            positions.push_back(static_cast<int32_t>(i));
        }
        EXPECT_EQ(paletteIds(*record), positions);
        EXPECT_EQ(record->getColorPaletteSetOrder(), c.expectedOrder);
        // The sets themselves stay where they were.
        const auto sets = record->getColorPaletteSets();
        for (size_t i = 0; i < sets.size(); ++i) {
            EXPECT_EQ(sets[i]->PaletteName, brelo::String(U"set ") + brelo::String::fromInt(c.ids[i]));
        }
    }
}

TEST_F(ConfigurationUpkeepTest, FloatingWindowKindAndCrashCounterUpkeep) {
    ConfigurationChunk record;
    for (int32_t kind : {1, 2, 3}) {
        record.bringCanvasFloatingWindowToFront(kind);
    }
    record.save(true);
    record.removeFloatingWindowKind(2);
    EXPECT_TRUE(saveWrites(record));
    EXPECT_EQ(record.getCanvasFloatingWindowOrder(), std::vector<int32_t>({1, 3}));

    record.incrementMemoryCrashFreeCount();
    record.incrementMemoryCrashFreeCount();
    EXPECT_EQ(record.getMemoryCrashFreeCount(), 2);
    record.save(true);
    record.resetMemoryCrashFreeCount();
    EXPECT_TRUE(saveWrites(record));
    EXPECT_EQ(record.getMemoryCrashFreeCount(), 0);
}

// A record whose stylus settings all differ from the reset values.
std::unique_ptr<ConfigurationChunk> stylusConfigured() {
    IntegerChunkSubChunk<IntegerIntegerSubChunk> group;
    group.Key = 14;
    group.Values.push_back(std::make_unique<IntegerIntegerSubChunk>());
    group.Values.back()->Key = 1;
    group.Values.back()->Value = 2;
    const Bytes configurations = written([&group](ChunkOutputStream& out) {
        out.writeInt(1);
        group.serialize(out);
    });
    ConfigurationChunk defaults;
    auto record = readConfiguration(framed(withPositions(bodyOf(defaults), 69, 69, configurations)));
    record->setSelectionPalmRejectionType(3);
    record->setLastSelectionPalmRejectionType(12, 2);
    record->setDigitalStylusButton1Function(3);
    record->setDigitalStylusButton2Function(4);
    record->resizeStylusTabletButtonFunctions(3);
    record->setStylusTabletButtonFunction(1, 7);
    record->setDigitalStylusDisplayBrushSize(false);
    record->setConfigurationFlag(ConfigurationChunk::kFlagStylusDisplayCross | ConfigurationChunk::kFlagStylusBarrelRoll | 0x1,
                                 true);
    record->setSelectionBrushCursorType(5);
    return record;
}

TEST_F(ConfigurationUpkeepTest, StylusResetRestoresEveryStylusSetting) {
    auto record = stylusConfigured();
    ASSERT_EQ(record->getDigitalStylusConfigurations().size(), 1u);
    record->resetDigitalStylusSettings();

    EXPECT_EQ(record->getSelectionPalmRejectionType(), 0);
    EXPECT_TRUE(record->getDigitalStylusConfigurations().empty());
    EXPECT_EQ(record->getLastSelectionPalmRejectionType(12), 0);
    EXPECT_EQ(record->getDigitalStylusButton1Function(), 11);
    EXPECT_EQ(record->getDigitalStylusButton2Function(), 11);
    ASSERT_EQ(record->getStylusTabletButtonFunctionCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(record->getStylusTabletButtonFunction(i), 10);
    }
    EXPECT_TRUE(record->getDigitalStylusDisplayBrushSize());
    EXPECT_FALSE(record->getConfigurationFlag(ConfigurationChunk::kFlagStylusDisplayCross));
    EXPECT_FALSE(record->getConfigurationFlag(ConfigurationChunk::kFlagStylusBarrelRoll));
    EXPECT_TRUE(record->getConfigurationFlag(0x1));
    EXPECT_EQ(record->getSelectionBrushCursorType(), 2);
    // The palm rejection table is empty again, also in its lookup index.
    record->setLastSelectionPalmRejectionType(12, 1);
    EXPECT_EQ(record->getLastSelectionPalmRejectionType(12), 1);

    // A reset of settings that already hold their reset values still counts as a change.
    ConfigurationChunk fresh;
    fresh.save(true);
    fresh.resetDigitalStylusSettings();
    EXPECT_TRUE(saveWrites(fresh));
}

// Another thread copies the record while it is reset again and again: every copy holds the
// settings either wholly before or wholly after a reset.
TEST_F(ConfigurationUpkeepTest, StylusResetIsSeenWholeByOtherThreads) {
    auto record = stylusConfigured();
    std::atomic<bool> done{false};
    std::atomic<int> copies{0};
    std::atomic<int> halfDone{0};
    std::thread observer([&] {
        while (!done.load()) {
            auto copy = record->clone();
            const auto& snapshot = static_cast<const ConfigurationChunk&>(*copy);
            const bool firstStepDone = snapshot.getSelectionPalmRejectionType() == 0;
            const bool lastStepsDone =
                snapshot.getDigitalStylusButton1Function() == 11 && snapshot.getSelectionBrushCursorType() == 2;
            if (firstStepDone && !lastStepsDone) {
                halfDone.fetch_add(1);
            }
            copies.fetch_add(1);
        }
    });
    constexpr int kResets = 2000;
    for (int i = 0; i < kResets; ++i) {
        // Set up in the reverse order of the reset, so that set-up never looks half reset.
        record->setSelectionPalmRejectionType(3);
        record->setDigitalStylusButton1Function(3);
        record->setSelectionBrushCursorType(5);
        record->resetDigitalStylusSettings();
    }
    const bool observed = brelo::testing::waitUntil([&copies] { return copies.load() >= 50; });
    done.store(true);
    observer.join();
    EXPECT_TRUE(observed);
    EXPECT_EQ(halfDone.load(), 0);
}

}  // namespace
}  // namespace veskpaint
