#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/ui/view/ViewKeyEventListener.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

class TestWaitIndicator : public ViewWaitIndicator {
public:
    TestWaitIndicator(std::string name, EventLog* log) : control(std::move(name), log, 0, 0, 320, 480) {}
    Control* getControl() override { return &control; }
    bool isClosedByOutsideTap() const override { return false; }
    bool isPassive() const override { return false; }
    bool isInputBlocking() const override { return true; }
    bool isFloating() const override { return false; }
    void showWindow(int animationType) override { control.note("show" + std::to_string(animationType)); }
    std::unique_ptr<ViewWindow> close(bool animated) override {
        closing = true;
        auto* screen = dynamic_cast<View*>(control.getView());
        return screen != nullptr ? screen->removeWindow(this) : nullptr;
    }
    bool isClosing() const override { return closing; }
    bool isCloseAnimationRunning() const override { return false; }
    void layoutWindow() override {}
    void setShowDelay(double seconds) override { delay = seconds; }
    bool showsCancelButton() const override { return cancelButton; }
    void cancelWait() override { control.note("waitCancelled"); }

    LoggingControl control;
    bool closing = false;
    bool cancelButton = false;
    double delay = 0.0;
};

class WaitingScreen : public TestScreen {
public:
    using TestScreen::TestScreen;
    std::unique_ptr<ViewWaitIndicator> createWaitIndicator() override {
        return std::make_unique<TestWaitIndicator>("wait" + std::to_string(++made), log);
    }
    int made = 0;
};

std::unique_ptr<TestWindow> window(const std::string& name, EventLog* log, float x, float y, float w, float h) {
    return std::make_unique<TestWindow>(name, log, x, y, w, h);
}

class ViewWindowsTest : public ::testing::Test {
protected:
    Component* hitAt(float x, float y) { return screen.findComponentAt(batch({{1, x, y}}).get(0), false); }

    ClockTimerService timers;
    EventLog log;
    WaitingScreen screen{&log};
};

TEST_F(ViewWindowsTest, HitsGoToTheTopWindowThenFloatingWindowsThenChildren) {
    LoggingControl* child = screen.add(&screen, "child", 0, 0, 320, 480);
    EXPECT_EQ(child, hitAt(50, 50));
    ViewWindow* lower = screen.openWindow(window("lower", &log, 0, 0, 100, 100), ViewWindow::kShowNone);
    auto floatingMade = window("floating", &log, 0, 200, 320, 100);
    floatingMade->floating = true;
    ViewWindow* floating = screen.openWindow(std::move(floatingMade), ViewWindow::kShowNone);
    ViewWindow* top = screen.openWindow(window("top", &log, 200, 0, 100, 100), ViewWindow::kShowFade);
    EXPECT_EQ(1u, screen.getFloatingWindowCount());
    EXPECT_EQ(top, screen.getTopWindow());
    EXPECT_TRUE(static_cast<TestWindow*>(top)->top);
    EXPECT_FALSE(static_cast<TestWindow*>(lower)->top);

    struct Case {
        float x, y;
        Component* expected;
    };
    const Case cases[] = {
        {250, 50, top->getControl()}, {50, 50, nullptr}, {50, 250, floating->getControl()}, {50, 400, child},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(c.expected, hitAt(c.x, c.y));
    }
    static_cast<TestWindow*>(top)->blocking = true;
    EXPECT_EQ(nullptr, hitAt(50, 400));
    static_cast<TestWindow*>(top)->passive = true;
    EXPECT_EQ(lower, screen.getTopWindow());
    EXPECT_EQ(lower->getControl(), hitAt(50, 50));
}

TEST_F(ViewWindowsTest, ATapOutsideAClosableTopWindowClosesIt) {
    screen.add(&screen, "child", 0, 0, 320, 480);
    auto made = window("popup", &log, 100, 100, 100, 100);
    made->outsideTap = true;
    auto* popup = static_cast<TestWindow*>(screen.openWindow(std::move(made), ViewWindow::kShowNone));
    screen.beginPointers(batch({{1, 150, 150}}), 1.0);
    screen.endPointers(batch({{1, 150, 150, 0}}), 1.1);
    EXPECT_FALSE(popup->closing);
    screen.beginPointers(batch({{2, 10, 10}}), 2.0);
    screen.endPointers(batch({{2, 10, 10, 0}}), 2.1);
    EXPECT_TRUE(popup->animating);
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "popup:close animated"));
    std::unique_ptr<ViewWindow> gone = popup->finishClose();
    EXPECT_EQ(0u, screen.getWindowCount());
    EXPECT_EQ(nullptr, gone->getControl()->getView());
}

TEST_F(ViewWindowsTest, WaitIndicatorsQueueAndTheNextComesUpWithoutAnimation) {
    ViewWaitIndicator* first = screen.showWaitIndicator(false);
    ViewWaitIndicator* second = screen.showWaitIndicator(true);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(first, screen.getWaitIndicator());
    EXPECT_EQ(nullptr, second->getControl()->getView());
    EXPECT_TRUE(screen.isWaitIndicatorShown());
    EXPECT_EQ(first->getControl(), hitAt(10, 10));
    screen.closeWaitIndicator(first, true);
    EXPECT_EQ(second, screen.getWaitIndicator());
    EXPECT_EQ(&screen, second->getControl()->getView());
    EXPECT_EQ((EventLog{"wait1:show2", "wait2:show0"}), log);
    screen.closeWaitIndicator(second, false);
    EXPECT_FALSE(screen.isWaitIndicatorShown());
}

TEST_F(ViewWindowsTest, ClosingAllLeavesPassiveWindowsAndCancelSkipsDismissableOnes) {
    auto passiveMade = window("passive", &log, 0, 0, 10, 10);
    passiveMade->passive = true;
    screen.openWindow(std::move(passiveMade), ViewWindow::kShowNone);
    screen.openWindow(window("a", &log, 0, 0, 10, 10), ViewWindow::kShowNone);
    screen.openWindow(window("b", &log, 0, 0, 10, 10), ViewWindow::kShowNone);
    screen.closeAllWindows(false);
    EXPECT_EQ(1u, screen.getWindowCount());
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "a:destroyed detached"));
    EXPECT_EQ(1, std::count(log.begin(), log.end(), "b:destroyed detached"));

    auto* dialog = static_cast<TestWindow*>(screen.openWindow(window("dialog", &log, 0, 0, 10, 10), 0));
    auto tipMade = window("tip", &log, 0, 0, 10, 10);
    tipMade->outsideTap = true;
    screen.openWindow(std::move(tipMade), ViewWindow::kShowNone);
    screen.cancelTopWindow(false);
    EXPECT_FALSE(dialog->closing);
}

TEST_F(ViewWindowsTest, DestroyingTheScreenDeletesEveryWindowOnceAfterItLeft) {
    class Listener : public ViewKeyEventListener {
    public:
        explicit Listener(EventLog* log) : log(log) {}
        void onViewDestroyed(View* view) override { log->push_back("listener:viewDestroyed"); }
        EventLog* log;
    };
    Listener listener(&log);
    {
        WaitingScreen doomed(&log);
        doomed.addViewListener(&listener);
        doomed.openWindow(window("stacked", &log, 0, 0, 10, 10), 0);
        auto floatingMade = window("floating", &log, 0, 0, 10, 10);
        floatingMade->floating = true;
        doomed.openWindow(std::move(floatingMade), 0);
        doomed.setModalWindow(window("modal", &log, 0, 0, 10, 10), 0);
        doomed.showWaitIndicator(false);
        doomed.add(&doomed, "child", 0, 0, 10, 10);
        log.clear();
    }
    EXPECT_EQ((EventLog{"stacked:destroyed detached", "floating:destroyed detached", "listener:viewDestroyed",
                        "modal:destroyed detached"}),
              log);
}

TEST_F(ViewWindowsTest, FocusMovesInReadingOrderAndWraps) {
    screen.makeInteractive();
    auto* form = screen.add(&screen, "form", 0, 0, 320, 480);
    auto* right = screen.add(form, "right", 200, 10, 50, 20);
    auto* left = screen.add(form, "left", 10, 10, 50, 20);
    auto* below = screen.add(form, "below", 10, 100, 50, 20);
    for (LoggingControl* field : {right, left, below}) {
        field->focusable = true;
        screen.addFocusCandidate(field);
    }
    EXPECT_FALSE(screen.moveFocus(1));
    ASSERT_TRUE(left->requestFocus());
    EXPECT_EQ(left, screen.getFocusedControl());
    EXPECT_TRUE(screen.moveFocus(1));
    EXPECT_EQ(right, screen.getFocusedControl());
    EXPECT_FALSE(left->isFocused());
    EXPECT_TRUE(screen.moveFocus(1));
    EXPECT_EQ(below, screen.getFocusedControl());
    EXPECT_TRUE(screen.moveFocus(1));
    EXPECT_EQ(left, screen.getFocusedControl());
    EXPECT_TRUE(screen.moveFocus(-1));
    EXPECT_EQ(below, screen.getFocusedControl());

    // Removing the form releases the focus held inside it and forgets its candidates.
    std::unique_ptr<Component> removed = screen.removeChild(form);
    EXPECT_EQ(nullptr, screen.getFocusedControl());
    EXPECT_FALSE(below->isFocused());
    EXPECT_TRUE(screen.getFocusCandidates().empty());
}

TEST_F(ViewWindowsTest, ADestroyedFocusedControlLeavesNoDanglingFocus) {
    screen.makeInteractive();
    auto* field = screen.add(&screen, "field", 0, 0, 50, 20);
    field->focusable = true;
    screen.addFocusCandidate(field);
    ASSERT_TRUE(field->requestFocus());
    delete field;
    EXPECT_EQ(nullptr, screen.getFocusedControl());
    EXPECT_TRUE(screen.getFocusCandidates().empty());
    screen.keyDown(kKeyTab, 1.0);
    screen.keyPress(kKeyTab, 0, 1.0);
    screen.keyUp(kKeyTab, 0, 1.0);
}

}  // namespace
}  // namespace brelo::test
