#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/widget/NavigationBarControl.h"
#include "brelo/ui/widget/NavigationControl.h"
#include "brelo/ui/widget/NavigationControlHolder.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

// A holder that writes every notification, and the destruction of itself and of its pages,
// into a shared log as "name:event".
class LoggingHolder : public NavigationControlHolder {
public:
    LoggingHolder(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {
        setTitle(String::fromUtf8Text(this->name), static_cast<int32_t>(this->name.size()));
    }
    ~LoggingHolder() override { note("deleted"); }

    class Page : public Control {
    public:
        Page(LoggingHolder* holder) : owner(holder->name), log(holder->log) {}
        ~Page() override { log->push_back(owner + ":pageDestroyed"); }
        std::string owner;
        std::vector<std::string>* log;
    };

    std::unique_ptr<Control> createControl(NavigationControl* control) override {
        note("create");
        return std::make_unique<Page>(this);
    }
    void onWillAppear(NavigationControl* control) override { note("willAppear"); }
    void onDidAppear(NavigationControl* control) override { note("didAppear"); }
    void onWillDisappear(NavigationControl* control) override { note("willDisappear"); }
    void onDidDisappear(NavigationControl* control) override { note("didDisappear"); }
    void onPush(NavigationControl* control) override { note("push"); }
    void onPop(NavigationControl* control) override { note("pop"); }

    void note(const std::string& what) { log->push_back(name + ":" + what); }

    std::string name;
    std::vector<std::string>* log;
};

// A navigation control of 300 x 400 on an interactive screen whose animation clock the test
// runs by hand; the bar's labels and button need the GL state.
class NavigationControlTest : public BasicControlDrawTest {
protected:
    void SetUp() override {
        BasicControlDrawTest::SetUp();
        screen.makeInteractive();
        screen.getAnimationManager()->setFixedTime(true);
        auto made = std::make_unique<NavigationControl>(7, 0.0f, 0.0f, 300.0f, 400.0f);
        nav = made.get();
        screen.addChild(std::move(made));
        nav->layoutIfNeeded();
        barParts = nav->getNavigationBar()->getChildCount();
        frame(1.0);
    }
    void TearDown() override {
        std::unique_ptr<Component> removed = screen.removeChild(static_cast<Component*>(nav));
        removed.reset();
        screen.getAnimationManager()->cancelAllAnimations();
        BasicControlDrawTest::TearDown();
    }

    void frame(double t) {
        now = t;
        timers.advanceTo(t);
        // An animation stays on its last step for a few frames before it ends.
        for (int i = 0; i < 4; ++i) {
            screen.getAnimationManager()->executeAnimations(t);
        }
    }
    LoggingHolder* holder(const std::string& name) { return new LoggingHolder(name, &log); }
    int pageCount() const { return nav->getContentContainer()->getChildCount(); }
    int backState() {
        return nav->getCommandState(screen.getCommandManager(), View::kCommandBack, View::kConditionBack, 0).state;
    }

    ClockTimerService timers;
    TestScreen screen;
    NavigationControl* nav = nullptr;
    // The bar's own parts (labels, back button, scrollbars) before any transition.
    int barParts = 0;
    std::vector<std::string> log;
    double now = 1.0;
};

TEST_F(NavigationControlTest, PushPushPopTellsTheHoldersInOrderAndCleansUp) {
    nav->pushHolder(holder("a"), true);
    EXPECT_EQ((std::vector<std::string>{"a:create", "a:push", "a:willAppear", "a:didAppear"}), log);
    log.clear();

    nav->pushHolder(holder("b"), true);
    EXPECT_EQ((std::vector<std::string>{"a:willDisappear", "b:create", "b:push", "b:willAppear"}), log);
    EXPECT_NE(nullptr, nav->getIncomingPage());
    log.clear();
    frame(1.1);
    EXPECT_TRUE(log.empty());
    frame(1.25);
    EXPECT_EQ((std::vector<std::string>{"a:pageDestroyed", "a:didDisappear", "b:didAppear"}), log);
    EXPECT_EQ(nullptr, nav->getIncomingPage());
    EXPECT_EQ(1, pageCount());
    NavigationBarControl* bar = nav->getNavigationBar();
    EXPECT_TRUE(bar->getBackButton()->isVisible());
    EXPECT_EQ(nullptr, bar->getOutgoingTitleLabel());
    EXPECT_EQ(String("b"), bar->getTitleLabel()->getText());
    EXPECT_EQ(String("1"), bar->getNumberLabel()->getText());
    EXPECT_EQ(barParts, bar->getChildCount());
    log.clear();

    nav->popHolder();
    EXPECT_EQ((std::vector<std::string>{"b:willDisappear", "b:pop", "a:create", "a:willAppear"}), log);
    log.clear();
    // A second pop while the first runs is ignored.
    nav->popHolder();
    EXPECT_TRUE(log.empty());
    frame(1.5);
    EXPECT_EQ((std::vector<std::string>{"b:pageDestroyed", "a:didAppear", "b:didDisappear", "b:deleted"}), log);
    EXPECT_EQ(1, nav->getHolderCount());
    EXPECT_EQ(1, pageCount());
    EXPECT_FALSE(bar->getBackButton()->isVisible());
    EXPECT_EQ(String("a"), bar->getTitleLabel()->getText());
    EXPECT_EQ(barParts, bar->getChildCount());

    // With one holder a pop does nothing.
    log.clear();
    nav->popHolder();
    frame(2.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(NavigationControlTest, APushDuringATransitionFinishesItFirst) {
    struct Case {
        const char* name;
        bool popFirst;
        std::vector<std::string> holders;
    };
    const Case cases[] = {{"push during push", false, {"a", "b", "c"}}, {"push during pop", true, {"a", "c"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nav->pushHolder(holder("a"), false);
        nav->pushHolder(holder("b"), !c.popFirst);
        if (c.popFirst) {
            nav->popHolder();
        }
        frame(now + 0.1);
        ASSERT_NE(nullptr, nav->getIncomingPage());
        nav->pushHolder(holder("c"), true);
        frame(now + 0.1);
        frame(now + 0.15);
        ASSERT_EQ(c.holders.size(), static_cast<size_t>(nav->getHolderCount()));
        for (size_t i = 0; i < c.holders.size(); ++i) {
            EXPECT_EQ(c.holders[i], static_cast<LoggingHolder*>(nav->getHolder(static_cast<int>(i)))->name);
        }
        EXPECT_EQ(nullptr, nav->getIncomingPage());
        EXPECT_EQ(1, pageCount());
        EXPECT_EQ("c", static_cast<LoggingHolder::Page*>(nav->getCurrentPage())->owner);
        EXPECT_EQ(0.0f, nav->getCurrentPage()->getX());
        // Every label that left during either transition is gone.
        EXPECT_EQ(barParts, nav->getNavigationBar()->getChildCount());
        EXPECT_EQ(String("c"), nav->getNavigationBar()->getTitleLabel()->getText());

        std::unique_ptr<Component> removed = screen.removeChild(static_cast<Component*>(nav));
        removed.reset();
        auto made = std::make_unique<NavigationControl>(7, 0.0f, 0.0f, 300.0f, 400.0f);
        nav = made.get();
        screen.addChild(std::move(made));
        log.clear();
    }
}

TEST_F(NavigationControlTest, AnAnimatedPushWithoutAnAnimationManagerHappensAtOnce) {
    NavigationControl alone(1, 0.0f, 0.0f, 300.0f, 400.0f);
    alone.pushHolder(holder("a"), true);
    alone.pushHolder(holder("b"), true);
    EXPECT_EQ(2, alone.getHolderCount());
    EXPECT_EQ(nullptr, alone.getIncomingPage());
    EXPECT_EQ("b", static_cast<LoggingHolder::Page*>(alone.getCurrentPage())->owner);
    EXPECT_EQ(1, alone.getContentContainer()->getChildCount());
    EXPECT_TRUE(alone.getNavigationBar()->getBackButton()->isVisible());
    // Popping needs the animations: nothing happens.
    alone.popHolder();
    EXPECT_EQ(2, alone.getHolderCount());
}

TEST_F(NavigationControlTest, TheBackCommandIsRunnableOnlyForAnIdleStackOfTwoOnTop) {
    nav->pushHolder(holder("a"), false);
    EXPECT_EQ(CommandState::kDisabled, backState());
    nav->pushHolder(holder("b"), true);
    EXPECT_EQ(CommandState::kDisabled, backState());
    frame(1.3);
    EXPECT_EQ(CommandState::kRunnable, backState());
    EXPECT_EQ(CommandState::kUnavailable,
              nav->getCommandState(screen.getCommandManager(), View::kCommandCancel, View::kConditionBack, 0).state);

    auto* dialog = screen.openWindow(std::make_unique<TestWindow>("dialog", nullptr, 0, 0, 100, 100), 0);
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ(CommandState::kDisabled, backState());
    std::unique_ptr<ViewWindow> closed = dialog->close(false);
    closed.reset();
    EXPECT_EQ(CommandState::kRunnable, backState());

    auto* field = screen.add<TestEditField>(&screen, "field", 0, 0, 10, 10);
    field->focusable = true;
    screen.setFocusedControl(field);
    EXPECT_EQ(CommandState::kDisabled, backState());
}

TEST_F(NavigationControlTest, BackspaceAndBackPopTheTopPage) {
    for (KeyCodeType key : {kKeyBackspace, static_cast<KeyCodeType>(NavigationControl::kBackKey)}) {
        SCOPED_TRACE(key);
        nav->pushHolder(holder("a"), false);
        nav->pushHolder(holder("b"), false);
        EXPECT_EQ(CommandState::kRunnable, backState());
        screen.keyDown(key, viewTestNow);
        screen.keyPress(key, 0, viewTestNow);
        screen.keyUp(key, 0, viewTestNow);
        EXPECT_NE(nullptr, nav->getIncomingPage());
        frame(now + 0.3);
        EXPECT_EQ(1, nav->getHolderCount());
        EXPECT_FALSE(screen.isFinishing());
        // With one holder left the key is not the stack's.
        EXPECT_EQ(CommandState::kDisabled, backState());
        nav->popHolder();
        std::unique_ptr<Component> removed = screen.removeChild(static_cast<Component*>(nav));
        removed.reset();
        auto made = std::make_unique<NavigationControl>(7, 0.0f, 0.0f, 300.0f, 400.0f);
        nav = made.get();
        screen.addChild(std::move(made));
    }
}

TEST_F(NavigationControlTest, AHolderRetitlesTheBarAndHidingTheBarGivesThePagesTheHeight) {
    LoggingHolder* a = holder("a");
    nav->pushHolder(a, false);
    a->setTitle(String("Tags"), -1);
    EXPECT_EQ(String("Tags"), nav->getNavigationBar()->getTitleLabel()->getText());
    EXPECT_EQ(String(), nav->getNavigationBar()->getNumberLabel()->getText());
    nav->layoutIfNeeded();
    EXPECT_EQ(400.0f - NavigationBarControl::kHeight, nav->getCurrentPage()->getHeight());
    nav->setIsNavigationBarVisible(false);
    nav->layoutIfNeeded();
    EXPECT_EQ(400.0f, nav->getCurrentPage()->getHeight());
    EXPECT_FALSE(nav->getNavigationBar()->isVisible());
}

}  // namespace
}  // namespace brelo::test
