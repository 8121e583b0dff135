#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/sprite/GlString.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericValidationRule.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/control/SliderListener.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class ValueRecordingListener : public SliderListener, public WeakProvider {
public:
    void onSliderValueChanged(Slider*, int previousValue, int value, bool, bool) override {
        changes.push_back({previousValue, value});
    }
    void onSliderEndChange(Slider*) override { ++ends; }

    std::vector<std::pair<int, int>> changes;
    int ends = 0;
};

// The bitmap font is monospaced, every glyph a white block of 6 x 10, so text widths are
// 6 per character; the slider parts and the icon are white squares.
class SliderValueDisplayTest : public BasicControlDrawTest {
protected:
    static constexpr int32_t kGlyphBase = 5000;
    static constexpr int32_t kGlyphCount = 97;
    static constexpr float kGlyphWidth = 6.0f;
    static constexpr float kGlyphHeight = 10.0f;
    static constexpr int32_t kIconSpriteId = 5200;
    static constexpr float kIconSize = 8.0f;
    static constexpr int32_t kPartSpriteIds[] = {
        Slider::kKnobSpriteId,       Slider::kAlternativeKnobSpriteId, Slider::kFilledStartCapSpriteId,
        Slider::kFilledBodySpriteId, Slider::kUnfilledEndCapSpriteId,  Slider::kUnfilledBodySpriteId,
    };

    void SetUp() override {
        BasicControlDrawTest::SetUp();
        TextureManager* textures = GlState::getInstance()->getTextureManager();
        texture = textures->createPixelTexture(white.data(), Vector(8.0f, 16.0f));
        SpriteManager* sprites = SpriteManager::getInstance();
        for (int32_t k = 0; k < kGlyphCount; ++k) {
            sprites->registerSprite(kGlyphBase + k, texture.get(), 0, 0, kGlyphWidth, kGlyphHeight, 1, 0, 0, 1.0f);
        }
        for (int32_t id : kPartSpriteIds) {
            sprites->registerSprite(id, texture.get(), 0, 0, 2, 2, 1, 0, 0, 1.0f);
        }
        sprites->registerSprite(kIconSpriteId, texture.get(), 0, 0, kIconSize, kIconSize, 1, 0, 0, 1.0f);
        const int32_t kind = ThemeValueTable::getInstance()->getInt(GlString::kThemeFontKindKey);
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, SpriteManager::kFontKindCount);
        int32_t bases[SpriteManager::kFontKindCount] = {-1, -1, -1, -1, -1, -1};
        bases[kind] = kGlyphBase;
        sprites->setFontBaseSpriteIds(bases[0], bases[1], bases[2], bases[3], bases[4], bases[5]);
    }

    void TearDown() override {
        SpriteManager* sprites = SpriteManager::getInstance();
        sprites->setFontBaseSpriteIds(-1, -1, -1, -1, -1, -1);
        for (int32_t k = 0; k < kGlyphCount; ++k) {
            sprites->removeSprite(kGlyphBase + k);
        }
        for (int32_t id : kPartSpriteIds) {
            sprites->removeSprite(id);
        }
        sprites->removeSprite(kIconSpriteId);
        texture.reset();
        BasicControlDrawTest::TearDown();
    }

    static Color theme(int key) {
        Color color;
        ThemeValueTable::getInstance()->getColor(color, key);
        return color;
    }

    std::vector<uint8_t> white = std::vector<uint8_t>(8 * 16 * 4, 255);
    std::unique_ptr<Texture> texture;
};

void expectSliderRect(const Rectangle& actual, const Rectangle& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// Range 0..100 at 100: the value reads "100", 18 x 10; the widest of "0" and "100" is 18.
TEST_F(SliderValueDisplayTest, HorizontalLayoutsPlaceTheValueTheTrackAndTheButtons) {
    struct Case {
        const char* name;
        float width;
        float height;
        int type;
        bool buttons;
        bool icon;
        float minimumValueWidth;
        bool shown;
        Rectangle valueRect;
        Vector text;
        Vector trackOrigin;
        float knobEnd;
    };
    const Case cases[] = {
        {"right", 200, 28, 1, false, false, 0, true, {182, 9, 18, 10}, {182, 9}, {10, 0}, 165},
        {"left", 200, 28, 3, false, false, 0, true, {0, 9, 18, 10}, {0, 9}, {31, 0}, 186},
        // room 150 - 32 - 40 - 3 - 56 = 19: the value still fits beside the buttons.
        {"right, buttons, 40 wide", 150, 28, 1, true, false, 40, true, {110, 9, 40, 10}, {132, 9}, {38, 0}, 65},
        {"right, no room", 50, 28, 1, false, false, 0, false, {0, 0, 0, 0}, {0, 0}, {10, 0}, 36},
        {"above", 200, 60, 0, false, false, 0, true, {91, 9, 18, 10}, {91, 9}, {10, 22}, 186},
        {"below", 200, 60, 2, false, false, 0, true, {91, 40, 18, 10}, {91, 40}, {10, 9}, 186},
        {"above right, buttons", 200, 60, 6, true, false, 0, true, {142, 9, 18, 10}, {142, 9}, {38, 22}, 158},
        {"below left", 200, 60, 7, false, false, 0, true, {0, 40, 18, 10}, {0, 40}, {10, 9}, 186},
        {"below right", 200, 60, 8, false, false, 0, true, {182, 40, 18, 10}, {182, 40}, {10, 9}, 186},
        {"above, too low", 200, 28, 0, false, false, 0, false, {0, 0, 0, 0}, {0, 0}, {10, 0}, 186},
        {"above left, icon", 200, 60, 5, false, true, 0, true, {11, 9, 18, 10}, {11, 9}, {10, 22}, 186},
        {"left, icon", 200, 28, 3, false, true, 0, true, {11, 9, 18, 10}, {11, 9}, {42, 0}, 186},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider slider(1, 0.0f, 0.0f, c.width, c.height);
        slider.setIsShowValue(true);
        slider.setLayoutType(c.type);
        slider.setIsShowButtons(c.buttons);
        slider.setMinimumValueWidth(c.minimumValueWidth);
        if (c.icon) {
            slider.setIconSpriteId(kIconSpriteId);
        }
        slider.setValue(100, false);
        slider.layoutIfNeeded();
        EXPECT_EQ(slider.getValueText()->isVisible(), c.shown);
        expectSliderRect(slider.getValueRect(), c.valueRect);
        if (c.shown) {
            EXPECT_EQ(slider.getValueText()->getPosition(), c.text);
            EXPECT_EQ(slider.getValueText()->getSize(), Vector(18, 10));
        }
        EXPECT_EQ(slider.getTrackOrigin(), c.trackOrigin);
        EXPECT_FLOAT_EQ(slider.getKnobEnd(), c.knobEnd);
        EXPECT_FLOAT_EQ(slider.getKnobCenter(), c.knobEnd);
        EXPECT_EQ(slider.getIncrementButton()->isVisible(), c.buttons);
        if (c.icon) {
            // Beside the value, 3 apart, centred on its height.
            EXPECT_EQ(slider.getIcon()->getPosition(), Vector(c.valueRect.x - 11, c.valueRect.y + 1));
        }
    }
}

TEST_F(SliderValueDisplayTest, ButtonsMakeWayForTheValueBesideTheTrack) {
    Slider slider(1, 0.0f, 0.0f, 150.0f, 28.0f);
    slider.setIsShowValue(true);
    slider.setIsShowButtons(true);
    slider.setMinimumValueWidth(40.0f);
    slider.layoutIfNeeded();
    EXPECT_FLOAT_EQ(slider.getIncrementButton()->getX(), 150.0f - 40.0f - 3.0f - 28.0f);
    EXPECT_FLOAT_EQ(slider.getDecrementButton()->getX(), 0.0f);

    slider.setLayoutType(Slider::kValueLeft);
    slider.layoutIfNeeded();
    EXPECT_FLOAT_EQ(slider.getIncrementButton()->getX(), 150.0f - 28.0f);
    EXPECT_FLOAT_EQ(slider.getDecrementButton()->getX(), 40.0f + 3.0f);
    EXPECT_FLOAT_EQ(slider.getTrackOrigin().x, 3.0f + 40.0f + 10.0f + 28.0f);
}

TEST_F(SliderValueDisplayTest, VerticalLayoutsPlaceTheValueBesideOrAlongTheColumn) {
    struct Case {
        const char* name;
        float width;
        int type;
        bool buttons;
        bool shown;
        Vector text;
        float trackX;
        float knobEnd;
        float knobStart;
    };
    const Case cases[] = {
        {"right", 60, 1, false, true, {41, 95}, 5, 13, 187},
        {"left", 60, 3, false, true, {10, 95}, 26, 13, 187},
        {"left, top", 60, 5, false, true, {10, 0}, 26, 13, 187},
        {"right, bottom", 60, 8, false, true, {41, 190}, 5, 13, 187},
        {"above", 28, 0, false, true, {5, 0}, 0, 26, 187},
        {"below", 28, 2, false, true, {5, 190}, 0, 13, 174},
        {"above, buttons", 28, 0, true, true, {5, 0}, 0, 54, 159},
        {"right, too narrow", 40, 1, false, false, {0, 0}, 6, 13, 187},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slider slider(1, 0.0f, 0.0f, c.width, 200.0f);
        slider.setIsVertical(true);
        slider.setIsShowValue(true);
        slider.setLayoutType(c.type);
        slider.setIsShowButtons(c.buttons);
        slider.setValue(100, false);
        slider.layoutIfNeeded();
        EXPECT_EQ(slider.getValueText()->isVisible(), c.shown);
        if (c.shown) {
            EXPECT_EQ(slider.getValueText()->getPosition(), c.text);
        }
        EXPECT_FLOAT_EQ(slider.getTrackOrigin().x, c.trackX);
        EXPECT_FLOAT_EQ(slider.getKnobEnd(), c.knobEnd);
        EXPECT_FLOAT_EQ(slider.getKnobStart(), c.knobStart);
        EXPECT_FLOAT_EQ(slider.getKnobSprite()->getX(), c.trackX);
        EXPECT_EQ(slider.getDragDirections(), Slider::kVerticalDragDirections);
        if (c.buttons) {
            EXPECT_FLOAT_EQ(slider.getIncrementButton()->getY(), 10.0f + 3.0f);
            EXPECT_FLOAT_EQ(slider.getDecrementButton()->getY(), 200.0f - 28.0f);
        }
    }
}

TEST_F(SliderValueDisplayTest, OnlyTheEightLayoutTypesAreTaken) {
    Slider slider;
    for (int refused : {4, 9, -1}) {
        slider.setLayoutType(refused);
        EXPECT_EQ(slider.getLayoutType(), Slider::kValueRight);
    }
    slider.setLayoutType(Slider::kValueBelowRight);
    slider.setLayoutType(4);
    EXPECT_EQ(slider.getLayoutType(), Slider::kValueBelowRight);
}

TEST_F(SliderValueDisplayTest, ValueTextsFollowTheValueTheScaleAndTheLabels) {
    struct Case {
        int value;
        int places;
        int denominator;
        const char32_t* unit;
        const char32_t* text;
    };
    const Case cases[] = {
        {100, 0, 1, U"", U"100"}, {15, 1, 0, U"", U"1.5"},  {-5, 1, 0, U"", U"-0.5"},
        {7, 2, 0, U"", U"0.07"},  {3, 1, 2, U"", U"1.5"},   {42, 0, 1, U"px", U"42px"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Slider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
        slider.setRange(-100, 100);
        slider.setDecimalPlaces(c.places, c.denominator, 1);
        slider.setUnitText(String(c.unit));
        slider.setIsShowValue(true);
        slider.setValue(c.value, false);
        slider.layoutIfNeeded();
        const String expected(c.text);
        EXPECT_EQ(slider.formatValue(c.value, false), expected);
        // The displayed text ends at the value area's right edge.
        EXPECT_FLOAT_EQ(slider.getValueText()->getWidth(), kGlyphWidth * static_cast<float>(expected.size()));
        EXPECT_FLOAT_EQ(slider.getValueText()->getX() + slider.getValueText()->getWidth(), 200.0f);
    }

    Slider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.setValueLabel(0, String(U"off"));
    slider.setMaxValueLabel(String(U"all"));
    EXPECT_EQ(slider.getValueLabelText(100), String(U"all"));
    EXPECT_EQ(slider.formatValue(0, false), String(U"off"));
    EXPECT_EQ(slider.formatValue(0, true), String(U"0"));
    EXPECT_EQ(slider.formatValue(50, false), String(U"50"));
    slider.isValueLabelOverlay = true;
    EXPECT_EQ(slider.formatValue(100, false), String(U"   "));
    EXPECT_FALSE(slider.getValueLabel(0)->isVisible());
}

TEST_F(SliderValueDisplayTest, AnOverlaidLabelShowsOnlyAtItsValueOverTheText) {
    Slider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.setIsShowValue(true);
    slider.isValueLabelOverlay = true;
    slider.setMaxValueLabel(String(U"max"));
    Label* label = slider.getValueLabel(100);
    ASSERT_NE(label, nullptr);
    slider.setValue(100, false);
    slider.layoutIfNeeded();
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->getPosition(), slider.getValueText()->getPosition());
    EXPECT_FLOAT_EQ(label->getHeight(), kGlyphHeight);
    slider.setValue(40, false);
    EXPECT_FALSE(label->isVisible());
}

TEST_F(SliderValueDisplayTest, FixedAndAlignedValueWidthsLineTheTracksUp) {
    Slider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.setIsShowValue(true);
    slider.setUnitText(String(U"px"));
    slider.setFixedValueWidth(40.0f);
    EXPECT_FLOAT_EQ(slider.getFixedValueAdjust(), 40.0f - 12.0f);
    slider.setValue(5, false);
    slider.layoutIfNeeded();
    // "5px" ends the adjustment short of the value area's right edge.
    EXPECT_FLOAT_EQ(slider.getValueText()->getX(), 200.0f - 18.0f - 28.0f);
    slider.setFixedValueWidth(0.0f);
    EXPECT_FLOAT_EQ(slider.getFixedValueAdjust(), 0.0f);

    Slider narrow(2, 0.0f, 0.0f, 200.0f, 28.0f);
    Slider wide(3, 0.0f, 40.0f, 200.0f, 28.0f);
    narrow.setIsShowValue(true);
    wide.setIsShowValue(true);
    narrow.setRange(0, 9);
    wide.setRange(0, 5000);
    Slider::alignValueWidths({&narrow, &wide});
    EXPECT_FLOAT_EQ(narrow.getMinimumValueWidth(), 24.0f);
    EXPECT_FLOAT_EQ(wide.getMinimumValueWidth(), 24.0f);
    narrow.layoutIfNeeded();
    wide.layoutIfNeeded();
    EXPECT_FLOAT_EQ(narrow.getKnobEnd(), wide.getKnobEnd());
    EXPECT_FLOAT_EQ(narrow.getValueRect().x, wide.getValueRect().x);
}

TEST_F(SliderValueDisplayTest, TheSecondaryValueTakesTheRightEndOfTheValueArea) {
    Slider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.setIsShowValue(true);
    slider.setIsShowSecondaryValue(true);
    slider.setSecondaryConverter([](double x) { return x * 2.0; });
    slider.setSecondaryUnitText(String(U"x"));
    slider.setValue(50, false);
    slider.layoutIfNeeded();
    // Widest secondary text "200x" is 24: the area is 18 + 24 + 20 wide.
    EXPECT_FLOAT_EQ(slider.getSecondaryValueWidth(), 44.0f);
    EXPECT_EQ(slider.measureValueArea(), Vector(62.0f, 10.0f));
    EXPECT_FLOAT_EQ(slider.getValueTextWidth(), 18.0f + 24.0f + 3.0f);
    EXPECT_TRUE(slider.getSecondaryText()->isVisible());
    EXPECT_EQ(slider.getSecondaryText()->getSize(), Vector(24.0f, 10.0f));  // "100x"
    EXPECT_FLOAT_EQ(slider.getSecondaryText()->getX(), 200.0f - 24.0f);
    EXPECT_FLOAT_EQ(slider.getValueText()->getX(), 200.0f - 44.0f - 12.0f);
}

TEST_F(SliderValueDisplayTest, NumericFieldsSitInTheValueAreaAndCarryTheValueBothWays) {
    Slider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    auto listener = std::make_unique<ValueRecordingListener>();
    slider.setSliderListener(listener->getWeak<SliderListener>());
    slider.enableNumericField(Slider::kNumericFieldBoxed, false);
    EXPECT_TRUE(slider.isShowValue());
    NumericField* field = slider.getNumericField();
    ASSERT_NE(field, nullptr);
    slider.setValue(30, false);
    slider.layoutIfNeeded();
    EXPECT_TRUE(listener->changes.empty());
    EXPECT_FLOAT_EQ(field->getValue(), 30.0f);
    EXPECT_FALSE(slider.getValueText()->isVisible());
    // Boxed: the 64 x 22 field is the value area, 10 from the track.
    expectSliderRect(slider.getValueRect(), Rectangle(136, 3, 64, 22));
    EXPECT_EQ(field->getPosition(), Vector(136, 3));
    EXPECT_FLOAT_EQ(slider.getKnobEnd(), 10.0f + 6.0f + (200.0f - 74.0f - 32.0f) + 2.0f);

    field->setValue(70.0f, true);
    EXPECT_EQ(slider.getValue(), 70);
    ASSERT_EQ(listener->changes.size(), 1u);
    EXPECT_EQ(listener->changes[0], std::make_pair(30, 70));
    EXPECT_EQ(listener->ends, 1);
    // A field emptied of its number leaves the slider alone.
    slider.onNumericFieldValueChanged(field, std::nanf(""));
    EXPECT_EQ(slider.getValue(), 70);

    slider.setNumericFieldStyle(Slider::kNumericFieldInline);
    slider.layoutIfNeeded();
    EXPECT_TRUE(field->isPlain());
    EXPECT_EQ(field->getSize(), Vector(18.0f, 22.0f));
    expectSliderRect(slider.getValueRect(), Rectangle(182, 9, 18, 10));
    EXPECT_FLOAT_EQ(field->getX(), 182.0f);
    // The field's text is centred on the value area.
    EXPECT_NEAR(field->getY() + field->getTextCenterY(), 14.0f, 1.0f);

    // A vertical slider shows its value as text.
    slider.setIsVertical(true);
    slider.layoutIfNeeded();
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(slider.getValueText()->isVisible());
    slider.setIsVertical(false);
    slider.layoutIfNeeded();
    EXPECT_TRUE(field->isVisible());

    slider.setRange(-20, 50);
    EXPECT_TRUE(field->getValidationRule().getAllowsNegative());
    EXPECT_FLOAT_EQ(field->getValidationRule().getMaximum(), 50.0f);
    EXPECT_FLOAT_EQ(field->getValue(), 50.0f);
}

TEST_F(SliderValueDisplayTest, SettingsOfTheDisplayReachItsParts) {
    Slider slider(1, 0.0f, 0.0f, 200.0f, 28.0f);
    slider.setIsShowValue(true);
    slider.setIconSpriteId(kIconSpriteId);
    ASSERT_NE(slider.getIcon(), nullptr);
    EXPECT_EQ(slider.getIcon()->getBaseColors()[0], theme(Slider::kThemeIconColor));
    slider.setAlpha(0.5f);
    EXPECT_FLOAT_EQ(slider.getValueText()->getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(slider.getIcon()->getAlpha(), 0.5f);
    slider.setIsEnabled(false);
    EXPECT_EQ(slider.getIcon()->getBaseColors()[1], Control::getDisabledColors()[1]);
    slider.setIconSpriteId(Sprite::kNoSprite);
    EXPECT_EQ(slider.getIcon(), nullptr);

    auto* increment = dynamic_cast<Button*>(slider.getIncrementButton());
    ASSERT_NE(increment, nullptr);
    const ThemeValueTable* themeTable = ThemeValueTable::getInstance();
    EXPECT_EQ(increment->getBackgroundSpriteId(), themeTable->getInt(Slider::kThemeButtonBackground));
    slider.setIsAlternativeButtons(true);
    EXPECT_EQ(increment->getBackgroundSpriteId(), themeTable->getInt(Slider::kThemeAlternativeButtonBackground));

    Control parent(0, 0.0f, 0.0f, 300.0f, 100.0f);
    auto owned = std::make_unique<Slider>(2, 20.0f, 30.0f, 200.0f, 28.0f);
    Slider* child = owned.get();
    parent.addChild(std::move(owned));
    child->setIsShowButtons(true);
    child->layoutIfNeeded();
    // Buttons at 0 and 172 in the slider, 14 to their centres.
    EXPECT_EQ(child->getButtonsMidpoint(), Vector(20.0f + 100.0f, 30.0f + 14.0f));
}

// Drawn on the 64 x 64 surface with the interface blending, which keeps the target's alpha
// (0 here); range 0..100 at 0, so "0" (6 x 10) ends at the right edge at
// x 58..64, y 9..19, and the knob stays at the left.
TEST_F(SliderValueDisplayTest, TheValueTextIsDrawnOnlyWhileEnabledUnlessAskedOtherwise) {
    Slider slider(1, 0.0f, 0.0f, 64.0f, 28.0f);
    slider.setIsShowValue(true);
    slider.setValue(0, false);
    slider.layoutIfNeeded();
    slider.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(61, 14), solidPixels(1, 1, 255, 255, 255, 0), 1, 2));
    EXPECT_TRUE(pixelsNear(pixelAt(40, 14), solidPixels(1, 1, 0, 0, 0, 0), 1, 2));

    slider.setIsEnabled(false);
    GlState::getInstance()->clear(GlState::kClearColor);
    slider.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(61, 14), solidPixels(1, 1, 0, 0, 0, 0), 1, 2));

    slider.isShowValueWhenDisabled = true;
    GlState::getInstance()->clear(GlState::kClearColor);
    slider.drawWithCache();
    EXPECT_TRUE(pixelsNear(pixelAt(61, 14), solidPixels(1, 1, 255, 255, 255, 0), 1, 2));
}

TEST_F(SliderValueDisplayTest, TheIconIsDrawnInItsThemeColourBesideTheValue) {
    Slider slider(1, 0.0f, 0.0f, 64.0f, 28.0f);
    slider.setIsShowValue(true);
    slider.setIconSpriteId(kIconSpriteId);
    slider.setValue(0, false);
    slider.layoutIfNeeded();
    // 64 - 32 - 18 - 11 - 3 = 0: just room for the value and the icon.
    ASSERT_TRUE(slider.getIcon()->isVisible());
    EXPECT_EQ(slider.getIcon()->getPosition(), Vector(35.0f, 10.0f));
    slider.drawWithCache();
    const Color tint = theme(Slider::kThemeIconColor);
    EXPECT_TRUE(pixelsNear(pixelAt(39, 14), solidPixels(1, 1, tint.r, tint.g, tint.b, 0), 1, 3));
    EXPECT_TRUE(pixelsNear(pixelAt(45, 14), solidPixels(1, 1, 0, 0, 0, 0), 1, 2));
}

}  // namespace
}  // namespace brelo::test
