#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

Color buttonTestTheme(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

// Sprites cut from one 4 x 4 texture: 2100.. nine red 1 x 1 cells (a frame), 2120 a blue
// image whose size the table states, 2121 a green one.
class ButtonTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kFrameId = 2100;
    static constexpr int32_t kImageId = 2120;
    static constexpr int32_t kOtherImageId = 2121;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        for (int i = 0; i < 16; ++i) {
            const int column = i % 4;
            const int row = i / 4;
            if (column < 3 && row < 3) {
                pixels.insert(pixels.end(), {255, 0, 0, 255});
            } else if (row == 3) {
                pixels.insert(pixels.end(), {0, 0, 255, 255});
            } else {
                pixels.insert(pixels.end(), {0, 255, 0, 255});
            }
        }
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(pixels.data(), Vector(4.0f, 4.0f));
        SpriteManager* sprites = SpriteManager::getInstance();
        for (int i = 0; i < 9; ++i) {
            sprites->registerSprite(kFrameId + i, texture.get(), static_cast<float>(i % 3), static_cast<float>(i / 3),
                                    1.0f, 1.0f, 1, 0, 0, 1.0f);
        }
        sprites->registerSprite(kImageId, texture.get(), 0.0f, 3.0f, 4.0f, 1.0f, 1, 0, 0, 1.0f);
        sprites->registerSprite(kOtherImageId, texture.get(), 3.0f, 0.0f, 1.0f, 3.0f, 1, 0, 0, 1.0f);
    }

    void TearDown() override {
        SpriteManager* sprites = SpriteManager::getInstance();
        for (int i = 0; i < 9; ++i) {
            sprites->removeSprite(kFrameId + i);
        }
        sprites->removeSprite(kImageId);
        sprites->removeSprite(kOtherImageId);
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    std::vector<uint8_t> pixels;
    std::unique_ptr<Texture> texture;
};

TEST_F(ButtonTest, TextButtonAlignsItsLabelByContentPosition) {
    struct Case {
        int position;
        int horizontal;
        int vertical;
    };
    const Case cases[] = {{0, 1, 0}, {1, 2, 1}, {2, 1, 2}, {3, 0, 1}, {4, 1, 1},
                          {5, 0, 0}, {6, 2, 0}, {7, 0, 2}, {8, 2, 2}};
    Button button(0.0f, 0.0f, 100.0f, 40.0f);
    button.setPadding(5.0f);
    button.setText(String(U"OK"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        button.setContentPosition(c.position);
        button.layoutIfNeeded();
        Label* label = button.getLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getHorizontalAlignment(), c.horizontal);
        EXPECT_EQ(label->getVerticalAlignment(), c.vertical);
        EXPECT_FLOAT_EQ(label->getX(), 9.0f);
        EXPECT_FLOAT_EQ(label->getY(), 5.0f);
        EXPECT_FLOAT_EQ(label->getWidth(), 82.0f);
        EXPECT_FLOAT_EQ(label->getHeight(), 30.0f);
        EXPECT_EQ(button.getPressedLabel()->getHorizontalAlignment(), c.horizontal);
    }
}

TEST_F(ButtonTest, ImageButtonPlacesAndFitsItsImage) {
    Button button(0.0f, 0.0f, 100.0f, 100.0f);
    button.setButtonType(Button::kTypeImage);
    button.setPadding(10.0f);
    button.setImageSpriteId(kImageId);
    EXPECT_FLOAT_EQ(button.getImageSize().x, 4.0f);
    button.setImageScale(5.0f);  // 20 x 5
    struct Case {
        int position;
        float x;
        float y;
    };
    // Centre and bottom right use the whole size, the others the content size; then the content origin.
    const Case cases[] = {{4, 50.0f, 57.5f}, {8, 90.0f, 105.0f}, {0, 40.0f, 10.0f}, {1, 70.0f, 47.5f},
                          {3, 10.0f, 47.5f}, {7, 10.0f, 85.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        button.setContentPosition(c.position);
        button.layoutIfNeeded();
        EXPECT_FLOAT_EQ(button.getImage()->getX(), c.x);
        EXPECT_FLOAT_EQ(button.getImage()->getY(), c.y);
        EXPECT_FLOAT_EQ(button.getImage()->getWidth(), 20.0f);
    }

    // Larger than the button minus its margins: shrinks, keeping 4:1; without fitting it keeps its size.
    button.setImageScale(50.0f);
    button.setImageHorizontalMargin(10.0f);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getImage()->getWidth(), 80.0f);
    EXPECT_FLOAT_EQ(button.getImage()->getHeight(), 20.0f);
    button.setIsFitImage(false);
    button.setNeedsLayout(true);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getImage()->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(button.getImage()->getHeight(), 50.0f);
}

TEST_F(ButtonTest, ImageAndTextButtonSplitsTheContent) {
    Button button(0.0f, 0.0f, 120.0f, 40.0f);
    button.setButtonType(Button::kTypeImageAndText);
    button.setImageSpriteId(kOtherImageId);
    button.setImageScale(10.0f);  // 10 x 30
    button.setSpacing(6.0f);
    button.setText(String(U"Go"));
    button.setContentPosition(Button::kPositionRight);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getImage()->getX(), 0.0f);
    EXPECT_FLOAT_EQ(button.getImage()->getY(), 5.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getX(), 20.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getWidth(), 96.0f);
    EXPECT_EQ(button.getLabel()->getHorizontalAlignment(), 2);
    button.setContentPosition(Button::kPositionLeft);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getImage()->getX(), 110.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getX(), 4.0f);
    EXPECT_EQ(button.getLabel()->getHorizontalAlignment(), 0);
    // Text below: gap = (40 - 30 - 6 - 16) / 3 is negative, so 0; one font size of text at the bottom.
    button.setContentPosition(Button::kPositionBottom);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getImage()->getY(), 0.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getHeight(), 16.0f);
    EXPECT_FLOAT_EQ(button.getLabel()->getY(), 24.0f);
    EXPECT_EQ(button.getLabel()->getHorizontalAlignment(), 1);
}

class ToggleListener : public ButtonBaseEventListener {
public:
    void onButtonTap(ButtonBase* button, const PointerPosition&) override {
        seen.push_back(static_cast<Button*>(button)->isSelected());
    }
    std::vector<bool> seen;
};

TEST_F(ButtonTest, ToggleModeFlipsBeforeTheListenerHearsTheTap) {
    Button button(0.0f, 0.0f, 40.0f, 40.0f);
    ToggleListener listener;
    button.setEventListener(&listener);
    const PointerPosition at = basicControlPointer({5.0f, 5.0f}, {5.0f, 5.0f});
    button.onTap(at, 1.0);
    EXPECT_FALSE(button.isSelected());
    button.setIsToggleMode(true);
    button.onTap(at, 1.1);
    button.onTap(at, 1.2);
    EXPECT_FALSE(button.isSelected());
    EXPECT_EQ(listener.seen, (std::vector<bool>{false, true, false}));
}

TEST_F(ButtonTest, LabelsExistExactlyWhileThereIsText) {
    Button button(0.0f, 0.0f, 40.0f, 40.0f);
    EXPECT_EQ(button.getLabel(), nullptr);
    button.setText(String(U"One"));
    Label* first = button.getLabel();
    ASSERT_NE(first, nullptr);
    button.layoutIfNeeded();
    button.setText(String(U"One"));
    EXPECT_FALSE(button.needsLayout());
    EXPECT_EQ(button.getLabel(), first);
    button.setText(String(U"Two"));
    EXPECT_EQ(button.getLabel(), first);
    EXPECT_EQ(button.getPressedLabel()->getText(), String(U"Two"));
    button.setText(String());
    EXPECT_EQ(button.getLabel(), nullptr);
    EXPECT_EQ(button.getPressedLabel(), nullptr);
}

TEST_F(ButtonTest, ColourSchemesChooseBackgroundsAndTextColours) {
    Button button(0.0f, 0.0f, 40.0f, 40.0f);
    button.setBackgroundSpriteId(kFrameId);
    button.setPressedBackgroundSpriteId(kFrameId);
    button.setText(String(U"A"));
    EXPECT_EQ(button.getBackground(), nullptr);
    EXPECT_EQ(button.getLabel()->getTextColor(), buttonTestTheme(Button::kThemeTextColor));

    button.setColorScheme(Button::kSchemeTheme);
    ASSERT_NE(button.getBackground(), nullptr);
    EXPECT_FLOAT_EQ(button.getBackground()->getCornerSize(0), Button::kThemeBackgroundCornerSize);
    EXPECT_EQ(button.getLabel()->getTextColor(), buttonTestTheme(Button::kThemeSchemeTextColor));

    const Color custom(1, 2, 3, 255);
    const Color pressed(4, 5, 6, 255);
    const Color disabled(7, 8, 9, 255);
    button.setTextColor(custom);
    button.setPressedTextColor(pressed);
    button.setDisabledTextColor(disabled);
    button.setBackgroundCornerSize(6.0f);
    button.setColorScheme(Button::kSchemeCustom);
    ASSERT_NE(button.getBackground(), nullptr);
    EXPECT_FLOAT_EQ(button.getBackground()->getCornerSize(0), 6.0f);
    EXPECT_EQ(button.getLabel()->getTextColor(), custom);
    EXPECT_EQ(button.getPressedLabel()->getTextColor(), pressed);

    button.setImageSpriteId(kImageId);
    button.setIsEnabled(false);
    EXPECT_EQ(button.getLabel()->getTextColor(), disabled);
    EXPECT_EQ(button.getPressedLabel()->getTextColor(), disabled);
    ASSERT_NE(button.getImage()->getBaseColors(), nullptr);
    EXPECT_EQ(button.getImage()->getBaseColors()[0], Control::getDisabledColors()[0]);
    button.setIsEnabled(true);
    EXPECT_EQ(button.getImage()->getBaseColors()[0], buttonTestTheme(Button::kThemeTextColor));

    button.setBackgroundSpriteId(-1);
    EXPECT_EQ(button.getBackground(), nullptr);
    button.setColorScheme(Button::kSchemePlain);
    EXPECT_EQ(button.getPressedBackground(), nullptr);
}

TEST_F(ButtonTest, BackgroundImageIsRebuiltEvenForTheSameSprite) {
    Button button(0.0f, 0.0f, 40.0f, 40.0f);
    button.setBackgroundImageSpriteId(kImageId);
    ASSERT_NE(button.getBackgroundImage(), nullptr);
    button.layoutIfNeeded();
    button.setBackgroundImageSpriteId(kImageId);
    EXPECT_TRUE(button.needsLayout());
    EXPECT_EQ(button.getBackgroundImageSpriteId(), kImageId);
    button.setIsStretchBackgroundImage(false);
    button.layoutIfNeeded();
    EXPECT_FLOAT_EQ(button.getBackgroundImage()->getX(), 18.0f);
    EXPECT_FLOAT_EQ(button.getBackgroundImage()->getY(), 19.5f);
    button.setBackgroundImageSpriteId(-1);
    EXPECT_EQ(button.getBackgroundImage(), nullptr);
    EXPECT_EQ(ButtonUtil::addHorizontalMargin({30.0f, 12.0f}), Vector(38.0f, 12.0f));
}

TEST_F(ButtonTest, DrawsTheBackgroundAndThePressedImageOnlyWhilePressed) {
    Button button(0.0f, 0.0f, 40.0f, 40.0f);
    button.setBackgroundSpriteId(kFrameId);
    button.setColorScheme(Button::kSchemeCustom);
    button.setPressedImageSpriteId(kImageId);
    button.setPressedImageScale(0.5f);
    button.layoutIfNeeded();
    button.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(20, 20), solidPixels(1, 1, 255, 0, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(2, 38), solidPixels(1, 1, 255, 0, 0, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(45, 20), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));

    // Pressed: no pressed background exists, so only the pressed (blue) image shows, 20 x 20 in the middle.
    button.setIsPressed(true);
    GlState::getInstance()->clear(GlState::kClearColor);
    button.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(20, 20), solidPixels(1, 1, 0, 0, 255, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(20, 8), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(2, 38), solidPixels(1, 1, 0, 0, 0, 0), 1, 0));
}

}  // namespace
}  // namespace brelo::test
