#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldGroup.h"
#include "brelo/ui/control/NumericValidationRule.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/window/KeypadLabelTableItem.h"
#include "brelo/ui/window/KeypadPopupWindow.h"
#include "brelo/ui/window/KeypadPopupWindowFactory.h"
#include "brelo/ui/window/KeypadTableItem.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// Keys by face, as the tables below type them.
int keyOf(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    switch (c) {
        case '.': return KeypadTableItem::kKeyDecimalPoint;
        case 's': return KeypadTableItem::kKeySign;
        case '<': return KeypadTableItem::kKeyBackspace;
        default: return -1;
    }
}

class KeypadPopupWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        KeypadPopupWindowFactory::install();
    }

    void TearDown() override {
        KeypadPopupWindowFactory::uninstall();
        WindowTest::TearDown();
    }

    // A field on the screen with the given rule, focused so that it opens its keypad.
    NumericField* addField(float value, int decimals, int denominator, bool negative, float x = 100.0f) {
        auto made = std::make_unique<NumericField>(value);
        made->setPrecision(decimals, denominator, 1);
        made->getValidationRule().setAllowsReal(decimals > 0);
        made->getValidationRule().setAllowsNegative(negative);
        made->setSize(80.0f, 30.0f, true);
        made->setPosition(x, 300.0f, true);
        made->setValue(value, false);
        NumericField* field = made.get();
        screen->addChild(std::move(made));
        return field;
    }

    KeypadPopupWindow* focus(NumericField* field) {
        field->requestFocus();
        return dynamic_cast<KeypadPopupWindow*>(field->getKeypad());
    }

    static void tapKeys(KeypadPopupWindow* keypad, const std::string& keys) {
        for (char c : keys) {
            keypad->onButtonTap(keypad->getKey(keyOf(c)), PointerPosition());
        }
    }

    static std::string text(KeypadPopupWindow* keypad) { return keypad->getValueText().toUtf8(); }
};

TEST_F(KeypadPopupWindowTest, AFocusedFieldOpensItsKeypadThroughTheInstalledFactory) {
    NumericField* field = addField(12.0f, 0, 1, true);
    KeypadPopupWindow* keypad = focus(field);
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->getTargetField(), field);
    EXPECT_EQ(text(keypad), "12");
    EXPECT_TRUE(keypad->isPopupTable());
    EXPECT_EQ(screen->getTopWindow(), keypad);
    // The keypad's keys answer the view's popup-table condition.
    bool unrecognised = false;
    EXPECT_TRUE(screen->isConditionMet(View::kConditionPopupTable, &unrecognised));
    // Without a factory a field opens nothing.
    KeypadPopupWindowFactory::uninstall();
    NumericField* other = addField(3.0f, 0, 1, true, 10.0f);
    EXPECT_EQ(focus(other), nullptr);
}

TEST_F(KeypadPopupWindowTest, TypingFollowsTheRulesForDigitsSignsAndDecimals) {
    struct Case {
        const char* name;
        float start;
        int decimals;
        bool negative;
        std::string keys;
        std::string shown;
    };
    const Case cases[] = {
        {"the first digit replaces", 12, 0, true, "5", "5"},
        {"then digits append", 12, 0, true, "55", "55"},
        {"nine digits replaced too", 123456789.0f, 0, true, "5", "5"},
        {"a tenth digit is ignored", 0, 0, true, "1234567890", "123456789"},
        {"nine digits with a decimal point", 0, 2, true, "1.234567899", "1.23456789"},
        {"0 then 0 stays 0", 0, 0, true, "00", "0"},
        {"0 then 7 is 7", 0, 0, true, "07", "7"},
        {"-0 then 7 is -7", 0, 0, true, "<s07", "-7"},
        {"-0 then 0 stays -0", 0, 0, true, "<s00", "-0"},
        {"decimal point on the empty text", 0, 1, true, "<.", ""},
        {"decimal point on -", 0, 1, true, "<s.", "-"},
        {"no decimal point without decimals", 0, 0, true, "5.", "5"},
        {"backspace on 1. allows the point again", 0, 1, true, "1.<.5", "1.5"},
        {"sign on 0 does nothing", 0, 0, true, "0s", "0"},
        {"sign on the empty text", 0, 0, true, "<s", "-"},
        {"sign twice", 0, 0, true, "5ss", "5"},
        {"no sign without negatives", 0, 0, false, "5s", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NumericField* field = addField(c.start, c.decimals, c.decimals > 0 ? 100 : 1, c.negative);
        KeypadPopupWindow* keypad = focus(field);
        ASSERT_NE(keypad, nullptr);
        tapKeys(keypad, c.keys);
        EXPECT_EQ(text(keypad), c.shown);
        keypad->closeKeypadWindow(false);
        ThreadManager::getInstance()->executeMainThreadTasks();
        screen->removeChild(field);
    }
}

TEST_F(KeypadPopupWindowTest, EachEditIsValidatedAndAppliedLive) {
    NumericField* field = addField(10.0f, 1, 10, true);
    field->setMaximum(50.0f);
    KeypadPopupWindow* keypad = focus(field);
    ASSERT_NE(keypad, nullptr);
    tapKeys(keypad, "12");
    EXPECT_FLOAT_EQ(field->getValue(), 12.0f);
    EXPECT_EQ(keypad->getStateColor(), Color(0, 0, 0, 0));
    EXPECT_FALSE(keypad->getStateIconSprite()->isVisible());
    // Too many decimals: rounded, with the amber warning.
    tapKeys(keypad, ".55");
    EXPECT_EQ(text(keypad), "12.55");
    EXPECT_EQ(keypad->getStateColor(), KeypadPopupWindow::kWarningColor);
    EXPECT_TRUE(keypad->getStateIconSprite()->isVisible());
    EXPECT_FLOAT_EQ(keypad->getTitleLabel()->getX(), KeypadPopupWindow::kStateIconWidth);
    // Past the maximum: an error, the field keeps its last good value (9, typed on the way).
    tapKeys(keypad, "<<<<<99");
    EXPECT_EQ(text(keypad), "99");
    EXPECT_EQ(keypad->getStateColor(), KeypadPopupWindow::kErrorColor);
    EXPECT_FLOAT_EQ(field->getValue(), 9.0f);
    // Fixing the text brings the title back.
    tapKeys(keypad, "<");
    EXPECT_EQ(keypad->getStateColor(), Color(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(keypad->getTitleLabel()->getX(), 0.0f);
    EXPECT_FLOAT_EQ(field->getValue(), 9.0f);
    // The clear button empties the text: an empty value is an error.
    keypad->onButtonTap(keypad->getClearButton(), PointerPosition());
    EXPECT_EQ(text(keypad), "");
    EXPECT_EQ(keypad->getStateColor(), KeypadPopupWindow::kErrorColor);
    EXPECT_FALSE(keypad->getKey(KeypadTableItem::kKeyBackspace)->isEnabled());
}

TEST_F(KeypadPopupWindowTest, StepsUseTheUnitBelowTheIntegerThresholdAndStopAtTheMaximum) {
    NumericField* field = addField(1.0f, 1, 10, true);
    field->setMaximum(20.0f);
    field->getValidationRule().integerThreshold = 10;
    KeypadPopupWindow* keypad = focus(field);
    ASSERT_NE(keypad, nullptr);
    struct Step {
        int delta;
        float value;
    };
    const Step steps[] = {{1, 1.1f}, {10, 2.1f}, {-1, 2.0f}, {-10, 1.0f}};
    for (const Step& s : steps) {
        keypad->stepValue(s.delta);
        EXPECT_NEAR(field->getValue(), s.value, 1e-4) << s.delta;
    }
    // At and above the threshold the step is 1; down from exactly the threshold uses the unit.
    field->setValue(10.0f, true);
    keypad->resetFromField();
    keypad->stepValue(1);
    EXPECT_NEAR(field->getValue(), 11.0f, 1e-4);
    keypad->stepValue(-1);
    EXPECT_NEAR(field->getValue(), 10.0f, 1e-4);
    keypad->stepValue(-1);
    EXPECT_NEAR(field->getValue(), 9.9f, 1e-4);
    keypad->stepValue(100);
    EXPECT_NEAR(field->getValue(), 20.0f, 1e-4);
    EXPECT_EQ(text(keypad), field->getValueText(false).toUtf8());
}

TEST_F(KeypadPopupWindowTest, TabMovesThroughTheGroupAndEnterCloses) {
    NumericField* first = addField(1.0f, 0, 1, true, 10.0f);
    NumericField* second = addField(2.0f, 0, 1, true, 120.0f);
    auto group = std::make_shared<NumericFieldGroup>();
    first->setGroup(group);
    second->setGroup(group);
    KeypadPopupWindow* keypad = focus(first);
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(keypad->getKey(KeypadTableItem::kKeyNextField)->isVisible());
    keypad->focusNextField();
    EXPECT_TRUE(keypad->getIsClosing());
    EXPECT_FALSE(first->isFocused());
    EXPECT_TRUE(second->isFocused());
    auto* next = dynamic_cast<KeypadPopupWindow*>(second->getKeypad());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTargetField(), second);
    next->focusPreviousField();
    EXPECT_TRUE(first->isFocused());
    auto* back = dynamic_cast<KeypadPopupWindow*>(first->getKeypad());
    ASSERT_NE(back, nullptr);
    back->onButtonTap(back->getKey(KeypadTableItem::kKeyEnter), PointerPosition());
    EXPECT_TRUE(back->getIsClosing());
    EXPECT_FALSE(first->isFocused());

    // A field alone in its group: Tab does nothing and the next-field key is hidden.
    NumericField* alone = addField(3.0f, 0, 1, true, 220.0f);
    KeypadPopupWindow* single = focus(alone);
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->getKey(KeypadTableItem::kKeyNextField)->isVisible());
    single->focusNextField();
    EXPECT_FALSE(single->getIsClosing());
    first->setGroup(nullptr);
    second->setGroup(nullptr);
}

TEST_F(KeypadPopupWindowTest, HardwareKeysTypeStepAndClose) {
    screen->onAttached();
    screen->onStarted();
    screen->onEnteredForeground();
    screen->setInputReady(true);
    screen->restoreState(nullptr);
    NumericField* field = addField(3.0f, 1, 10, true);
    KeypadPopupWindow* keypad = focus(field);
    ASSERT_NE(keypad, nullptr);
    double t = 1.0;
    auto press = [&](int key) {
        t += 0.1;
        clock.set(t);
        screen->keyDown(static_cast<KeyCodeType>(key), t);
        screen->keyPress(static_cast<KeyCodeType>(key), 0, t);
        screen->keyUp(static_cast<KeyCodeType>(key), 0, t);
    };
    // "12.5" from the number row and the keypad's own keys.
    for (int key : {49, 129, 46, 53}) {
        press(key);
    }
    EXPECT_EQ(text(keypad), "12.5");
    EXPECT_FLOAT_EQ(field->getValue(), 12.5f);
    press(20);  // Up: one unit of 0.1.
    EXPECT_NEAR(field->getValue(), 12.6f, 1e-4);
    press(138);  // Num-: the sign.
    EXPECT_NEAR(field->getValue(), -12.6f, 1e-4);
    press(2);  // Backspace.
    EXPECT_EQ(text(keypad), "-12.");
    press(5);  // Enter closes.
    EXPECT_TRUE(keypad->getIsClosing());
    EXPECT_FALSE(field->isFocused());
}

TEST_F(KeypadPopupWindowTest, TheKeyTableBindsEveryCommandToTheKeypadGroup) {
    const auto& commands = KeypadPopupWindow::getKeyCommands();
    int keys = 0;
    for (const CommandKeybindInfo& info : commands) {
        EXPECT_EQ(info.conditions, std::vector<int32_t>{KeypadPopupWindow::kCommandGroup});
        EXPECT_TRUE(info.name.empty());
        keys += static_cast<int>(info.keys.size());
    }
    EXPECT_EQ(keys, 4 + 20 + 2 + 4 + 2 + 1 + 1 + 1 + 1 + 2 + 2 + 2 + 2);
    EXPECT_EQ(commands[0].commandId, KeypadPopupWindow::kCommandClose);
    EXPECT_EQ(commands[21].keys, (std::vector<int32_t>{0x40016, 0x40134}));
    // Another listener's manager or group is not the keypad's business.
    NumericField* field = addField(1.0f, 0, 1, true);
    KeypadPopupWindow* keypad = focus(field);
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->getCommandState(screen->getCommandManager(), -11, -5, 0).state, CommandState::kUnavailable);
    EXPECT_EQ(keypad->getCommandState(screen->getCommandManager(), -2, -6, 0).state, CommandState::kUnavailable);
    EXPECT_NE(keypad->getCommandState(screen->getCommandManager(), -11, -6, 0).state, CommandState::kUnavailable);
}

TEST_F(KeypadPopupWindowTest, KeyGridAndDisplayGeometry) {
    Button* keys[KeypadTableItem::kKeyCount] = {};
    KeypadTableItem grid(0, 0, 228.0f, 178.0f, keys);
    grid.layoutSubComponents();
    EXPECT_EQ(grid.getContentSize(), Vector(216.0f, 166.0f));
    for (Button* key : keys) {
        ASSERT_NE(key, nullptr);
    }
    EXPECT_FALSE(keys[KeypadTableItem::kKeyDecimalPoint]->isVisible());
    EXPECT_FALSE(keys[KeypadTableItem::kKeySign]->isVisible());
    EXPECT_EQ(keys[7]->getText(), String(U"7"));
    EXPECT_EQ(keys[KeypadTableItem::kKeyEnter]->getText(), String(U"Enter"));
    KeypadTableItem both(0, 3, 228.0f, 178.0f, keys);
    EXPECT_TRUE(keys[KeypadTableItem::kKeyDecimalPoint]->isVisible());
    EXPECT_TRUE(keys[KeypadTableItem::kKeySign]->isVisible());
    EXPECT_EQ(KeypadTableItem::getGrid()[1][3], KeypadTableItem::kEmptyCell);

    Label* label = nullptr;
    Button* clear = nullptr;
    KeypadLabelTableItem display(0, 228.0f, 47.5f, &label, &clear);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(clear, nullptr);
    display.layoutSubComponents();
    EXPECT_EQ(display.getBackground()->getSize(), Vector(228.0f, 47.5f));
    EXPECT_EQ(clear->getSize(), Vector(25.0f, 25.0f));
    display.setFrameColor(KeypadPopupWindow::kErrorColor);
    EXPECT_FALSE(display.getIsSelectable());
}

// The display's outline drawn on real EGL: the validation colour on the edge, the panel's
// own colour inside.
class KeypadDisplayDrawTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The texture reads its pixels when first drawn: they live as long as the test.
        white.assign(4 * 8 * 8, 255);
        texture = GlState::getInstance()->getTextureManager()->createPixelTexture(white.data(), Vector(8.0f, 8.0f));
        for (int32_t first : {KeypadLabelTableItem::kFrameSprite, KeypadLabelTableItem::kPanelSprite}) {
            for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
                SpriteManager::getInstance()->registerSprite(first + i, texture.get(), 0.0f, 0.0f, 8.0f, 8.0f, 1, 0,
                                                             0, 1.0f);
            }
        }
    }

    void TearDown() override {
        for (int32_t first : {KeypadLabelTableItem::kFrameSprite, KeypadLabelTableItem::kPanelSprite}) {
            for (int i = 0; i < NinePatchControl::kSpriteCount; ++i) {
                SpriteManager::getInstance()->removeSprite(first + i);
            }
        }
        texture.reset();
        WindowTest::TearDown();
    }

    std::vector<uint8_t> white;
    std::unique_ptr<Texture> texture;
};

TEST_F(KeypadDisplayDrawTest, TheOutlineTakesTheStateColourAndThePanelKeepsItsOwn) {
    Label* label = nullptr;
    Button* clear = nullptr;
    KeypadLabelTableItem display(0, 228.0f, 47.5f, &label, &clear);
    display.setView(screen.get());
    display.setPosition(10.0f, 10.0f, false);
    // A panel colour that is neither state colour.
    display.getBackground()->setColor(Color(0, 0, 255, 255));
    Color panel(0, 0, 0, 0);
    for (const Color& state : {KeypadPopupWindow::kWarningColor, KeypadPopupWindow::kErrorColor}) {
        display.setFrameColor(state);
        display.layoutSubComponents();
        GlState::getInstance()->clear(GlState::kClearColor);
        display.drawWithCache();
        const std::vector<uint8_t> edge = pixelAt(10 + 1, 10 + 20);
        EXPECT_NEAR(edge[0], state.r, 3);
        EXPECT_NEAR(edge[1], state.g, 3);
        EXPECT_NEAR(edge[2], state.b, 3);
        // Inside the outline, left of the display's text (the drawing surface is 64 wide).
        const std::vector<uint8_t> inside = pixelAt(10 + 30, 10 + 20);
        EXPECT_LT(inside[0], 5);
        EXPECT_GT(inside[2], 250);
    }
    display.setView(nullptr);
}

}  // namespace
}  // namespace brelo::test
