#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/component/Animation.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// A window on the screen with a recording listener; the log starts empty.
class OpenWindowTest : public WindowTest {
protected:
    LoggingWindow* open(int type, float x = 10.0f, float y = 100.0f) {
        auto made = std::make_unique<LoggingWindow>(nullptr, &log);
        made->setPosition(x, y, false);
        made->setSize(100.0f, 80.0f, false);
        made->addEventListener(listener.weak());
        LoggingWindow* window = made.get();
        screen->openWindow(std::move(made), type);
        return window;
    }

    RecordingWindowListener listener{"l", &log};
};

TEST_F(OpenWindowTest, OpeningTellsTheListenersInOrderForEveryAnimationType) {
    struct Case {
        int type;
        Vector startPosition;
        float startAlpha;
    };
    const Case cases[] = {
        {0, {10.0f, 100.0f}, 1.0f},
        {7, {10.0f, 100.0f}, 1.0f},
        // Slides up from the screen's bottom edge.
        {1, {10.0f, 480.0f}, 1.0f},
        {2, {10.0f, 100.0f}, 0.0f},
        // Rises by 32 while it fades in.
        {3, {10.0f, 132.0f}, 0.0f},
    };
    double t = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        log.clear();
        LoggingWindow* window = open(c.type);
        EXPECT_EQ(window->getOpenAnimationType(), c.type);
        EXPECT_EQ(window->getPosition(), c.startPosition);
        EXPECT_FLOAT_EQ(window->getAlpha(), c.startAlpha);
        const bool animated = c.type >= 1 && c.type <= 3;
        EXPECT_EQ(window->getIsOpenAnimationRunning(), animated);
        if (!animated) {
            EXPECT_EQ(log, (WindowLog{"l:startOpening", "l:finishOpening", "l:addedToView"}));
            continue;
        }
        EXPECT_EQ(log, (WindowLog{"l:startOpening", "l:addedToView"}));
        t += 0.5;
        frames(t);
        EXPECT_EQ(log, (WindowLog{"l:startOpening", "l:addedToView", "openHook" + std::to_string(c.type),
                                  "l:finishOpening"}));
        EXPECT_EQ(window->getPosition(), Vector(10.0f, 100.0f));
        EXPECT_FLOAT_EQ(window->getAlpha(), 1.0f);
        EXPECT_FALSE(window->getIsOpenAnimationRunning());
    }
}

TEST_F(OpenWindowTest, AnimationsRunForTheirDurations) {
    struct Case {
        int type;
        double expected;
    };
    const Case cases[] = {{0, 0.0}, {1, 0.1f}, {2, 0.2f}, {3, 0.1f}, {4, 0.0}, {-1, 0.0}};
    LoggingWindow window(nullptr, &log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(window.getOpenAnimationDuration(c.type), c.expected);
        EXPECT_EQ(window.getCloseAnimationDuration(c.type), c.expected);
    }
    // Half way through the fade the window is half transparent: the fade is linear.
    LoggingWindow* fading = open(2);
    clock.set(1.1);
    screen->getAnimationManager()->executeAnimations(1.1);
    EXPECT_NEAR(fading->getAlpha(), 0.5f, 1e-4f);
}

// Opening moves from below (the screen's bottom for a slide, 32 lower for a rise) to the
// window's place; closing moves the same way back.
TEST_F(OpenWindowTest, MovingAnimationsRunBetweenThePlaceAndBelowIt) {
    struct Case {
        int type;
        float away;
    };
    // The window stands at y 100 on a 480-high screen.
    const Case cases[] = {{1, 480.0f}, {3, 132.0f}};
    double t = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        clock.set(t);
        LoggingWindow* window = open(c.type);
        AnimationManager* animations = screen->getAnimationManager();
        animations->executeAnimations(t);
        EXPECT_NEAR(window->getY(), c.away, 1e-3f);
        animations->executeAnimations(t + 0.05);
        EXPECT_GT(window->getY(), 100.0f);
        EXPECT_LT(window->getY(), c.away);
        animations->executeAnimations(t + 1.0);
        EXPECT_NEAR(window->getY(), 100.0f, 1e-3f);
        EXPECT_FLOAT_EQ(window->getX(), 10.0f);
        t += 2.0;

        window->setCloseAnimationType(c.type);
        clock.set(t);
        ASSERT_EQ(window->close(true), nullptr);
        animations->executeAnimations(t);
        EXPECT_NEAR(window->getY(), 100.0f, 1e-3f);
        animations->executeAnimations(t + 0.05);
        EXPECT_GT(window->getY(), 100.0f);
        EXPECT_LT(window->getY(), c.away);
        frames(t + 1.0);
        EXPECT_EQ(screen->getWindowCount(), 0u);
        t += 2.0;
    }
}

TEST_F(OpenWindowTest, WithoutAScreenOnlyTheBeginningsAreTold) {
    LoggingWindow lonely(nullptr, &log);
    lonely.addEventListener(listener.weak());
    lonely.showWindow(1);
    EXPECT_EQ(lonely.getOpenAnimationType(), 0);
    EXPECT_FALSE(lonely.getIsOpenAnimationRunning());
    // Animated: marked closing, but no animation manager runs the end.
    EXPECT_EQ(lonely.close(true), nullptr);
    EXPECT_TRUE(lonely.getIsClosing());
    EXPECT_EQ(log, (WindowLog{"l:startOpening", "l:startClosing"}));

    log.clear();
    LoggingWindow other(nullptr, &log);
    other.addEventListener(listener.weak());
    // Not animated: both closing notifications, but no screen to take it from.
    EXPECT_EQ(other.close(false), nullptr);
    EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing"}));
}

TEST_F(OpenWindowTest, ClosingAtOnceHandsTheWindowBackOutOfItsScreen) {
    struct Case {
        bool animated;
        int closeType;
    };
    // Animated closes of a type without animation behave as closes without animation.
    const Case cases[] = {{false, 1}, {true, 0}, {true, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeType);
        LoggingWindow* window = open(0);
        window->setCloseAnimationType(c.closeType);
        log.clear();
        std::unique_ptr<ViewWindow> closed = window->close(c.animated);
        ASSERT_EQ(closed.get(), static_cast<ViewWindow*>(window));
        EXPECT_EQ(log, (WindowLog{"l:startClosing", "l:finishClosing"}));
        EXPECT_EQ(window->getView(), nullptr);
        EXPECT_EQ(screen->getWindowCount(), 0u);
        EXPECT_TRUE(window->getIsClosing());
        closed.reset();
        EXPECT_EQ(log.back(), "destroyed");
    }
}

TEST_F(OpenWindowTest, AnAnimatedCloseDeletesTheWindowWhenItsAnimationIsOver) {
    double t = 1.0;
    for (int type = 1; type <= 3; ++type) {
        SCOPED_TRACE(type);
        LoggingWindow* window = open(0);
        window->setCloseAnimationType(type);
        log.clear();
        EXPECT_EQ(window->close(true), nullptr);
        EXPECT_TRUE(window->getIsCloseAnimationRunning());
        EXPECT_EQ(screen->getWindowCount(), 1u);
        EXPECT_EQ(log, (WindowLog{"l:startClosing"}));
        t += 0.5;
        frames(t);
        EXPECT_EQ(log, (WindowLog{"l:startClosing", "closeHook" + std::to_string(type), "l:finishClosing",
                                  "destroyed"}));
        EXPECT_EQ(screen->getWindowCount(), 0u);
    }
}

TEST_F(OpenWindowTest, AScreenGoingAwayEndsTheClosingAnimationsOfItsWindows) {
    LoggingWindow* window = open(0);
    open(1);
    window->setCloseAnimationType(3);
    window->close(true);
    log.clear();
    screen.reset();
    EXPECT_EQ(log, (WindowLog{"openHook1", "l:finishOpening", "closeHook3", "l:finishClosing", "destroyed",
                              "destroyed"}));
}

TEST_F(OpenWindowTest, ClosingAClosingWindow) {
    LoggingWindow* window = open(0);
    window->setCloseAnimationType(2);
    EXPECT_EQ(window->close(true), nullptr);
    log.clear();
    // A second animated close changes nothing.
    EXPECT_EQ(window->close(true), nullptr);
    EXPECT_TRUE(log.empty());
    // A close without animation ends the animation now and hands the window back.
    std::unique_ptr<ViewWindow> closed = window->close(false);
    ASSERT_EQ(closed.get(), static_cast<ViewWindow*>(window));
    EXPECT_EQ(log, (WindowLog{"closeHook2", "l:finishClosing"}));
    EXPECT_EQ(screen->getWindowCount(), 0u);
    EXPECT_FLOAT_EQ(window->getAlpha(), 0.0f);
    // The finished animation, once deleted, no longer deletes the window.
    frames(2.0);
    frames(3.0);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(window->close(false), nullptr);
    closed.reset();
    EXPECT_EQ(log.back(), "destroyed");
}

TEST_F(OpenWindowTest, ClosingWhileOpeningEndsTheOpeningFirst) {
    LoggingWindow* window = open(3);
    log.clear();
    std::unique_ptr<ViewWindow> closed = window->close(false);
    EXPECT_EQ(closed.get(), static_cast<ViewWindow*>(window));
    EXPECT_EQ(log, (WindowLog{"l:startClosing", "openHook3", "l:finishOpening", "l:finishClosing"}));
    EXPECT_EQ(window->getPosition(), Vector(10.0f, 100.0f));
}

TEST_F(OpenWindowTest, TheScreenClosingEverythingTellsEachWindowOnce) {
    open(0);
    open(0);
    auto modal = std::make_unique<LoggingWindow>(nullptr, &log);
    modal->addEventListener(listener.weak());
    screen->setModalWindow(std::move(modal), 0);
    log.clear();
    screen->closeAllWindowsForTermination();
    const WindowLog once{"l:forcedToClose", "l:startClosing", "l:finishClosing", "destroyed"};
    WindowLog expected;
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), once.begin(), once.end());
    }
    EXPECT_EQ(log, expected);
    EXPECT_EQ(screen->getWindowCount(), 0u);
    EXPECT_EQ(screen->getModalWindow(), nullptr);

    // Closing one window now: told, then its listeners dropped before it closes.
    LoggingWindow* window = open(0);
    log.clear();
    std::unique_ptr<ViewWindow> closed = screen->closeWindowNow(window);
    EXPECT_EQ(closed.get(), static_cast<ViewWindow*>(window));
    EXPECT_EQ(log, (WindowLog{"l:forcedToClose"}));
    EXPECT_TRUE(window->getEventListeners().empty());
}

// A listener that leaves the window while it is told.
class LeavingListener : public RecordingWindowListener {
public:
    using RecordingWindowListener::RecordingWindowListener;
    void onWindowStartClosing(AbsWindow* window) override {
        RecordingWindowListener::onWindowStartClosing(window);
        window->removeEventListener(weak());
    }
};

TEST_F(WindowTest, ListenersAreKeptOnceAndToldOnlyWhileAlive) {
    LoggingWindow window(nullptr, &log);
    RecordingWindowListener a("a", &log);
    auto b = std::make_unique<RecordingWindowListener>("b", &log);
    window.addEventListener(a.weak());
    window.addEventListener(a.weak());
    window.addEventListener(b->weak());
    EXPECT_EQ(window.getEventListeners().size(), 2u);
    window.notifyClose();
    EXPECT_EQ(log, (WindowLog{"a:startClosing", "b:startClosing"}));

    // A gone listener is skipped but keeps its entry.
    b.reset();
    log.clear();
    window.notifyForcedToClose();
    EXPECT_EQ(log, (WindowLog{"a:forcedToClose"}));
    EXPECT_EQ(window.getEventListeners().size(), 2u);

    // Handing listeners over does not test for duplicates; removing takes every entry.
    window.addEventListeners({a.weak(), a.weak()});
    EXPECT_EQ(window.getEventListeners().size(), 4u);
    window.removeEventListener(a.weak());
    EXPECT_EQ(window.getEventListeners().size(), 1u);
    window.clearEventListeners();
    EXPECT_TRUE(window.getEventListeners().empty());

    // A listener that removes itself while told: the others are still told, once.
    LeavingListener leaving("x", &log);
    window.addEventListener(leaving.weak());
    window.addEventListener(a.weak());
    log.clear();
    window.notifyClose();
    window.notifyClose();
    EXPECT_EQ(log, (WindowLog{"x:startClosing", "a:startClosing", "a:startClosing"}));
}

TEST_F(WindowTest, FlagsAndQueriesTheScreenReliesOn) {
    LoggingWindow window(screen.get(), &log);
    EXPECT_TRUE(window.hasFlag(AbsWindow::kFlagOutsideTouch));
    EXPECT_FALSE(window.hasFlag(AbsWindow::kFlagSpare));
    EXPECT_TRUE(window.isClosedByOutsideTap());
    EXPECT_FALSE(window.isPassive());
    EXPECT_FALSE(window.isInputBlocking());
    window.setFlag(AbsWindow::kFlagExcluded, true);
    window.setFlag(AbsWindow::kFlagModal, true);
    EXPECT_TRUE(window.isPassive());
    EXPECT_TRUE(window.isInputBlocking());
    window.setIsMessageStyle(true);
    EXPECT_TRUE(window.hasFlag(AbsWindow::kFlagMessageStyle));
    EXPECT_TRUE(window.getIsMessageStyle());
    EXPECT_TRUE(window.isWindow());
    EXPECT_TRUE(window.canUserClose());
    EXPECT_TRUE(window.isBlocking());
    EXPECT_FALSE(window.isFloating());
    EXPECT_EQ(window.getCloseAnimationType(), 1);
    EXPECT_EQ(window.getLayoutType(screen.get()), PanelWindow::kLayoutTypeNone);
    EXPECT_EQ(window.getWindowView(), screen.get());

    struct Case {
        float width;
        float height;
        bool portrait;
    };
    const Case cases[] = {{320.0f, 480.0f, true}, {480.0f, 320.0f, false}, {400.0f, 400.0f, true}};
    for (const Case& c : cases) {
        screen->setSize(c.width, c.height, false);
        EXPECT_EQ(window.getIsViewPortrait(), c.portrait) << c.width << " x " << c.height;
    }
    LoggingWindow lonely(nullptr, &log);
    EXPECT_TRUE(lonely.getIsViewPortrait());
}

// Answers gesture questions for a window.
class GestureHandler : public WeakProvider, public GestureTouchEventListener {
public:
    bool onGestureTouch(int gesture) override {
        gestures.push_back(gesture);
        return true;
    }
    std::vector<int> gestures;
};

TEST_F(OpenWindowTest, TheGestureHandlerAnswersForAnEnabledWindow) {
    LoggingWindow* window = open(0);
    EXPECT_FALSE(screen->onGestureTouch(GestureTouchEventListener::kTwoFingerTap));
    auto handler = std::make_unique<GestureHandler>();
    window->setGestureHandler(handler->getWeak<GestureTouchEventListener>());
    EXPECT_TRUE(screen->onGestureTouch(GestureTouchEventListener::kTwoFingerTap));
    window->setIsEnabled(false);
    EXPECT_FALSE(window->onGestureTouch(GestureTouchEventListener::kThreeFingerTap));
    window->setAcceptsEventsWhenDisabled(true);
    EXPECT_TRUE(window->onGestureTouch(GestureTouchEventListener::kThreeFingerTap));
    EXPECT_EQ(handler->gestures, (std::vector<int>{1, 2}));
    handler.reset();
    EXPECT_FALSE(window->onGestureTouch(GestureTouchEventListener::kTwoFingerTap));
}

// A control whose listeners are plain pointers; it notes when it is told to drop them.
class ListenedControl : public Control {
public:
    explicit ListenedControl(WindowLog* log) : log(log) {}
    void clearEventListeners() override { log->push_back("listenersCleared"); }
    WindowLog* log;
};

TEST_F(WindowTest, TheContentControlIsAReplaceableChild) {
    auto owned = std::make_unique<LoggingWindow>(nullptr, &log);
    LoggingWindow& window = *owned;
    Weak<Control> first = window.setContentControl(std::make_unique<Control>(1));
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(window.getContentControl(), first.get());
    Weak<Control> second = window.setContentControl(std::make_unique<Control>(2));
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(window.getChildCount(), 1);
    EXPECT_EQ(window.getContentControl(), second.get());
    EXPECT_EQ(window.setContentControl(nullptr).get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(window.getChildCount(), 0);
    EXPECT_EQ(window.getContentControl(), nullptr);

    // A window going away makes its content drop its listeners first.
    auto inner = std::make_unique<ListenedControl>(&log);
    auto content = std::make_unique<ListenedControl>(&log);
    content->addChild(std::move(inner));
    window.setContentControl(std::move(content));
    log.clear();
    owned.reset();
    EXPECT_EQ(log, (WindowLog{"destroyed", "listenersCleared", "listenersCleared"}));
}

TEST_F(WindowTest, FitsHorizontallyInsideTheArea) {
    struct Case {
        int mode;
        float x;
        float width;
        float expectedX;
    };
    // The area is 300 wide from x = 10; the margin is 8.
    const Case cases[] = {
        {1, 50.0f, 350.0f, -40.0f}, {1, 5.0f, 100.0f, 18.0f}, {1, 50.0f, 100.0f, 50.0f},
        {2, 50.0f, 350.0f, 10.0f},  {2, 250.0f, 100.0f, 202.0f}, {2, 100.0f, 100.0f, 100.0f},
        {0, 250.0f, 350.0f, 250.0f},
    };
    LoggingWindow window(nullptr, &log);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.x << " " << c.width);
        Vector position(c.x, 40.0f);
        Vector size(c.width, 60.0f);
        Rectangle area(10.0f, 0.0f, 300.0f, 400.0f);
        window.fitHorizontally(c.mode, 8.0f, position, size, area);
        EXPECT_FLOAT_EQ(position.x, c.expectedX);
        EXPECT_EQ(window.getPosition(), Vector(c.expectedX, 40.0f));
        EXPECT_EQ(window.getSize(), size);
    }

    // An empty area is the screen's usable rectangle, inside its safe-area insets.
    LoggingWindow placed(screen.get(), &log);
    screen->setSafeAreaInsets(20.0f, 0.0f, 0.0f, 30.0f);
    Vector position(0.0f, 0.0f);
    Vector size(100.0f, 50.0f);
    Rectangle area;
    placed.fitHorizontally(1, 8.0f, position, size, area);
    EXPECT_EQ(area, Rectangle(30.0f, 20.0f, 290.0f, 460.0f));
    EXPECT_FLOAT_EQ(placed.getX(), 38.0f);

    // Fitting to the screen sizes the window to the same area; without one, to nothing.
    placed.fitToOwnView();
    EXPECT_EQ(placed.fittedSize, Vector(290.0f, 460.0f));
    window.fitToOwnView();
    EXPECT_EQ(window.fittedSize, Vector(0.0f, 0.0f));
}

TEST_F(WindowTest, SavedStateRoundTripsAndAPlacedWindowKeepsItsPlace) {
    LoggingWindow source(nullptr, &log);
    source.setPosition(200.0f, 300.0f, false);
    source.setSize(150.0f, 90.0f, false);
    source.setRotation(15.0f, false);
    source.setAlpha(0.5f);
    source.setPivot(3.0f, 4.0f, false);
    source.setTag(42);
    source.setFlag(AbsWindow::kFlagModal, true);
    source.setText(String(U"Tools"));
    source.setCloseAnimationType(2);
    const std::vector<uint8_t> bytes = saved(source);
    // Closing byte, close type, eight floats, tag, flags, then the text's length and bytes.
    ASSERT_EQ(bytes.size(), 2u + 8u * 4u + 2u * 4u + 2u + 5u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), (std::vector<uint8_t>{0, 2, 0x43, 0x48, 0, 0}));

    RecordingWindowListener listener("l", &log);
    LoggingWindow fresh(nullptr, &log);
    fresh.addEventListener(listener.weak());
    restore(fresh, bytes);
    EXPECT_EQ(fresh.getPosition(), Vector(200.0f, 300.0f));
    EXPECT_EQ(fresh.getSize(), Vector(150.0f, 90.0f));
    EXPECT_FLOAT_EQ(fresh.getRotation(), 15.0f);
    EXPECT_FLOAT_EQ(fresh.getAlpha(), 0.5f);
    EXPECT_EQ(fresh.getPivot(), Vector(3.0f, 4.0f));
    EXPECT_EQ(fresh.getTag(), 42);
    EXPECT_EQ(fresh.getFlags(), source.getFlags());
    EXPECT_EQ(fresh.getText(), String(U"Tools"));
    EXPECT_EQ(fresh.getCloseAnimationType(), 2);
    EXPECT_FALSE(fresh.getIsClosing());
    EXPECT_EQ(log, (WindowLog{"l:stateRestored"}));

    // A window that placed and sized itself keeps both.
    LoggingWindow placed(nullptr, &log);
    placed.setPosition(10.0f, 0.0f, false);
    placed.setSize(50.0f, 50.0f, false);
    placed.setAlpha(0.8f);
    restore(placed, bytes);
    EXPECT_EQ(placed.getPosition(), Vector(10.0f, 0.0f));
    EXPECT_EQ(placed.getSize(), Vector(50.0f, 50.0f));
    EXPECT_FLOAT_EQ(placed.getAlpha(), 0.8f);
    EXPECT_EQ(placed.getTag(), 42);

    // A record cut short fails and leaves the window as it was; null streams do nothing.
    LoggingWindow damaged(nullptr, &log);
    damaged.addEventListener(listener.weak());
    log.clear();
    const std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 3);
    EXPECT_THROW(restore(damaged, cut), Exception);
    EXPECT_EQ(damaged.getPosition(), Vector());
    EXPECT_EQ(damaged.getTag(), 0);
    EXPECT_TRUE(log.empty());
    damaged.saveState(nullptr);
    damaged.restoreState(nullptr);
    EXPECT_TRUE(log.empty());

    // Geometry that is not a number marks the record damaged, whatever the window holds.
    std::vector<uint8_t> notANumber = bytes;
    const size_t alphaAt = 2 + 5 * 4;
    notANumber[alphaAt] = 0x7F;
    notANumber[alphaAt + 1] = 0xC0;
    const Exception error = thrownBy([&] { restore(damaged, notANumber); });
    EXPECT_EQ(error.getCode(), AbsWindow::kErrorDamagedState);
    EXPECT_EQ(error.getMessage(), String(U"Damaged window state: geometry"));
    EXPECT_FLOAT_EQ(damaged.getAlpha(), 1.0f);
    EXPECT_EQ(damaged.getTag(), 0);
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace brelo::test
