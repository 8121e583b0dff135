#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/widget/AlphaColorSlider.h"
#include "brelo/ui/widget/HueSlider.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

// Ramp and cap sprites of known texels: opaque white, except the two top rows of the ramp's
// repeating slice, which are fully transparent.
class ColorSliderTest : public BasicControlDrawTest {
protected:
    static constexpr int kTextureWidth = 20;
    static constexpr int kTextureHeight = 28;

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        texels.assign(static_cast<size_t>(kTextureWidth * kTextureHeight * 4), 255);
        for (int y = 0; y < 2; ++y) {
            for (int x = 8; x < 16; ++x) {
                std::fill_n(texels.begin() + (y * kTextureWidth + x) * 4, 4, 0);
            }
        }
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(
            texels.data(), Vector(static_cast<float>(kTextureWidth), static_cast<float>(kTextureHeight)));
        SpriteManager* sprites = SpriteManager::getInstance();
        sprites->registerSprite(AlphaColorSlider::kRampSpriteId, texture.get(), 0, 0, 20, 28, 1, 0, 0, 1.0f);
        sprites->registerSprite(HueSlider::kStartCapSpriteId, texture.get(), 0, 0, 8, 28, 1, 0, 0, 1.0f);
        sprites->registerSprite(HueSlider::kEndCapSpriteId, texture.get(), 12, 0, 8, 28, 1, 0, 0, 1.0f);
    }

    void TearDown() override {
        SpriteManager* sprites = SpriteManager::getInstance();
        for (int32_t id : {AlphaColorSlider::kRampSpriteId, HueSlider::kStartCapSpriteId, HueSlider::kEndCapSpriteId}) {
            sprites->removeSprite(id);
        }
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    // The pixel at (x, y) of the component drawn alone: the surface is small, so the
    // component is moved to bring that point to its middle. The surface keeps its cleared
    // alpha, so colours are read without it.
    static std::vector<uint8_t> colorAt(Component& component, int x, int y) {
        constexpr int kMiddle = GlTestContext::kPbufferSize / 2;
        GlState* gl = GlState::getInstance();
        gl->clear(GlState::kClearColor);
        {
            MatrixStackScope scope;
            gl->getMatrixStack()->translate(static_cast<float>(kMiddle - x), static_cast<float>(kMiddle - y));
            component.drawWithCache();
        }
        std::vector<uint8_t> pixel = pixelAt(kMiddle, kMiddle);
        pixel.resize(3);
        return pixel;
    }

    // mix(start, end, t) laid over an opaque white texel.
    static std::vector<uint8_t> overWhite(const Color& start, const Color& end, float t) {
        auto mix = [t](uint8_t a, uint8_t b) { return (a + (b - a) * t) / 255.0f; };
        const float alpha = mix(start.a, end.a);
        auto channel = [&](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(std::lround(255.0f * (mix(a, b) * alpha + (1.0f - alpha))));
        };
        return {channel(start.r, end.r), channel(start.g, end.g), channel(start.b, end.b)};
    }

    static bool near(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want, int tolerance) {
        for (size_t i = 0; i < want.size(); ++i) {
            if (std::abs(static_cast<int>(got[i]) - static_cast<int>(want[i])) > tolerance) {
                ADD_FAILURE() << "channel " << i << ": got " << int(got[0]) << "," << int(got[1]) << "," << int(got[2]) << "," << int(got[3]) << " want " << int(want[0]) << "," << int(want[1]) << "," << int(want[2]) << "," << int(want[3]);
                return false;
            }
        }
        return true;
    }

    std::vector<uint8_t> texels;
    std::unique_ptr<Texture> texture;
};

struct HorizontalCase {
    float width;
    bool buttons;
    int value;
    float rampX;
    float rampWidth;
    float knobCenter;
    bool buttonsShown;
};

TEST_F(ColorSliderTest, HorizontalRampAndKnobFollowTheTrack) {
    const HorizontalCase cases[] = {
        // L = 200 - 32 - 4: the ramp spans 10..190, the travel 14..186.
        {200.0f, false, 50, 10.0f, 180.0f, 100.0f, false},
        {200.0f, false, 0, 10.0f, 180.0f, 14.0f, false},
        {200.0f, false, 100, 10.0f, 180.0f, 186.0f, false},
        // With buttons 88 points go: L = 108, the ramp starts after the decrement button.
        {200.0f, true, 50, 38.0f, 124.0f, 100.0f, true},
        // Exactly the buttons' room still shows them on a ramp slider.
        {88.0f, true, 0, 38.0f, 12.0f, 42.0f, true},
    };
    for (const HorizontalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " buttons " << c.buttons << " value " << c.value);
        for (int kind = 0; kind < 2; ++kind) {
            std::unique_ptr<Slider> slider;
            if (kind == 0) {
                slider = std::make_unique<AlphaColorSlider>(1, 0.0f, 0.0f, c.width, 28.0f);
            } else {
                slider = std::make_unique<HueSlider>(1, 0.0f, 0.0f, c.width, 28.0f);
            }
            slider->setIsShowButtons(c.buttons);
            slider->setValue(c.value, false);
            slider->layoutIfNeeded();
            const Rectangle ramp = kind == 0 ? static_cast<AlphaColorSlider&>(*slider).getRampRect()
                                             : static_cast<HueSlider&>(*slider).getRampRect();
            EXPECT_FLOAT_EQ(ramp.x, c.rampX);
            EXPECT_FLOAT_EQ(ramp.width, c.rampWidth);
            EXPECT_FLOAT_EQ(ramp.height, 28.0f);
            EXPECT_FLOAT_EQ(slider->getKnobCenter(), c.knobCenter);
            EXPECT_EQ(slider->getIncrementButton()->isVisible(), c.buttonsShown);
        }
    }
    // The plain slider needs more than the buttons' room.
    Slider plain(2, 0.0f, 0.0f, 88.0f, 28.0f);
    plain.setIsShowButtons(true);
    plain.layoutIfNeeded();
    EXPECT_FALSE(plain.getIncrementButton()->isVisible());
}

TEST_F(ColorSliderTest, EqualMinimumAndMaximumPutTheKnobAtTheStart) {
    AlphaColorSlider alpha(1, 0.0f, 0.0f, 200.0f, 28.0f);
    alpha.setRange(40, 40);
    alpha.layoutIfNeeded();
    EXPECT_FLOAT_EQ(alpha.getKnobCenter(), 14.0f);
    HueSlider hue(2, 0.0f, 0.0f, 28.0f, 200.0f);
    hue.setIsVertical(true);
    hue.setRange(7, 7);
    hue.layoutIfNeeded();
    EXPECT_FLOAT_EQ(hue.getKnobCenter(), hue.getKnobStart());
}

TEST_F(ColorSliderTest, VerticalRampsRunUpwardFromTheMinimum) {
    // L = 200 - 32 - 4 = 164 from the top at 10.
    AlphaColorSlider alpha(1, 0.0f, 0.0f, 28.0f, 200.0f);
    alpha.setIsVertical(true);
    alpha.layoutIfNeeded();
    EXPECT_FLOAT_EQ(alpha.getRampRect().y, 10.0f);
    EXPECT_FLOAT_EQ(alpha.getRampRect().height, 180.0f);
    EXPECT_FLOAT_EQ(alpha.getRampRect().width, 28.0f);
    EXPECT_FLOAT_EQ(alpha.getKnobCenter(), 187.0f);  // 3 above the bottom end at the minimum
    alpha.setValue(100, false);
    EXPECT_FLOAT_EQ(alpha.getKnobCenter(), 13.0f);  // 3 below the top end at the maximum

    // 8-point caps: from 7 above the bottom end to 3 below the top end.
    HueSlider hue(2, 0.0f, 0.0f, 28.0f, 200.0f);
    hue.setIsVertical(true);
    hue.layoutIfNeeded();
    EXPECT_FLOAT_EQ(hue.getRampRect().height, 180.0f);
    EXPECT_FLOAT_EQ(hue.getKnobCenter(), 183.0f);
    hue.setValue(100, false);
    EXPECT_FLOAT_EQ(hue.getKnobCenter(), 13.0f);
}

TEST_F(ColorSliderTest, AlphaRampGeometry) {
    AlphaColorSlider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    EXPECT_TRUE(slider.isRampDirty());
    slider.layoutIfNeeded();
    slider.drawWithCache();
    EXPECT_FALSE(slider.isRampDirty());
    // Caps of 4 vertices and 21 slices over the 164 points between: the last slice is 4 long.
    const std::vector<Vector>& positions = slider.getRampPositions();
    const std::vector<float>& colors = slider.getRampColorPositions();
    ASSERT_EQ(positions.size(), 4u * (2u + 21u));
    EXPECT_FLOAT_EQ(positions.front().x, 10.0f);
    EXPECT_FLOAT_EQ(positions.back().x, 190.0f);
    EXPECT_FLOAT_EQ(positions[positions.size() - 6].x, 182.0f);
    EXPECT_FLOAT_EQ(colors.front(), 0.0f);
    EXPECT_FLOAT_EQ(colors.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(colors.begin(), colors.end()));

    // No room between the caps: both 8-point caps, the end cap reaching past the ramp.
    slider.setSize(36.0f, 28.0f, false);
    slider.layoutIfNeeded();
    EXPECT_TRUE(slider.isRampDirty());
    slider.drawWithCache();
    ASSERT_EQ(slider.getRampPositions().size(), 8u);
    EXPECT_FLOAT_EQ(slider.getRampPositions()[4].x, slider.getRampRect().x + 12.0f);
    EXPECT_FLOAT_EQ(slider.getRampPositions()[7].x, slider.getRampRect().x + 20.0f);
}

TEST_F(ColorSliderTest, AlphaRampMixesItsColoursOverTheTexels) {
    const Color start(255, 0, 0, 0);
    const Color end(0, 0, 255, 255);
    AlphaColorSlider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.setColor(start);
    slider.setBackgroundColor(end);
    slider.layoutIfNeeded();
    slider.drawWithCache();
    for (int x : {20, 60, 100, 140, 179}) {
        SCOPED_TRACE(x);
        const float t = (static_cast<float>(x) + 0.5f - 18.0f) / 164.0f;
        EXPECT_TRUE(near(colorAt(slider, x, 14), overWhite(start, end, t), 3));
        // The sprite's transparent texels stay transparent.
        EXPECT_TRUE(near(colorAt(slider, x, 0), {0, 0, 0}, 0));
    }
    EXPECT_TRUE(near(colorAt(slider, 12, 14), overWhite(start, end, 0.0f), 2));
    EXPECT_TRUE(near(colorAt(slider, 186, 14), overWhite(start, end, 1.0f), 2));
}

TEST_F(ColorSliderTest, VerticalAlphaRampStartsAtTheBottom) {
    const Color start(255, 0, 0, 0);
    const Color end(0, 0, 255, 255);
    AlphaColorSlider slider(1, 0.0f, 0.0f, 28.0f, 200.0f);
    slider.setIsVertical(true);
    slider.setColor(start);
    slider.setBackgroundColor(end);
    slider.layoutIfNeeded();
    slider.drawWithCache();
    for (int y : {30, 100, 170}) {
        SCOPED_TRACE(y);
        const float t = (200.0f - (static_cast<float>(y) + 0.5f) - 18.0f) / 164.0f;
        EXPECT_TRUE(near(colorAt(slider, 14, y), overWhite(start, end, t), 3));
    }
}

TEST_F(ColorSliderTest, DisabledRampColoursFollowTheirLuminance) {
    Color theme;
    ThemeValueTable::getInstance()->getColor(theme, AlphaColorSlider::kThemeDisabledRampColor);
    const Color red = AlphaColorSlider::greyed(Color(255, 0, 0, 0), 0);
    EXPECT_EQ(red, Color(static_cast<uint8_t>(theme.r * 76 / 255), static_cast<uint8_t>(theme.g * 76 / 255),
                         static_cast<uint8_t>(theme.b * 76 / 255), 0));
    // The weights sum to 65023 of 65025, so white weighs 254.
    EXPECT_EQ(AlphaColorSlider::greyed(Color(255, 255, 255, 128), 128).r, theme.r * 254 / 255);
    EXPECT_EQ(AlphaColorSlider::greyed(Color(255, 255, 255, 128), 128).a, theme.a * 128 / 255);

    const Color start(255, 0, 0, 255);
    const Color end(0, 0, 255, 255);
    AlphaColorSlider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.setColor(start);
    slider.setBackgroundColor(end);
    slider.setIsEnabled(false);
    slider.layoutIfNeeded();
    slider.drawWithCache();
    const Color greyStart = AlphaColorSlider::greyed(start, 255);
    EXPECT_TRUE(near(colorAt(slider, 12, 14), {greyStart.r, greyStart.g, greyStart.b}, 2));
}

TEST_F(ColorSliderTest, HueStripShowsItsStops) {
    HueSlider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.layoutIfNeeded();
    slider.drawWithCache();
    // U = 18, P = 164, V = 28; the strip is 8 high in the middle of the 28-point caps.
    ASSERT_EQ(slider.getStripPositions().size(), 24u);
    EXPECT_FLOAT_EQ(slider.getStripPositions().back().x, 182.0f);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        const Color hue = Color::fromHue(60.0f * static_cast<float>(k));
        EXPECT_TRUE(near(colorAt(slider, 18 + 28 * k, 14), {hue.r, hue.g, hue.b}, 6));
    }
    EXPECT_TRUE(near(colorAt(slider, 100, 8), {0, 0, 0}, 0));  // above the strip
    // The caps: hue 0 at the start, 360 at the end, over the white cap texels.
    EXPECT_TRUE(near(colorAt(slider, 12, 14), {255, 0, 0}, 1));
    EXPECT_TRUE(near(colorAt(slider, 186, 14), {255, 0, 0}, 1));
}

TEST_F(ColorSliderTest, HueSliderTooShortForItsCapsDrawsTheCapsOnly) {
    // L = 36 - 32 - 4 = 0: the caps touch.
    HueSlider slider(1, 0.0f, 0.0f, 36.0f, 28.0f);
    slider.layoutIfNeeded();
    slider.drawWithCache();
    EXPECT_TRUE(slider.getStripPositions().empty());
    EXPECT_TRUE(near(colorAt(slider, 12, 14), {255, 0, 0}, 1));
    EXPECT_TRUE(near(colorAt(slider, 22, 14), {255, 0, 0}, 1));

    // A strip of a few points keeps every stop within it.
    slider.setSize(40.0f, 28.0f, false);
    slider.layoutIfNeeded();
    slider.drawWithCache();
    ASSERT_EQ(slider.getStripPositions().size(), 24u);
    for (const Vector& point : slider.getStripPositions()) {
        EXPECT_LE(point.x, 22.0f);
    }
}

}  // namespace
}  // namespace brelo::test
