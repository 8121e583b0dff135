#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConfigurationTestSupport.h"
#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"

namespace veskpaint {
namespace {

std::unique_ptr<ColorPaletteSetSubChunk> paletteOf(const char32_t* name, int colors, uint8_t shade = 1) {
    auto set = std::make_unique<ColorPaletteSetSubChunk>();
    set->PaletteName = name;
    for (int i = 0; i < colors; ++i) {
        auto color = std::make_unique<ColorSubChunk>();
        color->Color = brelo::Color(shade, static_cast<uint8_t>(i), 0, 255);
        color->isSet = true;
        set->PaletteColors.push_back(std::move(color));
    }
    return set;
}

std::vector<int32_t> idsOf(const ConfigurationChunk& record) {
    std::vector<int32_t> ids;
    for (const auto& set : record.getColorPaletteSets()) {
        ids.push_back(set->PaletteID);
    }
    return ids;
}

class ConfigurationPaletteTest : public ::testing::Test {
protected:
    configtest::SettingsFolder folder;
};

TEST_F(ConfigurationPaletteTest, AddedSetsTakeTheLowestFreeId) {
    ConfigurationChunk record;
    ColorPaletteSetSubChunk* first = record.addColorPaletteSet(-1, paletteOf(U"a", 1));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->PaletteID, 0);
    EXPECT_EQ(record.getColorPaletteSetOrder(), (std::vector<int32_t>{0}));

    record.addColorPaletteSet(0, paletteOf(U"b", 1));
    EXPECT_EQ(record.getColorPaletteSetOrder(), (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(record.addColorPaletteSet(3, paletteOf(U"c", 1)), nullptr);
    EXPECT_EQ(record.addColorPaletteSet(-2, paletteOf(U"c", 1)), nullptr);
    EXPECT_EQ(idsOf(record), (std::vector<int32_t>{0, 1}));

    // Ids {0, 2}: the next is 1; {5, 7}: 0.
    struct Case {
        std::vector<int32_t> stored;
        int32_t next;
    };
    for (const Case& c : {Case{{0, 2}, 1}, Case{{0, 1}, 2}, Case{{5, 7}, 0}}) {
        ConfigurationChunk table;
        for (size_t i = 0; i < c.stored.size(); ++i) {
            table.addColorPaletteSet(-1, paletteOf(U"x", 0));
        }
        auto sets = table.getColorPaletteSets();
        for (size_t i = 0; i < sets.size(); ++i) {
            auto renamed = std::make_unique<ColorPaletteSetSubChunk>(*sets[i]);
            renamed->PaletteID = c.stored[i];
            table.replaceColorPaletteSet(sets[i]->PaletteID, std::move(renamed));
        }
        table.setColorPaletteSetOrder(c.stored);
        EXPECT_EQ(table.addColorPaletteSet(-1, paletteOf(U"y", 0))->PaletteID, c.next);
    }
}

TEST_F(ConfigurationPaletteTest, MergePadsTheTargetToARowOfEight) {
    struct Case {
        int targetColors;
        size_t merged;
    };
    for (const Case& c : {Case{10, 19}, Case{16, 19}, Case{0, 3}}) {
        SCOPED_TRACE(c.targetColors);
        ConfigurationChunk record;
        record.addColorPaletteSet(-1, paletteOf(U"target", c.targetColors, 1));
        record.addColorPaletteSet(-1, paletteOf(U"source", 3, 2));
        auto before = record.getColorPaletteSet(0);
        record.mergeColorPaletteSets(0, 1, false);
        auto merged = record.getColorPaletteSet(0);
        ASSERT_NE(merged, nullptr);
        ASSERT_EQ(merged->PaletteColors.size(), c.merged);
        EXPECT_EQ(merged->PaletteName, brelo::String(U"target"));
        EXPECT_EQ(merged->Expanded, before->Expanded);
        const size_t sourceStart = c.merged - 3;
        for (size_t i = static_cast<size_t>(c.targetColors); i < sourceStart; ++i) {
            EXPECT_FALSE(merged->PaletteColors[i]->isSet) << "padding slot " << i;
        }
        EXPECT_EQ(merged->PaletteColors[sourceStart]->Color.r, 2);
        EXPECT_EQ(record.getColorPaletteSet(1), nullptr);
        EXPECT_EQ(record.getColorPaletteSetOrder(), (std::vector<int32_t>{0}));
    }
    ConfigurationChunk named;
    named.addColorPaletteSet(-1, paletteOf(U"target", 1));
    named.addColorPaletteSet(-1, paletteOf(U"source", 1));
    named.mergeColorPaletteSets(0, 1, true);
    EXPECT_EQ(named.getColorPaletteSet(0)->PaletteName, brelo::String(U"source"));
}

TEST_F(ConfigurationPaletteTest, MergeErrorsChangeNothing) {
    ConfigurationChunk empty;
    struct Case {
        int32_t target;
        int32_t source;
        const char* message;
    };
    auto expectThrow = [](ConfigurationChunk& record, const Case& c) {
        SCOPED_TRACE(c.message);
        try {
            record.mergeColorPaletteSets(c.target, c.source, true);
            FAIL() << "merged";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ConfigurationChunk::kPaletteMergeError);
            EXPECT_EQ(e.getMessage().toUtf8(), c.message);
        }
    };
    expectThrow(empty, {1, 1, "targetPaletteId and sourcePaletteId are same"});
    expectThrow(empty, {0, 1, "paletteId not found"});

    auto record = std::make_unique<ConfigurationChunk>();
    record->addColorPaletteSet(-1, paletteOf(U"a", 2));
    record->addColorPaletteSet(-1, paletteOf(U"b", 2));
    record->setColorPaletteSetOrder({0});
    record->save(true);
    expectThrow(*record, {0, 1, "paletteId not found"});
    record->setColorPaletteSetOrder({0, 1, 4});
    record->save(true);
    expectThrow(*record, {0, 4, "paletteId not found"});
    record->setColorPaletteSetOrder({4, 0, 1});
    record->save(true);
    expectThrow(*record, {0, 4, "paletteSet not found"});
    EXPECT_FALSE(folder.saveWrites(*record));
    EXPECT_EQ(idsOf(*record), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(record->getColorPaletteSet(0)->PaletteColors.size(), 2u);
}

TEST_F(ConfigurationPaletteTest, ReplaceRemoveAllAndOrderMarks) {
    auto record = std::make_unique<ConfigurationChunk>();
    record->addColorPaletteSet(-1, paletteOf(U"a", 1));
    EXPECT_FALSE(record->replaceColorPaletteSet(5, paletteOf(U"z", 1)));
    auto replacement = paletteOf(U"renamed", 4);
    replacement->PaletteID = 0;
    EXPECT_TRUE(record->replaceColorPaletteSet(0, std::move(replacement)));
    EXPECT_EQ(record->getColorPaletteSet(0)->PaletteName, brelo::String(U"renamed"));

    record->save(true);
    record->setColorPaletteSetOrder(record->getColorPaletteSetOrder());
    EXPECT_TRUE(folder.saveWrites(*record)) << "the order is stored without comparing";
    ConfigurationChunk none;
    none.save(true);
    none.removeAllColorPaletteSets();
    EXPECT_TRUE(folder.saveWrites(none));
    record->removeAllColorPaletteSets();
    EXPECT_TRUE(record->getColorPaletteSets().empty());
    EXPECT_TRUE(record->getColorPaletteSetOrder().empty());
}

}  // namespace
}  // namespace veskpaint
