#include <gtest/gtest.h>

#include "veskpaint/title/TitleView.h"

namespace veskpaint {
namespace {

using Input = TitleView::LayoutInput;

struct LayoutCase {
    const char* name;
    Input input;
    // Expected values.
    float buttonWidth;
    float buttonHeight;
    float imageSize;
    float buttonMargin;
    float logoWidth;
    float logoHeight;
    float headerMinimumHeight;
    bool rankingHidden;
    float rankingHeight;  // ignored when hidden
};

Input input(float width, float height, bool large, bool tablet, float titleWidth, float titleHeight,
            float versionHeight) {
    Input in;
    in.availableWidth = width;
    in.availableHeight = height;
    in.large = large;
    in.tablet = tablet;
    in.titleWidth = titleWidth;
    in.titleHeight = titleHeight;
    in.logoNaturalSize = brelo::Vector(424.0f, 110.0f);
    in.versionLabelHeight = versionHeight;
    in.headerButtonCount = 2;
    return in;
}

// Every expectation below was worked out by hand from the screen's layout rules.
TEST(TitleLayoutTest, SizesOfButtonsLogoHeaderAndRankingForTheRoomAvailable) {
    const LayoutCase cases[] = {
        {"tall large screen: natural logo, ranking at the tablet limit", input(800, 1200, true, true, 99.2f, 21.3f, 24),
         120, 154, 120, 0, 424, 110, 0, false, 320},
        {"narrow phone: buttons as wide as their titles, negative margins", input(300, 560, false, false, 84, 15, 12),
         84, 93, 70, -7, 262, 68, 0, false, 210},
        {"narrower phone: three titles do not fit, buttons take a third of the row",
         input(242, 560, false, false, 84, 15, 12), 74, 93, 70, -10.0f / 3.0f, 225, 58, 0, false, 210},
        {"short landscape: the ranking takes what is left", input(1000, 500, true, true, 100, 22, 24), 120, 154, 120,
         0, 424, 110, 0, false, 197},
        {"ranking limited to half the height", input(1000, 430, false, true, 100, 15, 12), 100, 93, 70, -15, 358, 93,
         0, false, 215},
        {"too short: buttons and logo give up room for the ranking", input(1000, 390, true, true, 100, 22, 24), 120,
         134, 100, 0, 297, 77, 0, false, 140},
        {"logo under the header buttons: the header gets a row", input(600, 600, true, true, 100, 22, 24), 120, 154,
         120, 0, 424, 110, 68, false, 229},
        {"tiny: the ranking band is hidden and nothing shrinks", input(200, 260, false, false, 84, 15, 12), 60, 83, 60,
         -10.0f / 3.0f, 183, 48, 42, true, 0},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TitleView::LayoutResult r = TitleView::calculateLayout(c.input);
        EXPECT_FLOAT_EQ(r.buttons.buttonWidth, c.buttonWidth);
        EXPECT_FLOAT_EQ(r.buttons.buttonHeight, c.buttonHeight);
        EXPECT_FLOAT_EQ(r.buttons.imageSize, c.imageSize);
        EXPECT_NEAR(r.buttons.buttonMargin, c.buttonMargin, 1e-4f);
        EXPECT_FLOAT_EQ(r.logoWidth, c.logoWidth);
        EXPECT_FLOAT_EQ(r.logoHeight, c.logoHeight);
        EXPECT_FLOAT_EQ(r.headerMinimumHeight, c.headerMinimumHeight);
        EXPECT_EQ(r.rankingHidden, c.rankingHidden);
        if (!c.rankingHidden) {
            EXPECT_FLOAT_EQ(r.rankingHeight, c.rankingHeight);
            EXPECT_GE(r.rankingHeight, TitleView::kMinimumRankingHeight);
        }
    }
}

TEST(TitleLayoutTest, GalleryMetricsKeepTheRowWidthAndNeverGoNegative) {
    // A row narrower than the fixed gaps gives empty buttons, not negative ones.
    const TitleView::GalleryButtonMetrics empty = TitleView::calculateGalleryButtonMetrics(10, 10, false, 50, 12);
    EXPECT_FLOAT_EQ(empty.buttonWidth, 0);
    EXPECT_FLOAT_EQ(empty.imageSize, 0);
    EXPECT_FLOAT_EQ(empty.rowWidth, 10);
    // Large screens lay the row over the shorter side.
    const TitleView::GalleryButtonMetrics large = TitleView::calculateGalleryButtonMetrics(1200, 700, true, 50, 20);
    EXPECT_FLOAT_EQ(large.rowWidth, 700);
    EXPECT_FLOAT_EQ(large.textHeight, 20);
}

TEST(TitleLayoutTest, LogoNeverGrowsPastItsOwnSizeAndKeepsItsShape) {
    const brelo::Vector natural(424, 110);
    EXPECT_EQ(TitleView::calculateLogoSize(4000, 4000, 4000, 1000, 1000, 0, natural), natural);
    const brelo::Vector half = TitleView::calculateLogoSize(4000, 4000, 4000, 1000, 55, 0, natural);
    EXPECT_FLOAT_EQ(half.x, 212);
    EXPECT_FLOAT_EQ(half.y, 55);
    // Without a logo picture there is nothing to size.
    EXPECT_EQ(TitleView::calculateLogoSize(400, 400, 400, 100, 100, 0, brelo::Vector(0, 0)), brelo::Vector(0, 0));
}

}  // namespace
}  // namespace veskpaint
