#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/platform/win32/ScreenWindow.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/FrameTestSupport.h"
#include "tests/brelo/platform/win32/display/DisplayTestSupport.h"

namespace brelo {
namespace {

using testing::finishChild;
using testing::pumpUntil;
using testing::startXdotool;

class DisplayedScreenWindow : public ScreenWindow {
public:
    explicit DisplayedScreenWindow(Weak<BreloWindow> owner)
        : ScreenWindow(nullptr, std::move(owner), String(U"DisplayedScreenWindow")) {}
    String getTitle() override { return String(U"Over the frame"); }
    void setContentRectangle(const Rectangle&) override {}
    int getScreenType() override { return 100; }
};

class ReportingEngine : public testing::RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;
    bool canReceiveScreenResult() const override { return true; }
    void onScreenWindowClosed(int type, int requestCode, void*) override {
        heard.push_back(std::to_string(type) + " " + std::to_string(requestCode));
    }
    std::vector<std::string> heard;
};

class ReportingFrame : public testing::TestFrame {
public:
    void createEngine() override {
        auto created = std::make_unique<ReportingEngine>(&log);
        reporting = created.get();
        engine = std::move(created);
    }
    ReportingEngine* reporting = nullptr;
};

TEST(ScreenWindowDisplayTest, ThePressedCloseButtonEndsTheScreenAndItsResultReachesTheEngine) {
    if (!compat::gtk::initialize()) {
        GTEST_SKIP() << "No X display: the native window tests need one (run under xvfb-run -a).";
    }
    BreloWindow::setWindowClassName(String(U"ScreenWindowDisplayFrame"));
    auto frame = std::make_unique<ReportingFrame>();
    try {
        frame->initialize();
    } catch (const Exception& exception) {
        FAIL() << exception.getMessage().toUtf8();
    }
    ShowWindow(frame->getWindow(), SW_SHOW);
    ASSERT_TRUE(pumpUntil([&] { return compat::gtk::isNativeWindowViewable(frame->getWindow()); }));
    SendMessageW(frame->getWindow(), WM_ACTIVATE, WA_ACTIVE, 0);

    auto owned = std::make_unique<DisplayedScreenWindow>(frame->getWeak<BreloWindow>());
    DisplayedScreenWindow* window = owned.get();
    frame->showScreenWindow(std::move(owned), true);
    HWND button = window->getRightButton();
    ASSERT_TRUE(pumpUntil([&] { return compat::gtk::isNativeWindowViewable(button); }));
    EXPECT_TRUE(compat::gtk::isNativeWindowViewable(window->getTitleLabel()));

    // A real click through the X server on the header's close button.
    pid_t xdotool = startXdotool(
        {"mousemove", "--window", std::to_string(compat::gtk::getNativeWindowId(button)), "10", "10", "click", "1"});
    ASSERT_GT(xdotool, 0);
    EXPECT_TRUE(pumpUntil([&] { return !frame->hasScreenWindow(); }));
    EXPECT_EQ(finishChild(xdotool), 0);
    EXPECT_TRUE(pumpUntil([&] { return !frame->reporting->heard.empty(); }));
    EXPECT_EQ(frame->reporting->heard, std::vector<std::string>{"100 -1"});

    frame->terminate();
    frame.reset();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
}  // namespace brelo
