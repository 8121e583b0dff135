#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/engine/DeviceInformation.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Message.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/FrameTestSupport.h"
#include "tests/brelo/platform/win32/display/DisplayTestSupport.h"

// GTK and the libraries under it keep allocations for the life of the process on purpose
// (type registries, the session bus); they are not this system's leaks. GDK's copies of window
// regions are reached through cairo, whose frames end the fast unwinder's stack before GDK's
// (the program's own code makes no regions): repeated runs meet them.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\nleak:cairo_region_copy\n";
}

namespace brelo {
namespace {

using testing::finishChild;
using testing::pumpUntil;
using testing::startXdotool;

// Records every message that reaches the frame's window procedure.
class InputFrame : public testing::TestFrame {
public:
    LRESULT handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        received.push_back(MSG{hwnd, message, wParam, lParam, 0, POINT{0, 0}});
        return TestFrame::handleMessage(hwnd, message, wParam, lParam);
    }
    bool hasReceived(UINT message, WPARAM wParam) const {
        for (const MSG& entry : received) {
            if (entry.message == message && entry.wParam == wParam) {
                return true;
            }
        }
        return false;
    }
    std::vector<MSG> received;
};

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the native window tests need one (run under xvfb-run -a).";
        }
        BreloWindow::setWindowClassName(String(U"BreloDisplayTestFrame"));
        frame = std::make_unique<InputFrame>();
        try {
            frame->initialize();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        ShowWindow(frame->getWindow(), SW_SHOW);
        ASSERT_TRUE(pumpUntil([&] { return compat::gtk::isNativeWindowViewable(frame->getWindow()); }));
        windowId = std::to_string(compat::gtk::getNativeWindowId(frame->getWindow()));
    }
    void TearDown() override {
        if (frame) {
            frame->terminate();
        }
        // The frame's end posted the quit message: it must not end the next test's loop.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    std::unique_ptr<InputFrame> frame;
    std::string windowId;
};

TEST_F(DisplayTest, RealMouseClickArrivesAsButtonMessages) {
    pid_t xdotool = startXdotool({"mousemove", "--window", windowId, "30", "40", "click", "1"});
    ASSERT_GT(xdotool, 0);
    EXPECT_TRUE(pumpUntil([&] { return frame->hasReceived(WM_LBUTTONUP, 0); }));
    EXPECT_EQ(finishChild(xdotool), 0);
    auto down = std::find_if(frame->received.begin(), frame->received.end(),
                             [](const MSG& m) { return m.message == WM_LBUTTONDOWN; });
    ASSERT_NE(down, frame->received.end());
    EXPECT_EQ(down->wParam & 1, 1u);
    EXPECT_EQ(down->lParam & 0xFFFF, 30);
    EXPECT_EQ((down->lParam >> 16) & 0xFFFF, 40);
}

TEST_F(DisplayTest, InMousePointerModeAClickIsAPointerWhoseStateCanBeRead) {
    EnableMouseInPointer(TRUE);
    pid_t xdotool = startXdotool({"mousemove", "--window", windowId, "25", "35", "click", "1"});
    ASSERT_GT(xdotool, 0);
    bool released = pumpUntil([&] {
        return std::any_of(frame->received.begin(), frame->received.end(),
                           [](const MSG& m) { return m.message == WM_POINTERUP; });
    });
    EnableMouseInPointer(FALSE);
    EXPECT_TRUE(released);
    EXPECT_EQ(finishChild(xdotool), 0);
    auto down = std::find_if(frame->received.begin(), frame->received.end(),
                             [](const MSG& m) { return m.message == WM_POINTERDOWN; });
    ASSERT_NE(down, frame->received.end());
    uint32_t pointerId = static_cast<uint32_t>(down->wParam & 0xFFFF);
    POINTER_INFO info{};
    ASSERT_TRUE(GetPointerInfo(pointerId, &info));
    EXPECT_EQ(info.pointerType, PT_MOUSE);
    RECT window;
    GetWindowRect(frame->getWindow(), &window);
    RECT client;
    GetClientRect(frame->getWindow(), &client);
    POINT origin{0, 0};
    MapWindowPoints(frame->getWindow(), nullptr, &origin, 1);
    EXPECT_EQ(info.ptPixelLocation.x, origin.x + 25);
    EXPECT_EQ(info.ptPixelLocation.y, origin.y + 35);
}

TEST_F(DisplayTest, RealKeyStrokeArrivesAsKeyAndCharacterMessages) {
    pid_t xdotool = startXdotool({"windowfocus", "--sync", windowId, "key", "a"});
    ASSERT_GT(xdotool, 0);
    EXPECT_TRUE(pumpUntil([&] { return frame->hasReceived(WM_KEYUP, 'A'); }));
    EXPECT_EQ(finishChild(xdotool), 0);
    EXPECT_TRUE(frame->hasReceived(WM_KEYDOWN, 'A'));
    EXPECT_TRUE(frame->hasReceived(WM_CHAR, u'a'));
    // The frame hands keys to its view.
    EXPECT_NE(std::find(frame->log.begin(), frame->log.end(), "view.keyDown 65"), frame->log.end());
}

TEST_F(DisplayTest, WindowMovedByTheProgramKeepsItsNativeWindowInStep) {
    MoveWindow(frame->getWindow(), 10, 10, 500, 400, TRUE);
    RECT client;
    GetClientRect(frame->getWindow(), &client);
    EXPECT_TRUE(pumpUntil([&] { return frame->getClientSize().x == static_cast<float>(client.right); }));
    EXPECT_EQ(frame->getWindowSize().x, 500.0f);
}

TEST_F(DisplayTest, MonitorsAreThoseOfTheDisplay) {
    // xvfb-run's screen is 1280 x 1024 at scale 1, unlike the headless 1920 x 1080.
    const int primary = DeviceInformation::getPrimaryMonitorIndex();
    EXPECT_EQ(DeviceInformation::getMonitorWidth(primary), 1280.0f);
    EXPECT_EQ(DeviceInformation::getMonitorHeight(primary), 1024.0f);
    EXPECT_EQ(DeviceInformation::getMonitorScale(primary), 1.0f);
}

}  // namespace
}  // namespace brelo
