#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldGroup.h"
#include "brelo/ui/control/NumericFieldKeypad.h"
#include "brelo/ui/control/NumericFieldKeypadFactory.h"
#include "brelo/ui/control/NumericValidationRule.h"
#include "brelo/ui/control/Slider.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

// A keypad window as the window layer will build it: it shows the field's text and leaves
// its screen through the screen's removeWindow.
class TestKeypadWindow : public TestWindow, public NumericFieldKeypad {
public:
    TestKeypadWindow(std::string name, EventLog* log, Weak<NumericField> field)
        : TestWindow(std::move(name), log, 0.0f, 300.0f, 320.0f, 180.0f), field(std::move(field)) {}

    void resetFromField() override {
        note("reset");
        if (WeakLock<NumericField> target = field.lock()) {
            display = target->getValueText(false).toUtf8();
        }
    }
    void closeKeypadWindow(bool animated) override {
        // Dropping what the screen hands back deletes this window.
        std::unique_ptr<ViewWindow> removed = close(animated);
    }

    Weak<NumericField> field;
    std::string display;
};

class TestKeypadFactory : public NumericFieldKeypadFactory {
public:
    explicit TestKeypadFactory(EventLog* log) : log(log) {}

    Weak<NumericFieldKeypad> openKeypad(ComponentView* view, const Weak<NumericField>& field,
                                        int animationType) override {
        auto* screen = dynamic_cast<View*>(view);
        if (screen == nullptr) {
            return Weak<NumericFieldKeypad>();
        }
        auto keypad = std::make_unique<TestKeypadWindow>("keypad" + std::to_string(++opened), log, field);
        keypad->layoutWindow();
        keypad->resetFromField();
        Weak<NumericFieldKeypad> weak = keypad->getWeak<NumericFieldKeypad>();
        screen->openWindow(std::move(keypad), animationType);
        return weak;
    }

    EventLog* log;
    int opened = 0;
};

class NumericFieldKeypadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        DrawingShaderRegistration::registerShaderClasses();
        GlTestContext::makeCurrent();
        GlState* state = GlState::getInstance();
        state->setEglDisplay(GlTestContext::getDisplay());
        state->setEglContext(GlTestContext::getContext());
        NumericField::setKeypadFactory(&factory);
    }

    void TearDown() override {
        NumericField::setKeypadFactory(nullptr);
        GlState::destroyInstance();
    }

    NumericField* addField(float value, float y) {
        auto made = std::make_unique<NumericField>(value);
        made->setPosition(10.0f, y, false);
        made->setSize(80.0f, 30.0f, false);
        NumericField* raw = made.get();
        screen.addChild(std::move(made));
        return raw;
    }

    TestKeypadWindow* topKeypad() { return dynamic_cast<TestKeypadWindow*>(screen.getTopWindow()); }

    bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }

    ClockTimerService timers;
    EventLog log;
    TestKeypadFactory factory{&log};
    TestScreen screen{&log};
};

TEST_F(NumericFieldKeypadTest, ATappedFieldTakesFocusAndOpensItsKeypadOnTheScreen) {
    NumericField* first = addField(1.0f, 10.0f);
    NumericField* second = addField(2.5f, 50.0f);
    second->setPrecision(1, 10, 1);
    second->setValue(2.5f, false);
    second->setGroup(first->getGroup());

    second->onTap(PointerPosition(), 1.0);

    EXPECT_EQ(screen.getFocusedControl(), second);
    TestKeypadWindow* keypad = topKeypad();
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(second->getKeypad(), keypad);
    EXPECT_EQ(first->getKeypad(), nullptr);
    EXPECT_EQ(keypad->field.get(), second);
    EXPECT_EQ(keypad->display, "2.5");
    EXPECT_EQ(keypad->layouts, 1);
    EXPECT_TRUE(logged("keypad1:show2"));
    // The keypad's next key starts from the field that opened it.
    EXPECT_EQ(second->getGroup()->getCurrentField(), second);
    EXPECT_EQ(second->getNextField(), first);
}

TEST_F(NumericFieldKeypadTest, RefocusingReplacesTheOldKeypadAtOnceEvenWhileItAnimatesOut) {
    NumericField* field = addField(4.0f, 10.0f);
    ASSERT_TRUE(field->requestFocus());
    field->releaseFocus();
    ASSERT_TRUE(field->requestFocus());
    EXPECT_TRUE(logged("keypad1:close"));
    EXPECT_TRUE(logged("keypad1:destroyed detached"));
    ASSERT_NE(topKeypad(), nullptr);
    EXPECT_EQ(topKeypad()->name, "keypad2");

    field->closeKeypad(true);
    EXPECT_TRUE(logged("keypad2:close animated"));
    EXPECT_EQ(field->getKeypad(), topKeypad());
    field->releaseFocus();
    ASSERT_TRUE(field->requestFocus());
    EXPECT_TRUE(logged("keypad2:destroyed detached"));
    ASSERT_NE(topKeypad(), nullptr);
    EXPECT_EQ(topKeypad()->name, "keypad3");
    EXPECT_EQ(field->getKeypad(), topKeypad());
}

TEST_F(NumericFieldKeypadTest, ValuesSetFromOutsideRefreshTheOpenKeypadButTypedTextDoesNot) {
    NumericField* field = addField(4.0f, 10.0f);
    field->setMaximum(100.0f);
    ASSERT_TRUE(field->requestFocus());
    TestKeypadWindow* keypad = topKeypad();
    ASSERT_NE(keypad, nullptr);
    log.clear();

    field->setValue(4.0f, true);
    EXPECT_FALSE(logged("keypad1:reset"));
    field->setValue(7.0f, false);
    EXPECT_TRUE(logged("keypad1:reset"));
    EXPECT_EQ(keypad->display, "7");

    log.clear();
    EXPECT_NE(field->setValueChecked(500.0f, true, nullptr), NumericValidationRule::kValid);
    EXPECT_FALSE(logged("keypad1:reset"));
    field->setValueChecked(9.0f, true, nullptr);
    EXPECT_TRUE(logged("keypad1:reset"));
    EXPECT_EQ(keypad->display, "9");

    log.clear();
    field->setValueFromText(String(U"12"), true, nullptr);
    EXPECT_EQ(field->getValueText(true), String(U"12"));
    EXPECT_FALSE(logged("keypad1:reset"));
}

TEST_F(NumericFieldKeypadTest, FieldsWorkWithoutAKeypadAndDisabledFieldsOpenNone) {
    NumericField* field = addField(3.0f, 10.0f);
    field->setIsEnabled(false);
    EXPECT_FALSE(field->requestFocus());
    field->openKeypad();
    EXPECT_EQ(screen.getTopWindow(), nullptr);

    field->setIsEnabled(true);
    NumericField::setKeypadFactory(nullptr);
    EXPECT_TRUE(field->requestFocus());
    EXPECT_EQ(screen.getFocusedControl(), field);
    EXPECT_EQ(screen.getTopWindow(), nullptr);
    EXPECT_EQ(field->getKeypad(), nullptr);
    field->setValue(5.0f, true);
    field->closeKeypad(false);
    EXPECT_EQ(field->getValueText(true), String(U"5"));

    // A field on no screen has nowhere to open a keypad.
    NumericField::setKeypadFactory(&factory);
    NumericField loose(1.0f);
    loose.openKeypad();
    EXPECT_EQ(factory.opened, 0);
}

TEST_F(NumericFieldKeypadTest, AKeypadOutlivingItsFieldLetsGoOfItAndClosingTwiceIsHarmless) {
    NumericField* field = addField(6.0f, 10.0f);
    ASSERT_TRUE(field->requestFocus());
    TestKeypadWindow* keypad = topKeypad();
    ASSERT_NE(keypad, nullptr);
    std::unique_ptr<Component> removed = screen.removeChild(static_cast<Component*>(field));
    removed.reset();
    EXPECT_EQ(keypad->field.get(), nullptr);
    keypad->resetFromField();
    EXPECT_EQ(keypad->display, "6");

    NumericField* other = addField(2.0f, 50.0f);
    ASSERT_TRUE(other->requestFocus());
    other->closeKeypad(false);
    EXPECT_TRUE(logged("keypad2:destroyed detached"));
    EXPECT_EQ(other->getKeypad(), nullptr);
    other->closeKeypad(false);
    EXPECT_EQ(screen.getTopWindow(), keypad);
}

TEST_F(NumericFieldKeypadTest, ASliderClosesItsFieldsKeypad) {
    auto made = std::make_unique<Slider>();
    Slider* slider = made.get();
    slider->setSize(300.0f, 40.0f, false);
    screen.addChild(std::move(made));
    slider->closeNumericFieldEditor(false);  // no field yet: nothing to close
    slider->enableNumericField(0, false);
    NumericField* field = slider->getNumericField();
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->requestFocus());
    ASSERT_NE(field->getKeypad(), nullptr);

    slider->closeNumericFieldEditor(false);
    EXPECT_TRUE(logged("keypad1:close"));
    EXPECT_EQ(field->getKeypad(), nullptr);
}

}  // namespace
}  // namespace brelo::test
