#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/AbsWindow.h"
#include "brelo/ui/window/AbsWindowEventListener.h"
#include "brelo/ui/window/Window.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/ThreadTestSupport.h"

namespace brelo::test {

using WindowLog = std::vector<std::string>;

// Writes every window notification it hears as "<name>:<event>".
class RecordingWindowListener : public WeakProvider, public AbsWindowEventListener {
public:
    RecordingWindowListener(std::string name, WindowLog* log) : name(std::move(name)), log(log) {}

    void onWindowStartOpening(AbsWindow* window) override { note("startOpening"); }
    void onWindowAddedToView(AbsWindow* window) override { note("addedToView"); }
    void onWindowStartClosing(AbsWindow* window) override { note("startClosing"); }
    void onWindowFinishOpening(AbsWindow* window) override { note("finishOpening"); }
    void onWindowFinishClosing(AbsWindow* window) override { note("finishClosing"); }
    void onWindowForcedToClose(AbsWindow* window) override { note("forcedToClose"); }
    void onWindowStateRestored(AbsWindow* window) override { note("stateRestored"); }

    Weak<AbsWindowEventListener> weak() { return getWeak<AbsWindowEventListener>(); }
    void note(const std::string& what) { log->push_back(name + ":" + what); }

    std::string name;
    WindowLog* log;
};

// A base window that logs its own hooks and its destruction into the same log.
class LoggingWindow : public AbsWindow {
public:
    LoggingWindow(View* view, WindowLog* log) : AbsWindow(view), log(log) {}
    ~LoggingWindow() override { log->push_back("destroyed"); }

    void onOpenAnimationFinished(int type) override { log->push_back("openHook" + std::to_string(type)); }
    void onCloseAnimationFinished(int type) override { log->push_back("closeHook" + std::to_string(type)); }
    bool fitToSize(Vector size) override {
        fittedSize = size;
        return true;
    }

    WindowLog* log;
    Vector fittedSize{-1.0f, -1.0f};
};

// A 320 x 480 screen whose saved windows are framed windows.
class WindowTestScreen : public View {
public:
    WindowTestScreen() { setSize(320.0f, 480.0f, false); }

    bool canSaveWindow(ViewWindow* window) override { return true; }
    String getWindowClassName(ViewWindow* window) override { return String(U"Window"); }
    std::unique_ptr<ViewWindow> createWindow(const String& className) override {
        return std::make_unique<Window>(nullptr);
    }
    std::unique_ptr<ViewData> createViewData(int type) override { return nullptr; }
};

// Windows on a screen view, with the installed fonts, a hand-run clock, headless GL and
// the theme of variant 0; the theme is process-wide and left as it was found.
class WindowTest : public TextServicesTest {
protected:
    void SetUp() override {
        TextServicesTest::SetUp();
        ThreadManager::initialize(&threads);
        DrawingShaderRegistration::registerShaderClasses();
        bindTestGlState(true);
        ThemeValueTable::getInstance()->fill(0, nullptr);
        screen = std::make_unique<WindowTestScreen>();
    }

    void TearDown() override {
        screen.reset();
        ThemeValueTable::destroyInstance();
        ThreadManager::getInstance()->executeMainThreadTasks();
        ThreadManager::terminate();
        TextServicesTest::TearDown();
    }

    // Two animation steps at t: the final state is drawn once before the end is told.
    void frames(double t) {
        clock.set(t);
        screen->getAnimationManager()->executeAnimations(t);
        clock.set(t + 0.001);
        screen->getAnimationManager()->executeAnimations(t + 0.001);
    }

    static std::vector<uint8_t> saved(ViewWindow& window) {
        ByteArrayOutputStream bytes;
        DataOutputStream out(&bytes, false);
        window.saveState(&out);
        return std::vector<uint8_t>(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
    }

    static void restore(AbsWindow& window, const std::vector<uint8_t>& bytes) {
        ByteArrayInputStream source(bytes.data(), static_cast<int32_t>(bytes.size()));
        DataInputStream in(&source, false);
        window.restoreState(&in);
    }

    static std::vector<uint8_t> pixelAt(int x, int y) {
        return readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
    }

    HandClock clock;
    ManualTimerService timers;
    brelo::testing::RecordingCallback threads;
    std::unique_ptr<WindowTestScreen> screen;
    WindowLog log;
};

}  // namespace brelo::test
