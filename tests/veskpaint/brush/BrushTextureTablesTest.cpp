#include <gtest/gtest.h>

#include <set>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "veskpaint/brush/BrushTextureTables.h"
#include "veskpaint/brush/BuiltInBrushTable.h"

namespace veskpaint {
namespace {

PatternMd5 fromHex(const char* hex) {
    PatternMd5 key{};
    for (size_t i = 0; i < key.size(); ++i) {
        key[i] = static_cast<uint8_t>(std::stoi(std::string(hex + 2 * i, 2), nullptr, 16));
    }
    return key;
}

std::string fileOf(const PatternMd5& key) {
    const BrushPatternTableEntry* entry = findBrushPattern(key);
    return entry != nullptr ? entry->fileName.toUtf8() : std::string("<none>");
}

template <typename Table>
void expectListAndTableAgree(const Table& table, const std::vector<PatternMd5>& list) {
    std::set<std::pair<int32_t, bool>> numbers;
    for (const auto& [key, entry] : table) {
        EXPECT_TRUE(numbers.insert({entry.patternNumber.number, entry.patternNumber.isCustom}).second);
        if (entry.patternNumber.isCustom) {
            EXPECT_TRUE(entry.fileName.empty());
            continue;
        }
        ASSERT_LT(static_cast<size_t>(entry.patternNumber.number), list.size());
        EXPECT_EQ(list[static_cast<size_t>(entry.patternNumber.number)], key) << entry.fileName.toUtf8();
    }
}

TEST(BrushTextureTablesTest, SizesAndListsAgreeWithTheTables) {
    EXPECT_EQ(brushPatternMd5List.size(), 234u);
    EXPECT_EQ(brushPatternOrder.size(), 233u);
    EXPECT_EQ(brushPatternTable.size(), 238u);
    EXPECT_EQ(blurringTextureMd5List.size(), 32u);
    EXPECT_EQ(blurringTextureOrder.size(), 32u);
    EXPECT_EQ(blurringTextureTable.size(), 32u);
    EXPECT_EQ(texturePatternMd5List.size(), 85u);
    EXPECT_EQ(texturePatternOrder.size(), 85u);
    EXPECT_EQ(texturePatternTable.size(), 88u);
    expectListAndTableAgree(brushPatternTable, brushPatternMd5List);
    expectListAndTableAgree(blurringTextureTable, blurringTextureMd5List);
    expectListAndTableAgree(texturePatternTable, texturePatternMd5List);
    for (const auto* order : {&brushPatternOrder, &blurringTextureOrder, &texturePatternOrder}) {
        EXPECT_EQ(std::set<int32_t>(order->begin(), order->end()).size(), order->size());
    }
}

TEST(BrushTextureTablesTest, BrushPatternFactsFollowTheirFiles) {
    int32_t colour = 0;
    for (const auto& [key, entry] : brushPatternTable) {
        const std::string name = entry.fileName.toUtf8();
        SCOPED_TRACE(name);
        EXPECT_GE(entry.averagePatternAlpha, 0.004f);
        EXPECT_LE(entry.averagePatternAlpha, 1.0f);
        if (entry.patternNumber.isCustom) {
            EXPECT_FALSE(entry.isPatternColor);
            EXPECT_EQ(entry.patternSize, 256);
            continue;
        }
        const bool dat = name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0;
        EXPECT_EQ(entry.isPatternColor, dat);
        colour += dat ? 1 : 0;
        const int32_t n = entry.patternNumber.number;
        const int32_t size = n == 162 ? 1 : (n == 0 || (n >= 2 && n <= 17)) ? 128 : 256;
        EXPECT_EQ(entry.patternSize, size);
    }
    EXPECT_EQ(colour, 70);
}

TEST(BrushTextureTablesTest, TellingEntries) {
    struct Case {
        int32_t index;
        const char* file;
        float alpha;
    };
    const Case cases[] = {{0, "brush_pen01.png", 0.689f},       {1, "brush_pen02.png", 0.695f},
                          {9, "brush_circle02.png", 0.005f},    {55, "brush_flat_five_lines.png", 0.004f},
                          {67, "brush_net_speed.png", 0.004f},  {149, "brush_color_beads.dat", 0.692f},
                          {162, "one_dot.png", 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const BrushPatternTableEntry* entry = findBrushPattern(brushPatternMd5List[static_cast<size_t>(c.index)]);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->fileName.toUtf8(), c.file);
        EXPECT_FLOAT_EQ(entry->averagePatternAlpha, c.alpha);
    }
    EXPECT_EQ(brushPatternMd5List[0], fromHex("b0e8393669c5dbd484f4544091f27a46"));
    EXPECT_EQ(oneDotPatternMd5, fromHex("a54f0041a9e15b050f25c463f1db7449"));
    EXPECT_EQ(texturePatternMd5List[1], fromHex("a5377aec73132113781652878d440abb"));
    const BrushPatternTableEntry* dot = findBrushPattern(oneDotPatternMd5);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->patternNumber, makeBuiltInPatternNumber(162));
    EXPECT_EQ(dot->patternSize, 1);
    EXPECT_FALSE(dot->isPatternColor);
    EXPECT_EQ(findTexture(blurringTextureTable, oneDotPatternMd5)->fileName.toUtf8(), "blurring_one_dot.png");
    const TextureTableEntry* paper = findTexture(texturePatternTable, oneDotPatternMd5);
    EXPECT_EQ(paper->fileName.toUtf8(), "paper_one_dot.png");
    EXPECT_EQ(paper->patternNumber, makeBuiltInPatternNumber(0));
}

TEST(BrushTextureTablesTest, RetiredIndexLeadsToTheCharcoalPencil) {
    EXPECT_EQ(brushPatternMd5List[50], brushPatternMd5List[49]);
    EXPECT_EQ(fileOf(brushPatternMd5List[50]), "brush_pencil_charcoal.png");
    EXPECT_EQ(findBrushPatternByNumber(makeBuiltInPatternNumber(50), nullptr), nullptr);
    EXPECT_EQ(std::count(brushPatternOrder.begin(), brushPatternOrder.end(), 50), 0);
}

TEST(BrushTextureTablesTest, FindByNumber) {
    const PatternMd5* key = nullptr;
    const BrushPatternTableEntry* online = findBrushPatternByNumber(makeCustomPatternNumber(4317055), &key);
    ASSERT_NE(online, nullptr);
    EXPECT_TRUE(online->fileName.empty());
    EXPECT_FLOAT_EQ(online->averagePatternAlpha, 0.205f);
    EXPECT_EQ(*key, fromHex("9ccccf01a0b901586a7fe806d6155251"));
    EXPECT_EQ(findBrushPatternByNumber(makeBuiltInPatternNumber(4317055), nullptr), nullptr);
    const TextureTableEntry* paper =
        findTextureByNumber(texturePatternTable, makeCustomPatternNumber(4317066), &key);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(*key, fromHex("e1cf4844daa70a724910876cb7952a51"));
    EXPECT_EQ(findTextureByNumber(blurringTextureTable, makeBuiltInPatternNumber(32), nullptr), nullptr);
}

TEST(BrushTextureTablesTest, PickerPositions) {
    EXPECT_EQ(fileOf(getBrushPatternPickerMd5(0)), "brush_pen01.png");
    EXPECT_EQ(fileOf(getBrushPatternPickerMd5(2)), "brush_pen_bleed.png");
    EXPECT_EQ(fileOf(getBrushPatternPickerMd5(17)), "one_dot.png");
    EXPECT_EQ(fileOf(getBrushPatternPickerMd5(232)), "brush_stamp_cat_footprints_both_o.png");
    EXPECT_EQ(getBrushPatternPickerMd5(233), oneDotPatternMd5);
    EXPECT_EQ(getBrushPatternPickerMd5(-1), oneDotPatternMd5);
    for (int32_t p = 0; p < 32; ++p) {
        EXPECT_EQ(getBlurringTexturePickerMd5(p), blurringTextureMd5List[static_cast<size_t>(p)]);
    }
    EXPECT_EQ(getBlurringTexturePickerMd5(32), oneDotPatternMd5);
    const auto paperAt = [](int32_t p) {
        return findTexture(texturePatternTable, getTexturePatternPickerMd5(p))->fileName.toUtf8();
    };
    EXPECT_EQ(paperAt(0), "paper_one_dot.png");
    EXPECT_EQ(paperAt(1), "paper_texture_04.png");
    EXPECT_EQ(paperAt(8), "paper_texture_25.png");
    EXPECT_EQ(paperAt(84), "paper_digital_special_02.png");
    EXPECT_EQ(getTexturePatternPickerMd5(85), oneDotPatternMd5);
    EXPECT_EQ(findTexture(texturePatternTable, texturePatternMd5List[84])->fileName.toUtf8(), "paper_texture_25.png");
}

TEST(BrushTextureTablesTest, MeanAlphaAndColourOfImages) {
    brelo::PlainImageInner<true> image(2, 2, brelo::PixelDataFormat::RGBA8bit);
    uint8_t* p = image.pixels;
    const uint8_t pixels[16] = {255, 255, 255, 255, 255, 255, 255, 0, 255, 255, 255, 51, 255, 255, 255, 0};
    std::copy(pixels, pixels + 16, p);
    EXPECT_FLOAT_EQ(computeAveragePatternAlpha(image), (255.0f + 51.0f) / (4.0f * 255.0f));
    EXPECT_FALSE(isColorPatternImage(image));
    p[8] = 254;
    EXPECT_TRUE(isColorPatternImage(image));
    EXPECT_FALSE(isColorPatternImage(brelo::PlainImageInner<true>()));

    brelo::PlainImageInner<true> grey(2, 2, brelo::PixelDataFormat::Gray8bit);
    try {
        computeAveragePatternAlpha(grey);
        ADD_FAILURE() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8(), "The pixel data format does not match the expected format.");
    }
    try {
        isColorPatternImage(grey);
        ADD_FAILURE() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage().toUtf8(), "The pixel data format must be RGBA8bit.");
    }
}

TEST(BrushTextureTablesTest, SpriteTableSizesOfTipTextures) {
    const BuiltInBrushTable table;
    struct Case {
        int32_t textureId;
        bool known;
        int32_t size;
        bool premultiplied;
    };
    const Case cases[] = {{203, true, 128, false}, {204, true, 256, false}, {203 + 162, true, 1, false},
                          {203 + 140, true, 256, true}, {203 + 233, true, 256, true}, {253, false, 0, false},
                          {202, false, 0, false}, {437, false, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textureId);
        int32_t size = 0;
        bool premultiplied = false;
        EXPECT_EQ(table.findBrushTextureSize(c.textureId, &size, &premultiplied), c.known);
        if (c.known) {
            EXPECT_EQ(size, c.size);
            EXPECT_EQ(premultiplied, c.premultiplied);
        }
    }
    EXPECT_TRUE(table.getEntryMultiSampling(0));
    EXPECT_FALSE(table.getEntryMultiSampling(6));
}

}  // namespace
}  // namespace veskpaint
