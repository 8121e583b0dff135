#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "brelo/engine/Timer.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/ProgressBar.h"
#include "brelo/ui/layout/VerticalLayout.h"
#include "brelo/ui/window/WaitIndicatorWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// A screen whose wait indicators are the framework's.
class WaitScreen : public WindowTestScreen {
public:
    std::unique_ptr<ViewWaitIndicator> createWaitIndicator() override {
        return std::make_unique<WaitIndicatorWindow>(nullptr);
    }
};

class CancelListener : public WeakProvider, public WaitIndicatorWindowListener {
public:
    void onWaitIndicatorWindowCancel(WaitIndicatorWindow* window) override { ++cancels; }
    int cancels = 0;
};

class WaitIndicatorWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ThreadManager::setMainThread();
        waitScreen = std::make_unique<WaitScreen>();
    }

    void TearDown() override {
        waitScreen.reset();
        WindowTest::TearDown();
    }

    WaitIndicatorWindow* show(bool delayed) {
        return WaitIndicatorWindow::show(waitScreen.get(), delayed).get();
    }

    std::unique_ptr<WaitScreen> waitScreen;
};

TEST_F(WaitIndicatorWindowTest, PaneSizesFollowWhatItShows) {
    WaitIndicatorWindow* window = show(false);
    ASSERT_NE(window, nullptr);
    WaitIndicatorWindow::IndicatorPane* pane = window->getPane();
    EXPECT_EQ(pane->getSize(), Vector(130.0f, 70.0f));
    window->setMessage(String(U"Saving"));
    window->setIsShowMessage(true);
    EXPECT_EQ(pane->getSize(), Vector(130.0f, 98.0f));
    // Progress bar: a gap and its 4; cancel button: a gap and its 24.
    window->setIsShowProgressBar(true);
    EXPECT_EQ(pane->getSize(), Vector(130.0f, 106.0f));
    window->setIsShowCancelButton(true);
    EXPECT_EQ(pane->getSize(), Vector(130.0f, 134.0f));
    EXPECT_TRUE(window->getIsShowCancelButton());
    EXPECT_TRUE(window->showsCancelButton());
    // The window covers the view and centres the pane.
    window->layoutIfNeeded();
    EXPECT_EQ(window->getSize(), waitScreen->getSize());
    EXPECT_FLOAT_EQ(window->getOuterLayout()->getY(), (480.0f - 134.0f) / 2.0f);
}

TEST_F(WaitIndicatorWindowTest, AMultilineMessageWrapsToTheUsableWidth) {
    waitScreen->setSize(240.0f, 480.0f, false);
    WaitIndicatorWindow* window = show(false);
    window->setMessage(String(U"Preparing every layer of the canvas for the export, then the thumbnails"));
    window->setIsMultilineMessage(true);
    window->setIsShowMessage(true);
    Label* message = window->getPane()->getMessageLabel();
    Label measure(message->getText(), 14.0f);
    const float text = measure.getTextWidth();
    ASSERT_GT(text, 224.0f);
    EXPECT_FLOAT_EQ(message->getWidth(), 224.0f);
    EXPECT_FLOAT_EQ(message->getHeight(), (std::floor(text / 224.0f) + 1.0f) * 24.0f);

    // Without the option: one line of 24, shrunk to fit.
    waitScreen->closeWaitIndicator(window, false);
    WaitIndicatorWindow* plain = show(false);
    plain->setMessage(String(U"Preparing every layer of the canvas for the export"));
    plain->setIsShowMessage(true);
    EXPECT_FLOAT_EQ(plain->getPane()->getMessageLabel()->getHeight(), 24.0f);
    EXPECT_EQ(plain->getPane()->getMessageLabel()->getLabelType(), Label::kLabelTypeSmall);
}

TEST_F(WaitIndicatorWindowTest, ANarrowViewKeepsTheMessageOnOneLine) {
    waitScreen->setSize(16.0f, 480.0f, false);
    WaitIndicatorWindow* window = show(false);
    window->setMessage(String(U"Preparing the layers of the canvas for export"));
    window->setIsMultilineMessage(true);
    window->setIsShowMessage(true);
    Label* message = window->getPane()->getMessageLabel();
    EXPECT_FLOAT_EQ(message->getHeight(), 24.0f);
    EXPECT_TRUE(std::isfinite(window->getPane()->getWidth()));
}

TEST_F(WaitIndicatorWindowTest, ADelayedIndicatorClosedEarlyNeverShows) {
    WaitIndicatorWindow* window = show(true);
    ASSERT_NE(window, nullptr);
    EXPECT_DOUBLE_EQ(window->getAppearDelay(), 0.5);
    EXPECT_EQ(window->getAppearAnimationType(), 2);
    EXPECT_TRUE(window->getAppearTimer()->isRunning());
    EXPECT_FALSE(window->getPane()->isVisible());
    waitScreen->closeWaitIndicator(window, true);
    EXPECT_FALSE(window->getAppearTimer()->isRunning());
    EXPECT_FALSE(window->getPane()->isVisible());
}

TEST_F(WaitIndicatorWindowTest, ADelayedIndicatorAppearsWhenItsTimerFires) {
    WaitIndicatorWindow* window = show(true);
    window->getAppearTimer()->fire();
    EXPECT_TRUE(window->getPane()->isVisible());
    EXPECT_FLOAT_EQ(window->getOuterLayout()->getAlpha(), 0.0f);
    clock.set(5.0);
    waitScreen->getAnimationManager()->executeAnimations(5.0);
    waitScreen->getAnimationManager()->executeAnimations(5.001);
    EXPECT_FLOAT_EQ(window->getOuterLayout()->getAlpha(), 1.0f);
}

TEST_F(WaitIndicatorWindowTest, QueuedIndicatorsFollowInOrder) {
    WaitIndicatorWindow* first = show(false);
    WaitIndicatorWindow* second = show(false);
    WaitIndicatorWindow* third = show(true);
    EXPECT_EQ(waitScreen->getWaitIndicator(), first);
    EXPECT_FALSE(second->getPane()->isVisible());
    waitScreen->closeWaitIndicator(first, true);
    EXPECT_EQ(waitScreen->getWaitIndicator(), second);
    EXPECT_TRUE(second->getPane()->isVisible());
    EXPECT_EQ(second->getOpenAnimationType(), 0);
    waitScreen->closeWaitIndicator(second, true);
    EXPECT_EQ(waitScreen->getWaitIndicator(), third);
    waitScreen->closeWaitIndicator(third, false);
    EXPECT_EQ(waitScreen->getWaitIndicator(), nullptr);
}

TEST_F(WaitIndicatorWindowTest, ProgressStaysInItsRange) {
    WaitIndicatorWindow* window = show(false);
    ProgressBar* bar = window->getPane()->getProgressBar();
    window->setProgressBarMinValue(0);
    window->setProgressBarMaxValue(10);
    window->setProgressBarValue(15);
    EXPECT_EQ(bar->getValue(), 10);
    window->addProgressBarValue(3);
    EXPECT_EQ(bar->getValue(), 10);
    window->setProgressBarValue(4);
    window->addProgressBarValue(3);
    EXPECT_EQ(bar->getValue(), 7);
}

TEST_F(WaitIndicatorWindowTest, ACancelTapReachesALiveListenerOnce) {
    WaitIndicatorWindow* window = show(false);
    window->setIsShowCancelButton(true);
    auto listener = std::make_unique<CancelListener>();
    window->setEventListener(listener->getWeak<WaitIndicatorWindowListener>());
    PointerPosition tap;
    window->onButtonTap(window->getPane()->getCancelButton(), tap);
    EXPECT_EQ(listener->cancels, 1);
    // Other buttons are not the cancel button.
    Button other;
    window->onButtonTap(&other, tap);
    EXPECT_EQ(listener->cancels, 1);
    listener.reset();
    window->onButtonTap(window->getPane()->getCancelButton(), tap);
}

}  // namespace
}  // namespace brelo::test
