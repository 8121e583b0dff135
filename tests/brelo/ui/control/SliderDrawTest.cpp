#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/ui/control/Slider.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// Every slider sprite is the same white square, so the tints alone tell the parts apart.
class SliderDrawTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kSliderSpriteIds[] = {
        Slider::kKnobSpriteId,       Slider::kAlternativeKnobSpriteId, Slider::kFilledStartCapSpriteId,
        Slider::kFilledBodySpriteId, Slider::kUnfilledEndCapSpriteId,  Slider::kUnfilledBodySpriteId,
    };

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(white.data(), Vector(2.0f, 2.0f));
        for (int32_t id : kSliderSpriteIds) {
            SpriteManager::getInstance()->registerSprite(id, texture.get(), 0, 0, 2, 2, 1, 0, 0, 1.0f);
        }
    }

    void TearDown() override {
        for (int32_t id : kSliderSpriteIds) {
            SpriteManager::getInstance()->removeSprite(id);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    static Color theme(int key) {
        Color color;
        ThemeValueTable::getInstance()->getColor(color, key);
        return color;
    }

    // The texture reads these when it is first used, so they live as long as it.
    std::vector<uint8_t> white = std::vector<uint8_t>(4 * 4, 255);
    std::unique_ptr<Texture> texture;
};

TEST_F(SliderDrawTest, HorizontalTrackPiecesMeetAtTheKnob) {
    Slider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.setValue(50, false);
    slider.layoutIfNeeded();
    const float c = slider.getKnobCenter();
    // Track 10..190: caps of 6 at both ends, the knob centre reaching 2 into each cap.
    EXPECT_FLOAT_EQ(slider.getFilledStartCap()->getX(), 10.0f);
    EXPECT_FLOAT_EQ(slider.getFilledStartCap()->getWidth(), 6.0f);
    EXPECT_FLOAT_EQ(slider.getUnfilledEndCap()->getX(), 184.0f);
    EXPECT_FLOAT_EQ(slider.getFilledBody()->getX(), 16.0f);
    EXPECT_FLOAT_EQ(slider.getFilledBody()->getWidth(), c - 16.0f);
    EXPECT_FLOAT_EQ(slider.getUnfilledBody()->getX(), c);
    EXPECT_FLOAT_EQ(slider.getUnfilledBody()->getX() + slider.getUnfilledBody()->getWidth(), 184.0f);
    EXPECT_FLOAT_EQ(slider.getKnobSprite()->getX(), c - 14.0f);
    EXPECT_FLOAT_EQ(slider.getKnobSprite()->getHeight(), 28.0f);

    slider.setValue(0, false);
    EXPECT_FLOAT_EQ(slider.getFilledBody()->getWidth(), 0.0f);
    EXPECT_FLOAT_EQ(slider.getUnfilledBody()->getX(), 14.0f);
}

TEST_F(SliderDrawTest, VerticalTrackTurnsAndFillsFromTheBottom) {
    Slider slider(2, 0.0f, 0.0f, 28.0f, 200.0f);
    slider.setIsVertical(true);
    slider.setValue(25, false);
    slider.layoutIfNeeded();
    const float c = slider.getKnobCenter();
    EXPECT_FLOAT_EQ(slider.getFilledBody()->getRotation(), -90.0f);
    EXPECT_FLOAT_EQ(slider.getKnobSprite()->getRotation(), 0.0f);
    EXPECT_FLOAT_EQ(slider.getUnfilledEndCap()->getY(), 16.0f);
    EXPECT_FLOAT_EQ(slider.getFilledStartCap()->getY(), 190.0f);
    EXPECT_FLOAT_EQ(slider.getFilledBody()->getY(), slider.getKnobStart() - 3.0f);
    EXPECT_FLOAT_EQ(slider.getFilledBody()->getWidth(), slider.getKnobStart() - 3.0f - c);
    EXPECT_FLOAT_EQ(slider.getUnfilledBody()->getY(), c);
    EXPECT_FLOAT_EQ(slider.getKnobSprite()->getY(), c - 14.0f);
    slider.setIsVertical(false);
    EXPECT_FLOAT_EQ(slider.getFilledBody()->getRotation(), 0.0f);
}

TEST_F(SliderDrawTest, DrawsFilledLeftAndUnfilledRightOfTheKnobAndGreysWhenDisabled) {
    Slider slider(1, 0.0f, 0.0f, 64.0f, 28.0f);
    slider.setValue(50, false);
    slider.layoutIfNeeded();
    const float c = slider.getKnobCenter();
    slider.drawWithCache();
    const Color filled = theme(Slider::kThemeFilledColor);
    const Color unfilled = theme(Slider::kThemeUnfilledColor);
    const std::vector<uint8_t> left = pixelAt(12, 14);
    const std::vector<uint8_t> right = pixelAt(51, 14);
    const std::vector<uint8_t> onKnob = pixelAt(static_cast<int>(c), 14);
    EXPECT_FALSE(pixelsNear(left, right, 1, 8));
    EXPECT_GT(left[2], left[0]);  // the filled colour is the bluer one
    EXPECT_TRUE(pixelsNear(onKnob, solidPixels(1, 1, 255, 255, 255, 0), 1, 2));
    EXPECT_EQ(slider.getFilledBody()->getBaseColors()[0], filled);
    EXPECT_EQ(slider.getUnfilledEndCap()->getBaseColors()[0], unfilled);

    slider.setIsEnabled(false);
    const Color tint = Control::getDisabledColors()[0];
    EXPECT_EQ(slider.getFilledBody()->getBaseColors()[0].g, filled.g * tint.g / 255);
    ASSERT_NE(slider.getKnobSprite()->getBaseColors(), nullptr);
    EXPECT_EQ(slider.getKnobSprite()->getBaseColors()[1], tint);
    EXPECT_FALSE(slider.getIncrementButton()->isEnabled());
    slider.setIsEnabled(true);
    EXPECT_EQ(slider.getKnobSprite()->getBaseColors(), nullptr);
    slider.setIsAlternativeKnob(true);
    EXPECT_EQ(slider.getKnobSprite()->getSpriteId(), Slider::kAlternativeKnobSpriteId);
}

}  // namespace
}  // namespace brelo::test
