#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/Renderer.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/runtime/ClipboardManager.h"
#include "brelo/runtime/FileShareDialogEventListener.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "tests/brelo/runtime/EngineFixture.h"

namespace brelo::test {
namespace {

// The platform view as the engine sees it: a child window in a frame window, recording the
// engine's requests.
class RecordingPlatformView : public FrameView {
public:
    explicit RecordingPlatformView(HWND window) : window(window) {}
    HWND getWindow() const override { return window; }
    void create() override {}
    void destroy() override {}
    void setEngine(FrameEngine* engine) override {}
    void updateScaleFactor() override {}
    void requestRendering(int count) override { calls.push_back("render " + std::to_string(count)); }
    void raiseRenderingCount(int count) override { calls.push_back("raise " + std::to_string(count)); }
    void setRenderingInterval(double seconds) override { interval = seconds; }
    double getRenderingInterval() override { return interval; }
    void wakeUp() override { calls.push_back("wake"); }
    void clearActivePointers() override { calls.push_back("clearPointers"); }
    void setWaitIndicatorVisible(bool visible, double delaySeconds) override {
        calls.push_back(visible ? "wait shown" : "wait hidden");
    }
    void setWaitIndicatorMessageVisible(bool visible) override {}
    void setWaitIndicatorMessage(const String& text) override {}
    void setWaitIndicatorProgressBarVisible(bool visible) override {}
    void setWaitIndicatorProgressValue(float value) override {}
    void showShareDialog(int requestId, const String& filePath, const String& auxiliaryText,
                         std::shared_ptr<void> data) override {
        calls.push_back("share " + std::to_string(requestId) + " " + filePath.toUtf8() + " " + auxiliaryText.toUtf8());
        sharedData = data;
    }
    void closeShareDialog() override { calls.push_back("close share"); }
    AlertBoxService* getAlertBoxService() const override { return dialogs; }
    void onInputEnabled() override { calls.push_back("input enabled"); }
    void onInputDisabled() override { calls.push_back("input disabled"); }
    bool hasTouchDevice() const override { return touchScreen; }

    HWND window;
    std::shared_ptr<void> sharedData;
    AlertBoxService* dialogs = nullptr;
    bool touchScreen = false;
    double interval = 0.0;
    std::vector<std::string> calls;
};

class EnginePlatformTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.lpszClassName = u"EngineTestWindow";
        RegisterClassExW(&windowClass);
        frame = CreateWindowExW(WS_EX_RTLREADING, u"EngineTestWindow", u"frame", WS_OVERLAPPED, 0, 0, 320, 480,
                                nullptr, nullptr, nullptr, nullptr);
        child = CreateWindowExW(0, u"EngineTestWindow", u"view", WS_CHILD, 0, 0, 320, 480, frame, nullptr, nullptr,
                                nullptr);
        view = std::make_unique<RecordingPlatformView>(child);
        engine->setView(view.get());
    }

    void TearDown() override {
        engine->setView(nullptr);
        EngineTest::TearDown();
        DestroyWindow(frame);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    bool hasCall(const std::string& call) const {
        return std::find(view->calls.begin(), view->calls.end(), call) != view->calls.end();
    }

    HWND frame = nullptr;
    HWND child = nullptr;
    std::unique_ptr<RecordingPlatformView> view;
};

TEST_F(EnginePlatformTest, FramesWakeUpsAndTheWaitIndicatorReachThePlatformView) {
    startEngine();
    EXPECT_TRUE(hasCall("wait shown"));
    EXPECT_TRUE(hasCall("wait hidden"));
    view->calls.clear();
    GlState::getInstance()->getRenderer()->requestRender(3);
    engine->requestFrames(2);
    engine->requestMainThreadWork();
    EXPECT_EQ(view->calls, (std::vector<std::string>{"render 3", "raise 2", "wake"}));
    GlState::getInstance()->getRenderer()->setRenderValue(0.5);
    EXPECT_EQ(GlState::getInstance()->getRenderer()->getRenderValue(), 0.5);
    engine->stopExecution();
    EXPECT_TRUE(hasCall("clearPointers"));
}

TEST_F(EnginePlatformTest, GestureNotificationsReachTheScreenOnlyWhileInputDoes) {
    EXPECT_FALSE(engine->onGestureTouch(GestureTouchEventListener::kScrollToTop));  // no screen yet
    startEngine();
    EXPECT_TRUE(engine->onGestureTouch(GestureTouchEventListener::kScrollToTop));
    EXPECT_EQ(engine->journal.back(), "first:gesture 3");
    engine->setUserInteractionEnabled(false, true);
    EXPECT_FALSE(engine->onGestureTouch(GestureTouchEventListener::kScrollToTop));
    engine->setUserInteractionEnabled(true, true);
}

TEST_F(EnginePlatformTest, BlockedInputAndTouchScreensReachThePlatformView) {
    startEngine();
    view->calls.clear();
    engine->setUserInteractionEnabled(false, true);
    EXPECT_TRUE(hasCall("input disabled"));
    EXPECT_FALSE(hasCall("input enabled"));
    engine->setUserInteractionEnabled(true, true);
    EXPECT_TRUE(hasCall("input enabled"));
    EXPECT_FALSE(engine->hasTouchDevice());
    view->touchScreen = true;
    EXPECT_TRUE(engine->hasTouchDevice());
}

TEST_F(EnginePlatformTest, TheViewsNativeDialogsShowEveryAlert) {
    TestAlerts viewDialogs;
    engine->setView(nullptr);
    view->dialogs = &viewDialogs;
    engine->setView(view.get());
    EXPECT_EQ(AlertBox::getAlertBoxAdapter(), &viewDialogs);
    engine->setView(nullptr);
    EXPECT_EQ(AlertBox::getAlertBoxAdapter(), nullptr);
    // A view without dialogs of its own leaves the installed ones alone.
    AlertBox::setAlertBoxAdapter(&alerts);
    view->dialogs = nullptr;
    engine->setView(view.get());
    EXPECT_EQ(AlertBox::getAlertBoxAdapter(), &alerts);
}

TEST_F(EnginePlatformTest, TheClipboardFollowsTheViewsWindow) {
    EXPECT_EQ(engine->getClipboardManager()->getWindow(), child);
    engine->setView(nullptr);
    EXPECT_EQ(engine->getClipboardManager()->getWindow(), nullptr);
    engine->setView(view.get());
    EXPECT_EQ(engine->getClipboardManager()->getWindow(), child);
}

// A screen that asked for a share, hearing its outcome.
class ShareRecorder : public FileShareDialogEventListener {
public:
    void onFileShareDialogCancelled(int requestId, const String& filePath) override {
        heard.push_back("cancelled " + std::to_string(requestId) + " " + filePath.toUtf8());
    }
    void onFileShareDialogCompleted(int requestId, const String&, const String& targetName, void*) override {
        heard.push_back("completed " + std::to_string(requestId) + " " + targetName.toUtf8());
    }
    void onFileShareDialogFailed(int requestId, const String&, const String& message) override {
        heard.push_back("failed " + std::to_string(requestId) + " " + message.toUtf8());
    }
    std::vector<std::string> heard;
};

TEST_F(EnginePlatformTest, AShareGoesToTheFrameAndItsOutcomeToTheScreenThatAsked) {
    startEngine();
    ShareRecorder screen;
    const Rectangle anchor;
    // Missing texts or listener: nothing is asked of the frame.
    engine->showShareDialog(1, String(), String(U"aux"), nullptr, &screen, anchor);
    engine->showShareDialog(1, String(U"/a.png"), String(U"aux"), nullptr, nullptr, anchor);
    EXPECT_FALSE(engine->isShareDialogShown());
    EXPECT_FALSE(engine->canReceiveShareResult());

    auto data = std::make_shared<int>(5);
    engine->showShareDialog(3, String(U"/a.png"), String(U"aux"), data, &screen, anchor);
    EXPECT_TRUE(engine->isShareDialogShown());
    EXPECT_TRUE(hasCall("share 3 /a.png aux"));
    EXPECT_EQ(view->sharedData, data);
    EXPECT_TRUE(engine->updateShareAnchorRectangle(anchor));
    // A second share while one is open is not started.
    engine->showShareDialog(4, String(U"/b.png"), String(U"aux"), nullptr, &screen, anchor);
    EXPECT_FALSE(hasCall("share 4 /b.png aux"));

    EXPECT_TRUE(engine->canReceiveShareResult());
    engine->pauseExecution();
    EXPECT_FALSE(engine->canReceiveShareResult());
    engine->resumeExecution();
    engine->onFileShareDialogCompleted(3, String(U"/a.png"), String(U"clip"), nullptr);
    EXPECT_EQ(screen.heard, std::vector<std::string>{"completed 3 clip"});
    EXPECT_FALSE(engine->isShareDialogShown());
    // The listener is told once: a late outcome reaches nobody.
    engine->onFileShareDialogFailed(3, String(U"/a.png"), String(U"late"));
    EXPECT_EQ(screen.heard.size(), 1u);

    engine->showShareDialog(5, String(U"/c.png"), String(U"aux"), nullptr, &screen, anchor);
    engine->closeShareDialog();
    EXPECT_TRUE(hasCall("close share"));
    EXPECT_FALSE(engine->isShareDialogShown());
    EXPECT_FALSE(engine->updateShareAnchorRectangle(anchor));
    engine->onFileShareDialogCancelled(5, String(U"/c.png"));
    EXPECT_EQ(screen.heard.size(), 1u);
}

TEST_F(EnginePlatformTest, ReadingOrderResizingAndTerminationActOnTheFrameWindow) {
    EXPECT_TRUE(engine->isRightToLeft());
    EXPECT_TRUE(engine->isWindowResizable());
    engine->setWindowResizable(false);
    EXPECT_FALSE(engine->isWindowResizable());
    EXPECT_EQ(GetWindowLongPtrW(frame, GWL_STYLE) & 0x70000, 0);
    engine->setWindowResizable(true);
    EXPECT_EQ(GetWindowLongPtrW(frame, GWL_STYLE) & 0x70000, 0x70000);

    engine->BreloEngine::terminate();
    MSG message;
    bool closing = false;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        closing = closing || (message.hwnd == frame && message.message == WM_CLOSE);
    }
    EXPECT_TRUE(closing);
}

}  // namespace
}  // namespace brelo::test
