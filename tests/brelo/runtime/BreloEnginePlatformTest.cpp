#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/Renderer.h"
#include "brelo/platform/win32/FrameView.h"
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

    HWND window;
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
