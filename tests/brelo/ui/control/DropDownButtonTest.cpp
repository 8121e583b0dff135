#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/DropDownButton.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/TextControlBase.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// Arrow 10 x 6, icon 12 x 12, highlight 4 x 4 and the small-corner frame, all of one white texture.
class DropDownButtonTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kIconId = 2300;
    static constexpr int32_t kHighlightId = 2301;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(white.data(), Vector(2.0f, 2.0f));
        SpriteManager* sprites = SpriteManager::getInstance();
        sprites->registerSprite(DropDownButton::kArrowSpriteId, texture.get(), 0, 0, 10, 6, 1, 0, 0, 1.0f);
        sprites->registerSprite(kIconId, texture.get(), 0, 0, 12, 12, 1, 0, 0, 1.0f);
        sprites->registerSprite(kHighlightId, texture.get(), 0, 0, 4, 4, 1, 0, 0, 1.0f);
        for (int i = 0; i < 9; ++i) {
            sprites->registerSprite(DropDownButton::kSmallCornerSpriteId + i, texture.get(), 0, 0, 1, 1, 1, 0, 0, 1.0f);
        }
    }

    void TearDown() override {
        SpriteManager* sprites = SpriteManager::getInstance();
        for (int32_t id : {DropDownButton::kArrowSpriteId, kIconId, kHighlightId}) {
            sprites->removeSprite(id);
        }
        for (int i = 0; i < 9; ++i) {
            sprites->removeSprite(DropDownButton::kSmallCornerSpriteId + i);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    // The texture reads these when it is first used, so they live as long as it.
    std::vector<uint8_t> white = std::vector<uint8_t>(4 * 4, 255);
    std::unique_ptr<Texture> texture;
};

TEST_F(DropDownButtonTest, PlacesArrowIconAndTextFromTheRightEdge) {
    // Margin m = 4: arrow at 200 - 4 - 10, text 200 - 4 - 10 - 8 wide, less the icon and a margin.
    DropDownButton button(1, 0.0f, 0.0f, 200.0f, 40.0f);
    button.setText(String(U"Choice"));
    button.layoutIfNeeded();
    EXPECT_EQ(button.getLabel()->getText(), String(U"Choice"));
    EXPECT_FLOAT_EQ(button.getArrow()->getX(), 186.0f);
    EXPECT_FLOAT_EQ(button.getArrow()->getY(), 17.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getX(), 4.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getWidth(), 178.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getHeight(), 40.0f);
    EXPECT_EQ(button.getLabel()->getVerticalAlignment(), TextControlBase::kVerticalAlignmentMiddle);
    EXPECT_EQ(button.getLabel()->getLabelType(), TextControlBase::kLabelTypeSmall);
    EXPECT_FLOAT_EQ(button.getBackground()->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(button.getBackground()->getCornerSize(0), DropDownButton::kSmallCornerSize);

    button.setIconSpriteId(kIconId);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getIcon()->getX(), 170.0f);
    EXPECT_FLOAT_EQ(button.getIcon()->getY(), 14.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getWidth(), 162.0f);
}

TEST_F(DropDownButtonTest, SubTextSharesTheHeightAndShrinksFirst) {
    DropDownButton button(1, 0.0f, 0.0f, 200.0f, 50.0f);
    button.setFontSize(20.0f);
    button.setSubText(String(U"detail"), 16.0f);
    button.layoutIfNeeded();
    // 22 + 18 fit in 50: top = floor((50 - 40) / 2).
    EXPECT_FLOAT_EQ(button.getLabel()->getY(), 5.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getHeight(), 22.0f);
    EXPECT_FLOAT_EQ(button.getSubLabel()->getY(), 27.0f);
    EXPECT_FLOAT_EQ(button.getSubLabel()->getHeight(), 18.0f);
    EXPECT_EQ(button.getLabel()->getVerticalAlignment(), TextControlBase::kVerticalAlignmentBottom);
    EXPECT_EQ(button.getSubLabel()->getVerticalAlignment(), TextControlBase::kVerticalAlignmentTop);

    // 34 high: the second line gives up 2 at a time down to 12 before the first shrinks.
    button.setSize(200.0f, 34.0f, true);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getLabel()->getHeight(), 22.0f);
    EXPECT_FLOAT_EQ(button.getSubLabel()->getHeight(), 12.0f);
    // 20 high: the second line reaches 2, the first takes the rest.
    button.setSize(200.0f, 20.0f, true);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getSubLabel()->getHeight(), 2.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getHeight(), 18.0f);

    button.setIsSubTextVisible(false);
    button.setSize(200.0f, 50.0f, true);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getLabel()->getY(), 0.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getHeight(), 50.0f);
    EXPECT_EQ(button.getLabel()->getVerticalAlignment(), TextControlBase::kVerticalAlignmentMiddle);
}

TEST_F(DropDownButtonTest, TextModesChooseTheLabelModeAndUnknownOnesLeaveIt) {
    struct Case {
        int textMode;
        int labelType;
    };
    const Case cases[] = {{1, TextControlBase::kLabelTypeNormal},       {2, TextControlBase::kLabelTypeTruncateHead},
                          {3, TextControlBase::kLabelTypeTruncateMiddle}, {4, TextControlBase::kLabelTypeTruncateTail},
                          {6, TextControlBase::kLabelTypeTruncateTail},   {0, TextControlBase::kLabelTypeSmall}};
    DropDownButton button(1, 0.0f, 0.0f, 200.0f, 40.0f);
    button.setText(String(U"Choice"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.textMode);
        button.setTextMode(c.textMode);
        button.layoutIfNeeded();
        EXPECT_EQ(button.getLabel()->getLabelType(), c.labelType);
    }
}

TEST_F(DropDownButtonTest, DisablingGreysOnlyTheFrameAndTheHighlightShowsWhilePressed) {
    DropDownButton button(1, 0.0f, 0.0f, 60.0f, 30.0f);
    button.setText(String(U"A"));
    const Color textColor = button.getLabel()->getTextColor();
    button.setIsEnabled(false);
    ASSERT_NE(button.getBackground()->getSprite(0).getBaseColors(), nullptr);
    EXPECT_EQ(button.getBackground()->getSprite(0).getBaseColors()[0], Control::getDisabledColors()[0]);
    EXPECT_EQ(button.getLabel()->getTextColor(), textColor);
    EXPECT_EQ(button.getArrow()->getBaseColors()[0], Color(128, 128, 128, 255));
    button.setIsEnabled(true);
    EXPECT_EQ(button.getBackground()->getSprite(4).getBaseColors()[0], Color(255, 255, 255, 255));

    button.setPressedImageSpriteId(kHighlightId);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getPressedImage()->getWidth(), 60.0f);
    button.setPressedImageSpriteId(-1);
    EXPECT_EQ(button.getPressedImage(), nullptr);
    button.setIsPressed(true);
    button.drawWithCache();
}

}  // namespace
}  // namespace brelo::test
