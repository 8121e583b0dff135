#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/ViewCommandSelector.h"
#include "brelo/ui/view/ViewKeyEventListener.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

class KeyLog : public ViewKeyEventListener {
public:
    void onKeyDown(View* view, KeyCodeType key) override { keys.push_back("down " + std::to_string(key)); }
    void onKeyPress(View* view, KeyCodeType key) override { keys.push_back("press " + std::to_string(key)); }
    std::vector<std::string> keys;
};

class ViewKeysTest : public ::testing::Test {
protected:
    void SetUp() override { screen.makeInteractive(); }

    void type(std::initializer_list<KeyCodeType> held) {
        for (KeyCodeType key : held) {
            screen.keyDown(key, viewTestNow);
        }
        const KeyCodeType last = *(held.end() - 1);
        screen.keyPress(last, 0, viewTestNow);
        for (auto key = held.end(); key != held.begin();) {
            --key;
            screen.keyUp(*key, 0, viewTestNow);
        }
    }

    LoggingControl* field(const std::string& name, float y) {
        auto* made = screen.add<TestEditField>(&screen, name, 10, y, 100, 20);
        made->focusable = true;
        screen.addFocusCandidate(made);
        return made;
    }

    ClockTimerService timers;
    EventLog log;
    TestScreen screen{&log};
};

TEST_F(ViewKeysTest, TheSelectorGivesTheFrameworkConditionOrder) {
    ASSERT_NE(nullptr, screen.getCommandSelector());
    EXPECT_EQ(screen.getCommandSelector(), screen.getCommandManager()->getListener());
    EXPECT_EQ((std::vector<int32_t>{-6, -5, -4, -3, -2, -1}), screen.getCommandManager()->getConditionPriority());
    bool unrecognised = false;
    EXPECT_FALSE(screen.isConditionMet(42, &unrecognised));
    EXPECT_TRUE(unrecognised);
}

TEST_F(ViewKeysTest, TabAndShiftTabFocusTheFirstAndLastCandidate) {
    LoggingControl* first = field("first", 10);
    field("middle", 50);
    LoggingControl* last = field("last", 90);
    type({kKeyTab});
    EXPECT_EQ(first, screen.getFocusedControl());
    screen.getFocusedControl()->releaseFocus();
    type({kKeyShift, kKeyTab});
    EXPECT_EQ(last, screen.getFocusedControl());
    // With focus Tab moves on in reading order, wrapping at the end.
    type({kKeyTab});
    EXPECT_EQ(first, screen.getFocusedControl());
}

TEST_F(ViewKeysTest, EnterEndsEditingByTheFieldsReturnKey) {
    auto* a = static_cast<TestEditField*>(field("a", 10));
    auto* b = static_cast<TestEditField*>(field("b", 50));
    a->returnKeyType = ViewEditField::kReturnKeyNext;
    ASSERT_TRUE(a->requestFocus());
    type({kKeyEnter});
    EXPECT_EQ(b, screen.getFocusedControl());
    type({kKeyEnter});
    EXPECT_EQ(nullptr, screen.getFocusedControl());
}

TEST_F(ViewKeysTest, EscReleasesFocusFirstThenCancelsTheWindow) {
    LoggingControl* edit = field("edit", 10);
    auto* dialog = static_cast<TestWindow*>(
        screen.openWindow(std::make_unique<TestWindow>("dialog", &log, 0, 0, 100, 100), 0));
    ASSERT_TRUE(edit->requestFocus());
    type({kKeyEsc});
    EXPECT_EQ(nullptr, screen.getFocusedControl());
    EXPECT_FALSE(dialog->closing);
    type({kKeyEsc});
    EXPECT_TRUE(dialog->closing);
}

TEST_F(ViewKeysTest, BackspaceCancelsAnOpenWindowInsteadOfGoingBack) {
    auto* dialog = static_cast<TestWindow*>(
        screen.openWindow(std::make_unique<TestWindow>("dialog", &log, 0, 0, 100, 100), 0));
    EXPECT_EQ(CommandState::kDisabled,
              screen.getCommandState(View::kCommandBack, View::kConditionBack, CommandManager::kTriggerKey));
    type({kKeyBackspace});
    EXPECT_TRUE(dialog->closing);
    EXPECT_FALSE(screen.isFinishing());
}

TEST_F(ViewKeysTest, KeysBeforeTheScreenIsReadyOnlyForgetPressedKeys) {
    LoggingControl* edit = field("edit", 10);
    KeyLog keys;
    screen.addViewListener(&keys);
    screen.setInputReady(false);
    type({kKeyTab});
    EXPECT_EQ(nullptr, screen.getFocusedControl());
    EXPECT_TRUE(keys.keys.empty());
    EXPECT_EQ(CommandManager::kKeyStateNone, screen.getCommandManager()->getKeyState());
    screen.setInputReady(true);
    type({kKeyTab});
    EXPECT_EQ(edit, screen.getFocusedControl());
    EXPECT_EQ((std::vector<std::string>{"down 3", "press 3"}), keys.keys);
}

TEST_F(ViewKeysTest, ATopWindowTakesKeysFirst) {
    field("edit", 10);
    auto made = std::make_unique<TestWindow>("sheet", &log, 0, 0, 100, 100);
    made->takesKeys = true;
    screen.openWindow(std::move(made), 0);
    type({kKeyTab});
    EXPECT_EQ(nullptr, screen.getFocusedControl());
}

TEST_F(ViewKeysTest, ADestroyedListenerIsNeverCalled) {
    auto keys = std::make_unique<KeyLog>();
    screen.addViewListener(keys.get());
    keys.reset();
    type({kKeyA});
    KeyLog kept;
    screen.addViewListener(&kept);
    type({kKeyA});
    EXPECT_EQ((std::vector<std::string>{"down 65", "press 65"}), kept.keys);
}

TEST_F(ViewKeysTest, PointerPressesHoldBackKeyCommands) {
    field("edit", 10);
    screen.add(&screen, "pad", 0, 200, 300, 200);
    screen.beginPointers(batch({{1, 50, 250}}), 1.0);
    type({kKeyTab});
    EXPECT_EQ(nullptr, screen.getFocusedControl());
    screen.endPointers(batch({{1, 50, 250, 0}}), 1.1);
    type({kKeyTab});
    EXPECT_NE(nullptr, screen.getFocusedControl());
}

}  // namespace
}  // namespace brelo::test
