#include <map>
#include <set>
#include <string>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/sprite/GlString.h"
#include "brelo/sprite/Sprite.h"
#include "tests/veskpaint/texture/UiTextureTestFixture.h"
#include "veskpaint/texture/BrushTextureSizeSource.h"
#include "veskpaint/texture/UiSpriteTables.h"

namespace veskpaint::test {
namespace {

using brelo::SpriteInfo;
using brelo::SpriteManager;
using brelo::Texture;

// The brush tables' answer for every coloured tip but those the test leaves to measuring.
class TableSizes : public BrushTextureSizeSource {
public:
    bool findBrushTextureSize(int32_t textureId, int32_t* size, bool* premultiplied) const override {
        ++asked;
        if (unknown.count(textureId) != 0) {
            return false;
        }
        *size = 64 + textureId % 5;
        *premultiplied = textureId % 2 == 0;
        return true;
    }

    std::set<int32_t> unknown;
    mutable int asked = 0;
};

UiSpriteRectangle tabletEntry(int32_t id) {
    for (const UiSpriteRectangle& entry : UiSpriteTables::getTabletAtlas()) {
        if (entry.id == id) {
            return entry;
        }
    }
    ADD_FAILURE() << "no atlas entry " << id;
    return {};
}

class UiSpriteTableTest : public UiTextureTest {
protected:
    void registerAll(bool brushSprites) {
        loader->setBrushTextureSizeSource(&sizes);
        loader->registerTextures(true, true);
        loader->registerSprites(brushSprites);
    }

    static const SpriteInfo* info(int32_t id) { return SpriteManager::getInstance()->getSpriteInfo(id); }

    TableSizes sizes;
};

TEST(UiSpriteTablesTest, AtlasTablesShareIdsAndKeepTheirTellingRows) {
    const auto phone = UiSpriteTables::getPhoneAtlas();
    const auto tablet = UiSpriteTables::getTabletAtlas();
    ASSERT_EQ(707u, phone.size());
    ASSERT_EQ(707u, tablet.size());
    std::set<int32_t> ids;
    for (size_t k = 0; k < phone.size(); ++k) {
        EXPECT_EQ(phone[k].id, tablet[k].id) << k;
        EXPECT_GE(phone[k].id, 2);
        EXPECT_LE(phone[k].id, 2104);
        ids.insert(phone[k].id);
    }
    EXPECT_EQ(707u, ids.size());
    auto find = [](std::span<const UiSpriteRectangle> table, int32_t id) {
        for (const UiSpriteRectangle& entry : table) {
            if (entry.id == id) {
                return std::vector<float>{entry.x, entry.y, entry.width, entry.height};
            }
        }
        return std::vector<float>{};
    };
    EXPECT_EQ((std::vector<float>{826, 170, 32, 32}), find(phone, 2054));
    EXPECT_EQ((std::vector<float>{723, 308, 36, 36}), find(phone, 303));
    EXPECT_EQ((std::vector<float>{585.33f, 18, 22, 22}), find(phone, 1260));
    EXPECT_EQ((std::vector<float>{808, 757, 108.33f, 33.33f}), find(phone, 1256));
    EXPECT_EQ((std::vector<float>{492, 308, 36, 36}), find(tablet, 303));
    EXPECT_EQ((std::vector<float>{275, 774, 162.5f, 50}), find(tablet, 1256));

    const auto glyphs = UiSpriteTables::getGlyphs();
    ASSERT_EQ(582u, glyphs.size());
    for (size_t k = 0; k < glyphs.size(); ++k) {
        EXPECT_EQ(1289 + static_cast<int32_t>(k), glyphs[k].id);
        EXPECT_GT(glyphs[k].width, 0.0f);
    }
}

TEST_F(UiSpriteTableTest, AtlasEntriesAreCutAsTheirIdsSay) {
    registerAll(true);
    Texture* atlas = manager->getTexture(1);
    struct Piece {
        int32_t id;
        float dx, dy, w, h;  // from the entry's corner
        int32_t mag = 1;
        int32_t min = 1;
    };
    struct Case {
        int32_t entry;
        std::vector<Piece> pieces;
    };
    const brelo::ThemeValueTable* theme = brelo::ThemeValueTable::getInstance();
    const float a = theme->getFloat(100003);
    const float b = theme->getFloat(100004);
    const float c = theme->getFloat(100005);
    const UiSpriteRectangle panel = tabletEntry(171);
    const float ph = panel.height;
    const std::vector<Case> cases = {
        // 90 x 30: corners of a third each way.
        {44, {{44, 0, 0, 30, 10}, {48, 30, 10, 30, 10}, {52, 60, 20, 30, 10}}},
        {303, {{303, 0, 0, 12, 12}, {311, 24, 24, 12, 12}}},
        {118, {{118, 0, 0, 6, 16, 0, 0}, {119, 5, 0, 3, 16, 0, 0}, {121, 10, 0, 3, 16, 0, 0}, {120, 12, 0, 6, 16, 0, 0}}},
        {126, {{126, 0, 0, 8, 16, 0, 0}, {127, 8, 0, 12, 16, 0, 0}}},
        {128, {{128, 0, 0, 12, 20, 0, 0}, {129, 12, 0, 12, 20, 0, 0}, {130, 24, 0, 12, 20, 0, 0}}},
        // 30 x 27 in three columns of five rows.
        {155,
         {{155, 0, 0, 10, 5, 0, 0},
          {158, 0, 5, 10, 4, 0, 0},
          {161, 0, 9, 10, 9, 0, 0},
          {164, 0, 18, 10, 4, 0, 0},
          {169, 20, 22, 10, 5, 0, 0}}},
        {171,
         {{171, 0, 0, a, ph * 15 / 43},
          {172, a, 0, panel.width - 2 * a, ph * 15 / 43},
          {174, 0, ph * 15 / 43, a, ph * 2 / 43},
          {177, 0, ph * 17 / 43, a, ph * 26 / 43},
          {178, a, ph * 17 / 43, b, ph * 26 / 43},
          {179, a + b, ph * 17 / 43, c, ph * 26 / 43},
          {180, panel.width - b - a, ph * 17 / 43, b, ph * 26 / 43},
          {181, panel.width - a, ph * 17 / 43, a, ph * 26 / 43}}},
        {215, {{215, 0, 0, 38, 38}, {218, 0, 38, 38, 2}, {221, 0, 40, 38, 50}, {223, 40, 40, 24, 50}, {225, 82, 40, 38, 50}}},
        {273, {{273, 0, 0, 20, 10}, {274, 0, 10, 20, 20}, {275, 0, 30, 20, 10}}},
        // Five stacked columns of 12 x 30.
        {346, {{346, 0, 0, 12, 10}, {347, 0, 10, 12, 10}, {360, 48, 20, 12, 10}}},
        {380, {{410, 0, 0, 12, 12}, {414, 12, 12, 36, 12}, {418, 48, 24, 12, 12}, {380, 0, 0, 12, 12}, {394, 48, 24, 12, 12}}},
        {419, {{419, 0, 0, 23, 23}, {423, 23, 23, 14, 14}}},
        {1873, {{1873, 0, 0, 1, 1, 0, 1}, {1877, 1, 1, 6, 6, 0, 1}}},
        {1990, {{1990, 0, 0, 32, 16}, {1992, 58, 0, 2, 16}, {1998, 58, 24, 2, 16}}},
        {2054, {{2054, 0, 0, 32, 32}}},
        {1256, {{1256, 0, 0, 162.5f, 50}}},
    };
    for (const Case& k : cases) {
        const UiSpriteRectangle entry = tabletEntry(k.entry);
        for (const Piece& p : k.pieces) {
            SCOPED_TRACE(testing::Message() << "entry " << k.entry << " piece " << p.id);
            const SpriteInfo* piece = info(p.id);
            ASSERT_NE(nullptr, piece);
            EXPECT_EQ(atlas, piece->texture);
            EXPECT_FLOAT_EQ(entry.x + p.dx, piece->x);
            EXPECT_FLOAT_EQ(entry.y + p.dy, piece->y);
            EXPECT_FLOAT_EQ(p.w, piece->width);
            EXPECT_FLOAT_EQ(p.h, piece->height);
            EXPECT_EQ(p.mag, piece->magFilter);
            EXPECT_EQ(p.min, piece->minFilter);
            EXPECT_EQ(1, piece->blendType);
            EXPECT_EQ(1.0f, piece->scale);
        }
    }
}

TEST_F(UiSpriteTableTest, WholePicturesGridsAndBrushTips) {
    // Tip sizes the brush tables know cost no picture load.
    DataFolderOpenCounter opens;
    registerAll(true);
    EXPECT_EQ(0, opens.count());
    struct Case {
        int32_t id;
        int32_t texture;
        float x, y, w, h;
        int32_t blend, mag, min;
        float scale;
    };
    const Case cases[] = {
        {607, 2, 0, 0, 16, 16, 1, 0, 0, 1},       {609, 4, 0, 0, 16, 16, 1, 0, 0, 1},
        {844, 6, 0, 0, 100, 100, 1, 1, 1, 1},     {847, 9, 0, 0, 100, 100, 1, 1, 1, 1},
        {850, 12, 0, 0, 180, 180, 1, 1, 1, 1},    {852, 14, 0, 0, 80, 80, 1, 1, 1, 1},
        {1073, 19, 0, 0, 424, 110, 1, 1, 1, 1},   {557, 20, 557, 1, 125, 125, 1, 1, 1, 1},
        {1075, 20, 20, 1, 18, 18, 1, 1, 1, 1},    {1081, 25, 0, 0, 76, 300, 1, 1, 1, 1},
        {1082, 26, 0, 0, 141, 172, 1, 1, 1, 1},
        // The animation sample: 320 x 240 cells four pixels apart, four to a row.
        {1226, 83, 0, 0, 320, 240, 1, 1, 1, 1},   {1229, 83, 972, 0, 320, 240, 1, 1, 1, 1},
        {1230, 83, 0, 244, 320, 240, 1, 1, 1, 1}, {1249, 83, 972, 1220, 320, 240, 1, 1, 1, 1},
        {610, 203, 0, 0, 128, 128, 1, 1, 5, 1},   {611, 204, 0, 0, 256, 256, 1, 0, 0, 1},
        {627, 220, 0, 0, 128, 128, 1, 1, 5, 1},   {628, 221, 0, 0, 256, 256, 1, 1, 5, 1},
        {659, 252, 0, 0, 256, 256, 1, 1, 5, 1},   {661, 254, 0, 0, 256, 256, 1, 1, 5, 1},
        {749, 342, 0, 0, 256, 256, 1, 1, 5, 1},
        // Coloured tips: side and blend from the brush tables.
        {750, 343, 0, 0, 67, 67, 1, 1, 5, 1},     {751, 344, 0, 0, 68, 68, 3, 1, 5, 1},
        {843, 436, 0, 0, 65, 65, 3, 1, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const SpriteInfo* sprite = info(c.id);
        ASSERT_NE(nullptr, sprite);
        EXPECT_EQ(manager->getTexture(c.texture), sprite->texture);
        EXPECT_EQ((std::vector<float>{c.x, c.y, c.w, c.h, c.scale}),
                  (std::vector<float>{sprite->x, sprite->y, sprite->width, sprite->height, sprite->scale}));
        EXPECT_EQ((std::vector<int32_t>{c.blend, c.mag, c.min}),
                  (std::vector<int32_t>{sprite->blendType, sprite->magFilter, sprite->minFilter}));
    }
    EXPECT_EQ(nullptr, info(660));
    EXPECT_EQ(94, sizes.asked);
    for (int32_t kind = 0; kind < 6; ++kind) {
        EXPECT_EQ(1289 + 97 * kind, SpriteManager::getInstance()->getFontBaseSpriteId(kind));
    }
    EXPECT_EQ(manager->getTexture(0), info(1289)->texture);
    EXPECT_EQ(manager->getTexture(0), info(1870)->texture);

    // No piece of any registration has a negative size.
    int registered = 0;
    for (int32_t id = 0; id < SpriteManager::kInitialSlots; ++id) {
        if (const SpriteInfo* sprite = info(id)) {
            ++registered;
            EXPECT_GE(sprite->width, 0.0f) << id;
            EXPECT_GE(sprite->height, 0.0f) << id;
        }
    }
    EXPECT_GT(registered, 1800);
}

TEST_F(UiSpriteTableTest, HighTierIconsCoverTheirWholePictureInPoints) {
    state->setScreenScale(2.0f);
    registerAll(false);
    const SpriteInfo* icon = info(850);
    ASSERT_NE(nullptr, icon);
    EXPECT_EQ(90.0f, icon->width);
    EXPECT_EQ(90.0f, icon->height);
    EXPECT_EQ(2.0f, icon->scale);
    EXPECT_EQ(180.0f, icon->width * icon->scale);
    EXPECT_EQ(40.0f, info(851)->width);
    EXPECT_EQ(2.0f, info(44)->scale);
    EXPECT_EQ(30.0f, info(44)->width);
    // The grid and brush tips keep scale 1.
    EXPECT_EQ(1.0f, info(1226)->scale);
}

TEST_F(UiSpriteTableTest, BrushSpritesOnlyOnRequestAndASecondCallChangesNothing) {
    registerAll(false);
    EXPECT_TRUE(loader->getSpritesRegistered());
    for (int32_t id = 610; id <= 843; ++id) {
        EXPECT_EQ(nullptr, info(id)) << id;
    }
    for (int32_t id : {2, 44, 607, 844, 850, 852, 1073, 1095, 1226, 1249, 1289, 1870}) {
        EXPECT_NE(nullptr, info(id)) << id;
    }
    EXPECT_EQ(0, sizes.asked);
    SpriteManager::getInstance()->removeSprite(44);
    loader->registerSprites(true);
    EXPECT_EQ(nullptr, info(44));
    EXPECT_EQ(nullptr, info(610));
}

// A tip picture that cannot be read used to throw out of the start-up step, leaving every
// later tip without a sprite. It now stays empty alone and the failure is logged.
TEST_F(UiSpriteTableTest, UnreadableTipStaysEmptyAndTheRestAreRegistered) {
    const std::vector<uint8_t> picture = {200, 100, 50, 128, 10, 20, 30, 255, 1, 2, 3, 4, 5, 6, 7, 8};
    const FixtureFile damaged("brush_color_beads.dat", {0x89, 'P', 'N', 'G', 1, 2, 3});
    const FixtureFile measured("brush_color_bone.dat", encodePng(picture, 2, 2));
    const FixtureFile whitened("brush_fur01.png", encodePng(picture, 2, 2));
    sizes.unknown = {352, 361, 374};
    testing::internal::CaptureStderr();
    registerAll(true);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("brush sprite 759 stays empty")) << log;
    EXPECT_EQ(nullptr, info(759));
    // Measured from their pictures: premultiplied tips blend as such, whitened ones straight.
    ASSERT_NE(nullptr, info(768));
    EXPECT_EQ(2.0f, info(768)->width);
    EXPECT_EQ(3, info(768)->blendType);
    ASSERT_NE(nullptr, info(781));
    EXPECT_EQ(2.0f, info(781)->height);
    EXPECT_EQ(1, info(781)->blendType);
    for (int32_t id = 760; id <= 843; ++id) {
        EXPECT_NE(nullptr, info(id)) << id;
    }
    EXPECT_TRUE(loader->getSpritesRegistered());
}

// Drawn at three times its size, a nine-slice frame keeps its corners pixel for pixel.
TEST_F(UiSpriteTableTest, StretchedFrameKeepsItsCornersEqualToTheAtlas) {
    registerAll(false);
    const UiSpriteRectangle frame = tabletEntry(2076);  // 16 x 16, insets 4
    ASSERT_EQ(16.0f, frame.width);
    auto atlasImage = manager->getTexture(1)->getImage();
    const int atlasWidth = atlasImage->width;
    auto atlasPixel = [&](int x, int y) {
        const uint8_t* p = atlasImage->pixels + (static_cast<size_t>(y) * atlasWidth + x) * 4;
        return std::vector<uint8_t>{p[0], p[1], p[2], 255};
    };
    // The window's alpha follows the interface blend, not the picture: colours are compared.
    auto drawnColor = [this](int x, int y) {
        std::vector<uint8_t> pixel = pixelAt(x, y);
        pixel[3] = 255;
        return pixel;
    };
    // Corner and edge pieces at their own size, the middle ones stretched: 48 x 48 in all.
    const float columns[3] = {4.0f, 40.0f, 4.0f};
    std::vector<std::unique_ptr<brelo::Sprite>> pieces;
    float y = 0.0f;
    for (int row = 0; row < 3; ++row) {
        float x = 0.0f;
        for (int column = 0; column < 3; ++column) {
            auto piece = std::make_unique<brelo::Sprite>(2076 + row * 3 + column);
            piece->setPosition(x, y, false);
            piece->setSize(columns[column], columns[row], false);
            pieces.push_back(std::move(piece));
            x += columns[column];
        }
        y += columns[row];
    }
    clearWindow();
    for (auto& piece : pieces) {
        piece->drawWithCache();
    }
    const int fx = static_cast<int>(frame.x);
    const int fy = static_cast<int>(frame.y);
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(testing::Message() << i << "," << j);
            EXPECT_TRUE(brelo::test::pixelsNear(drawnColor(i, j), atlasPixel(fx + i, fy + j), 1, 1));
            EXPECT_TRUE(brelo::test::pixelsNear(drawnColor(44 + i, 44 + j), atlasPixel(fx + 12 + i, fy + 12 + j), 1, 1));
            EXPECT_TRUE(brelo::test::pixelsNear(drawnColor(44 + i, j), atlasPixel(fx + 12 + i, fy + j), 1, 1));
        }
    }
    // The middle is stretched: its centre is not a corner pixel.
    EXPECT_FALSE(brelo::test::pixelsNear(drawnColor(24, 24), atlasPixel(fx, fy), 1, 1));
}

// Each of the six glyph sets draws the glyph the font atlas holds for a character.
TEST_F(UiSpriteTableTest, EachGlyphSetDrawsItsAuthoredGlyphs) {
    registerAll(false);
    auto atlasImage = manager->getTexture(0)->getImage();
    const int atlasWidth = atlasImage->width;
    for (int32_t kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        const int32_t glyphId = 1289 + 97 * kind + ('H' - 32);
        const SpriteInfo* glyph = info(glyphId);
        ASSERT_NE(nullptr, glyph);
        brelo::GlString text(brelo::String(U"H"), kind);
        ASSERT_EQ(1, text.getGlyphCount());
        EXPECT_EQ(brelo::Vector(glyph->width, glyph->height), text.getNaturalSize());
        clearWindow();
        text.drawWithCache();
        int inked = 0;
        for (int y = 0; y < static_cast<int>(glyph->height); ++y) {
            for (int x = 0; x < static_cast<int>(glyph->width); ++x) {
                const uint8_t* p = atlasImage->pixels +
                                   (static_cast<size_t>(glyph->y + y) * atlasWidth + static_cast<size_t>(glyph->x + x)) * 4;
                // White glyphs blended over transparent black: the colour is the coverage.
                const std::vector<uint8_t> drawn = pixelAt(x, y);
                EXPECT_NEAR(p[3], drawn[0], 2) << x << "," << y;
                inked += p[3] > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(inked, 10);
    }
}

}  // namespace
}  // namespace veskpaint::test
