#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "brelo/platform/win32/FlatButtonDrawer.h"
#include "brelo/platform/win32/Win32Window.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Button.h"
#include "compat/win32/Gdi.h"
#include "tests/brelo/platform/win32/display/DisplayTestSupport.h"

namespace brelo {
namespace {

using testing::finishChild;
using testing::pumpUntil;
using testing::startXdotool;

constexpr int kButtonId = 3;

class ButtonOwner : public Win32Window {
public:
    ButtonOwner() : Win32Window(nullptr, String(U"FlatButtonDisplayOwner")) {}
    ~ButtonOwner() override { destroyWindow(); }

    std::unique_ptr<Win32ControlDrawer> createControlDrawer(HWND control, Win32Window*) override {
        auto drawer = std::make_unique<FlatButtonDrawer>(control);
        // A colour of its own makes the drawer repaint the button at once.
        drawer->setHighlightColor(Color(255, 0, 0, 255));
        return drawer;
    }
};

// A pixel of a window as the X server shows it on the screen.
std::array<int, 3> serverPixel(HWND hwnd, int x, int y) {
    auto* display = static_cast<Display*>(compat::gtk::getNativeDisplay());
    XSync(display, False);
    Window root = DefaultRootWindow(display);
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    if (!XTranslateCoordinates(display, compat::gtk::getNativeWindowId(hwnd), root, x, y, &rootX, &rootY, &child)) {
        return {-1, -1, -1};
    }
    XImage* image = XGetImage(display, root, rootX, rootY, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {-1, -1, -1};
    }
    unsigned long pixel = XGetPixel(image, 0, 0);
    std::array<int, 3> rgb{static_cast<int>((pixel & image->red_mask) >> 16),
                           static_cast<int>((pixel & image->green_mask) >> 8),
                           static_cast<int>(pixel & image->blue_mask)};
    XDestroyImage(image);
    return rgb;
}

TEST(FlatButtonDisplayTest, TheDrawnButtonAndItsHoverStateReachTheXServer) {
    if (!compat::gtk::initialize()) {
        GTEST_SKIP() << "No X display: the native window tests need one (run under xvfb-run -a).";
    }
    ButtonOwner owner;
    owner.registerWindowClass();
    owner.createWindow(String(U"Buttons"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 40, 40, 200, 120);
    ShowWindow(owner.getWindow(), SW_SHOW);
    HWND button = CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 20, 20, 40, 40,
                                  owner.getWindow(), reinterpret_cast<HMENU>(static_cast<intptr_t>(kButtonId)), nullptr,
                                  nullptr);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return compat::gtk::isNativeWindowViewable(button); }, true));
    // The classic theme's light grey, painted by the drawer.
    const std::array<int, 3> light{227, 227, 227};
    EXPECT_TRUE(pumpUntil([&] { return serverPixel(button, 5, 5) == light; }, true));

    // Real pointer motion over the button: white under a fifth of the red highlight.
    pid_t xdotool = startXdotool(
        {"mousemove", "--window", std::to_string(compat::gtk::getNativeWindowId(button)), "10", "10"});
    ASSERT_GT(xdotool, 0);
    const std::array<int, 3> hot{255, 204, 204};
    bool shown = pumpUntil(
        [&] {
            std::array<int, 3> pixel = serverPixel(button, 5, 5);
            return std::abs(pixel[0] - hot[0]) <= 1 && std::abs(pixel[1] - hot[1]) <= 1 &&
                   std::abs(pixel[2] - hot[2]) <= 1;
        },
        true);
    EXPECT_EQ(finishChild(xdotool), 0);
    EXPECT_TRUE(shown);
    auto* drawer = static_cast<FlatButtonDrawer*>(owner.getControlDrawer(button));
    ASSERT_NE(drawer, nullptr);
    EXPECT_EQ(drawer->getPaintedStateId(), FlatButtonDrawer::kStateHot);
    owner.destroyWindow();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace
}  // namespace brelo
