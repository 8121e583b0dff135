#include <string>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/sprite/GlString.h"
#include "tests/brelo/sprite/FontAtlas.h"
#include "tests/brelo/sprite/SpriteTestSupport.h"

namespace brelo::test {
namespace {

const std::string kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int32_t kFontKind = 2;
constexpr int32_t kFontBase = 300;
const Rgba kClearGlyph{0, 0, 0, 0};

class GlStringTest : public SpriteTest {
protected:
    // A font whose glyph k is a solid white cell of width 1 + k % 3 and height 4 + k % 2, so
    // that sizes tell which glyphs were taken.
    void registerBlockFont(int32_t kind, int32_t base) {
        Texture* texture =
            makeTexture(4 * FontAtlas::kGlyphCount, 8, [](int, int) { return Rgba{255, 255, 255, 255}; });
        for (int k = 0; k < FontAtlas::kGlyphCount; ++k) {
            SpriteManager::getInstance()->registerSprite(base + k, texture, 4.0f * k, 0.0f, glyphWidth(k),
                                                         glyphHeight(k), 0, 0, 0, 1.0f);
        }
        setFontBase(kind, base);
    }

    static void setFontBase(int32_t kind, int32_t base) {
        int32_t ids[SpriteManager::kFontKindCount] = {-1, -1, -1, -1, -1, -1};
        ids[kind] = base;
        SpriteManager::getInstance()->setFontBaseSpriteIds(ids[0], ids[1], ids[2], ids[3], ids[4], ids[5]);
    }

    static float glyphWidth(int k) { return static_cast<float>(1 + k % 3); }
    static float glyphHeight(int k) { return static_cast<float>(4 + k % 2); }
};

TEST_F(GlStringTest, CharactersMapToTheGlyphsOfTheirFont) {
    const struct {
        char32_t character;
        int32_t offset;
    } cases[] = {{U' ', 0}, {U'A', 33}, {U'~', 94}, {U'\u00B0', 95}, {U'\u221E', 96}, {U'\u00E9', 0}, {U'\u007F', 0},
                 {U'\u001F', 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<uint32_t>(c.character));
        EXPECT_EQ(kFontBase + c.offset, GlString::getGlyphSpriteId(kFontBase, c.character));
    }

    registerBlockFont(kFontKind, kFontBase);
    // 'B' has no glyph: it is skipped, not drawn as a space.
    SpriteManager::getInstance()->removeSprite(kFontBase + 34);
    GlString text(String(U"AB\u00B0\u221E\u00E9"), kFontKind);
    EXPECT_EQ(4, text.getGlyphCount());
    const float width = glyphWidth(33) + glyphWidth(95) + glyphWidth(96) + glyphWidth(0);
    EXPECT_EQ(Vector(width, 5.0f), text.getNaturalSize());
    EXPECT_EQ(Vector(width, 5.0f), text.getSize());

    // The 8-bit form maps every byte outside 32..126 to the space glyph.
    text.setTextAsciiWithFont(std::string("A\xE9~"), kFontKind);
    EXPECT_EQ(3, text.getGlyphCount());
    EXPECT_FLOAT_EQ(glyphWidth(33) + glyphWidth(0) + glyphWidth(94), text.getWidth());

    // A font kind whose glyphs were never registered has none, whatever ids lie nearby.
    GlString unregistered(String(U"AB"), kFontKind + 1);
    EXPECT_EQ(0, unregistered.getGlyphCount());
    EXPECT_EQ(Vector(0.0f, 0.0f), unregistered.getSize());
}

TEST_F(GlStringTest, ScaleSurvivesTextChangesAndMeasuringUsesTheThemeFont) {
    registerBlockFont(kFontKind, kFontBase);
    GlString text(String(U"A"), kFontKind);
    EXPECT_FLOAT_EQ(2.0f * glyphWidth(33), text.setScale(2.0f));
    text.setText(String(U"AC"));
    EXPECT_FLOAT_EQ(2.0f, text.getScale());
    EXPECT_EQ(Vector(2.0f * (glyphWidth(33) + glyphWidth(35)), 2.0f * 5.0f), text.getSize());
    EXPECT_FLOAT_EQ(10.0f * 0.80999994f * 0.5f, text.getHalfGlyphHeight());

    const int32_t themeKind = ThemeValueTable::getInstance()->getInt(GlString::kThemeFontKindKey);
    registerBlockFont(themeKind, kFontBase);
    EXPECT_EQ(themeKind, GlString().getFontKind());
    EXPECT_EQ(Vector(glyphWidth(33) + glyphWidth(0), 5.0f), GlString::measureText(String(U"A\u00E9")));
    EXPECT_FLOAT_EQ(glyphWidth(16) + glyphWidth(17), GlString::measureTextWidth(String(U"01")));
}

TEST_F(GlStringTest, GlyphsAreDrawnSideBySideInTheirColours) {
    registerBlockFont(kFontKind, kFontBase);
    // '#' (offset 3) is 1 x 5, '$' 2 x 4, '%' 3 x 5: at scale 4 they cover x 10..14, 14..22
    // and 22..34, and y 20..40, 20..36 and 20..40.
    GlString text(String(U"#$%"), kFontKind);
    text.setPosition(10.0f, 20.0f, false);
    text.setScale(4.0f);
    // The last colour serves every glyph beyond the list.
    text.setGlyphColors({Color(255, 0, 0, 255), Color(0, 255, 0, 255)});
    clearWindow();
    text.drawWithCache();
    const Rgba red{255, 0, 0, 255};
    const Rgba green{0, 255, 0, 255};
    const struct {
        int x, y;
        Rgba expected;
    } glyphCases[] = {{10, 20, red},   {13, 39, red},   {14, 20, green}, {21, 35, green}, {22, 39, green},
                      {33, 20, green}, {34, 20, kClearGlyph}, {15, 36, kClearGlyph}, {9, 21, kClearGlyph},
                      {11, 19, kClearGlyph}, {11, 40, kClearGlyph}};
    for (const auto& c : glyphCases) {
        SCOPED_TRACE(testing::Message() << "pixel " << c.x << "," << c.y);
        EXPECT_TRUE(pixelsNear(pixelAt(c.x, c.y), c.expected, 1, 0));
    }

    // One colour for the whole text, its alpha scaled by the component's.
    text.setColor(Color(0, 0, 255, 200));
    text.setAlpha(0.5f);
    clearWindow();
    text.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(11, 21), Rgba{0, 0, 255, 100}, 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(33, 21), Rgba{0, 0, 255, 100}, 1, 0));
    text.setColor(nullptr);
    text.setAlpha(1.0f);
    clearWindow();
    text.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(33, 21), Rgba{255, 255, 255, 255}, 1, 0));
}

TEST_F(GlStringTest, FontRenderedWithFreeTypeDrawsItsGlyphCells) {
    const FontAtlas atlas = FontAtlas::render(kFontFile, 14);
    ASSERT_FALSE(atlas.pixels.empty()) << kFontFile;
    pixelStore.push_back(std::make_unique<std::vector<uint8_t>>(atlas.pixels));
    textures.push_back(state->getTextureManager()->createPixelTexture(
        pixelStore.back()->data(), Vector(static_cast<float>(atlas.width), static_cast<float>(atlas.height))));
    for (int k = 0; k < FontAtlas::kGlyphCount; ++k) {
        SpriteManager::getInstance()->registerSprite(kFontBase + k, textures.back().get(),
                                                     static_cast<float>(atlas.cellX[k]), 0.0f,
                                                     static_cast<float>(atlas.cellWidth[k]),
                                                     static_cast<float>(atlas.height), 0, 0, 0, 1.0f);
    }
    setFontBase(0, kFontBase);
    const std::u32string shown = U"59.9fps\u00B0";
    GlString text(String(shown), 0);
    text.setPosition(3.0f, 5.0f, false);
    clearWindow();
    text.drawWithCache();

    // The expected window: each glyph cell copied from the atlas, side by side.
    const int windowSize = GlTestContext::kPbufferSize;
    std::vector<uint8_t> expected(static_cast<size_t>(windowSize) * windowSize * 4, 0);
    int x = 3;
    for (char32_t character : shown) {
        const int cell = GlString::getGlyphSpriteId(0, character);
        for (int cy = 0; cy < atlas.height; ++cy) {
            for (int cx = 0; cx < atlas.cellWidth[cell] && x + cx < windowSize; ++cx) {
                const uint8_t* from =
                    atlas.pixels.data() + (static_cast<size_t>(cy) * atlas.width + atlas.cellX[cell] + cx) * 4;
                // Bottom row first, as GL reads the window.
                const int row = windowSize - 1 - (5 + cy);
                std::copy(from, from + 4, expected.begin() + (static_cast<size_t>(row) * windowSize + x + cx) * 4);
            }
        }
        x += atlas.cellWidth[cell];
    }
    ASSERT_LT(x, windowSize);
    int inked = 0;
    for (size_t i = 3; i < expected.size(); i += 4) {
        inked += expected[i] > 128 ? 1 : 0;
    }
    // The font really drew its glyphs: the comparison is not one of two empty windows.
    ASSERT_GT(inked, 40);
    EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, windowSize, windowSize), expected, windowSize, 1));
}

TEST_F(GlStringTest, ARotatedTextCoversWhatItsFrameHitTests) {
    registerBlockFont(kFontKind, kFontBase);
    // '#' is 1 x 5 units: at scale 4 a 4 x 20 bar, turned a quarter about its position.
    GlString text(String(U"#"), kFontKind);
    text.setScale(4.0f);
    text.setPosition(32.0f, 20.0f, false);
    text.setRotation(90.0f, false);
    clearWindow();
    text.drawWithCache();
    const std::vector<uint8_t> drawn = readBoundPixels(0, 0, 64, 64);
    int covered = 0;
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const bool ink = drawn[(static_cast<size_t>(63 - y) * 64 + x) * 4 + 3] != 0;
            covered += ink ? 1 : 0;
            // Pixel centres strictly inside the turned frame, and only those, carry ink.
            const Vector centre(x + 0.5f, y + 0.5f);
            if (ink != text.containsPoint(centre)) {
                ADD_FAILURE() << "pixel " << x << "," << y << (ink ? " drawn outside" : " missing inside");
                return;
            }
        }
    }
    EXPECT_EQ(80, covered);
}

}  // namespace
}  // namespace brelo::test
