#include <gtest/gtest.h>

#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/SegmentControl.h"
#include "brelo/ui/control/SegmentControlButton.h"
#include "tests/brelo/ui/control/ToolTipTestSupport.h"

namespace brelo::test {
namespace {

// The theme is process-wide: each case leaves it at its first variant.
class LabelThemeColorTest : public ToolTipScreenTest {
protected:
    void TearDown() override {
        ThemeValueTable::destroyInstance();
        ToolTipScreenTest::TearDown();
    }

    static Color theme(int key) {
        Color color;
        return ThemeValueTable::getInstance()->getColor(color, key);
    }

    // A full block drawn at the label's default colours, probed in its middle.
    static std::vector<uint8_t> drawnBlock(Label& label) {
        GlState::getInstance()->clear(GlState::kClearColor);
        label.setLabelType(TextControlBase::kLabelTypeNormal);
        label.setFontSize(40.0f);
        label.setSize(64.0f, 64.0f, true);
        label.setHorizontalAlignment(TextControlBase::kHorizontalAlignmentCenter);
        label.drawWithCache();
        return pixelAt(32, 32);
    }
};

TEST_F(LabelThemeColorTest, LabelsTakeTheirColoursFromTheThemeInForce) {
    const String block = String::fromUtf8Text("\xE2\x96\x88");
    ThemeValueTable::getInstance()->fill(0, view.get());
    Label light(block);
    EXPECT_EQ(light.getTextColor(), Color::fromRgba(0xFFFFFFFF));
    EXPECT_EQ(light.getDisabledTextColor(), Color::fromRgba(0xB0B0B0FF));
    EXPECT_TRUE(pixelsNear(drawnBlock(light), solidPixels(1, 1, 255, 255, 255, 255), 1, 2));

    // After a theme change new labels, and the labels of new controls, take the new colours.
    ThemeValueTable::getInstance()->fill(1, view.get());
    Label dark(block);
    EXPECT_EQ(dark.getTextColor(), Color::fromRgba(0x262626FF));
    EXPECT_EQ(dark.getDisabledTextColor(), theme(Label::kThemeDisabledTextColor));
    EXPECT_TRUE(pixelsNear(drawnBlock(dark), solidPixels(1, 1, 0x26, 0x26, 0x26, 255), 1, 2));
    dark.setIsEnabled(false);
    EXPECT_TRUE(pixelsNear(drawnBlock(dark), solidPixels(1, 1, 0xB0, 0xB0, 0xB0, 255), 1, 2));

    SegmentControl segments(1, 0.0f, 0.0f, 200.0f, 30.0f);
    segments.addSegment(1, String(U"A"), true);
    segments.addSegment(2, String(U"B"), true);
    EXPECT_EQ(segments.getButton(0)->getSelectedLabel()->getTextColor(), Color::fromRgba(0xFFFFFFFF));
    EXPECT_EQ(segments.getButton(1)->getNormalLabel()->getTextColor(), Color::fromRgba(0x396BACFF));
}

}  // namespace
}  // namespace brelo::test
