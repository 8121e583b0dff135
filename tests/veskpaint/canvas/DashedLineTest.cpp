#include <gtest/gtest.h>

#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Texture.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "veskpaint/canvas/ArtOrientation.h"
#include "veskpaint/canvas/DashedLine.h"

namespace veskpaint::test {
namespace {

// The pattern as letters: o for the dash colour, x for the gap colour.
std::string pattern(DashedLine& line) {
    auto image = line.createTextureImage(nullptr);
    std::string out;
    for (int32_t i = 0; i < image->width; ++i) {
        out += image->pixels[i * 4] == 255 ? 'o' : 'x';
    }
    return out;
}

TEST(DashedLineTest, LengthsAreWidenedToAPowerOfTwo) {
    struct Case {
        int32_t on, off, outOn, outOff;
    };
    for (const Case c : {Case{3, 2, 5, 3}, Case{1, 1, 1, 1}, Case{4, 4, 4, 4}, Case{5, 6, 8, 8}, Case{1, 2, 2, 2}}) {
        int32_t on = 0;
        int32_t off = 0;
        DashedLine::fitLengthsToPowerOfTwo(c.on, c.off, &on, &off);
        EXPECT_EQ(on, c.outOn) << c.on << "+" << c.off;
        EXPECT_EQ(off, c.outOff) << c.on << "+" << c.off;
    }
    DashedLine line;
    line.setLengths(3, 2);
    EXPECT_EQ(line.getPeriod(), 4);
    EXPECT_EQ(line.getRebuildCount(), 0);
    line.setLengths(5, 3);
    EXPECT_EQ(pattern(line), "oooooxxx");
    line.setLengths(0, 4);
    EXPECT_EQ(line.getOnLength(), 5);
}

TEST(DashedLineTest, TimeMovesTheDashesByPartsOfAPeriod) {
    DashedLine line;
    EXPECT_EQ(pattern(line), "ooxx");
    line.setTime(0.0);
    EXPECT_EQ(line.getRebuildCount(), 0);
    line.setTime(1.25);
    EXPECT_EQ(line.getPhase(), 2);
    EXPECT_EQ(pattern(line), "xxoo");
    EXPECT_EQ(line.getRebuildCount(), 1);
    line.setTime(3.75);
    EXPECT_EQ(line.getPreviousPhase(), 2);
    EXPECT_EQ(line.getRebuildCount(), 1);
    line.setColors(brelo::Color(255, 255, 255, 255), brelo::Color(0, 0, 0, 255));
    EXPECT_EQ(line.getRebuildCount(), 1);
    line.setColors(brelo::Color(255, 0, 0, 255), brelo::Color(0, 0, 0, 255));
    EXPECT_EQ(line.getRebuildCount(), 2);
    brelo::PlainImageInner<true> gray(4, 1, brelo::PixelDataFormat::Gray8bit);
    EXPECT_THROW(line.fillImage(&gray), brelo::Exception);
}

class DashedLineTextureTest : public brelo::test::GlTest {};

TEST_F(DashedLineTextureTest, TheTextureIsMadeOnceAndFollowsThePeriod) {
    DashedLine line;
    brelo::Texture* texture = line.getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(line.getTexture(), texture);
    EXPECT_FLOAT_EQ(texture->getTextureSize().x, 4.0f);
    line.setLengths(4, 4);
    EXPECT_FLOAT_EQ(line.getTexture()->getTextureSize().x, 8.0f);
}

TEST(ArtOrientationTest, OrientationTables) {
    EXPECT_TRUE(isDisplayedLandscape(100, 100, 1));
    EXPECT_FALSE(isDisplayedLandscape(100, 100, 2));
    EXPECT_TRUE(isDisplayedLandscape(200, 100, 0));
    EXPECT_TRUE(isDisplayedLandscape(200, 100, 6));
    EXPECT_FALSE(isDisplayedLandscape(200, 100, 3));
    EXPECT_FALSE(isDisplayedLandscape(100, 200, 0));
    const int32_t landscape[] = {1, 0, 1, 0};
    const int32_t portrait[] = {0, 3, 0, 1};
    for (int32_t o = 0; o < 4; ++o) {
        EXPECT_EQ(getQuarterTurnsForOrientation(o, true), landscape[o]) << o;
        EXPECT_EQ(getQuarterTurnsForOrientation(o, false), portrait[o]) << o;
        EXPECT_EQ(convertLegacySquareOrientation(o), (o + 2) % 4);
    }
    EXPECT_EQ(getQuarterTurnsForOrientation(5, false), 0);
    const int32_t legacy[] = {2, 0, 0, 2};
    for (int32_t o = 0; o < 4; ++o) {
        EXPECT_EQ(convertLegacyOrientation(o), legacy[o]) << o;
    }
    uint8_t flag = 7;
    updateSquareOrientationParity(100, 200, 1, 0, &flag);
    EXPECT_EQ(flag, 7);
    updateSquareOrientationParity(100, 100, -1, 0, &flag);
    EXPECT_EQ(flag, 7);
    updateSquareOrientationParity(100, 100, 3, 0, &flag);
    EXPECT_EQ(flag, 1);
    updateSquareOrientationParity(100, 100, 3, 1, &flag);
    EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace veskpaint::test
