#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "compat/gtk/GtkWindowHost.h"
#include "tests/brelo/platform/win32/display/DisplayTestSupport.h"
#include "tests/brelo/platform/win32/view/ViewTestSupport.h"

// Last: Xlib's macros (None, Bool...) would break the system's own headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// GTK and the libraries under it keep allocations for the life of the process on purpose
// (type registries, the session bus), and Mesa's driver keeps what it never frees; they
// are not this system's leaks.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\nleak:libEGL_mesa.so\nleak:_dri.so\nleak:libgallium\nleak:libglapi.so\n"
           "leak:libX11.so\nleak:libxcb.so\n";
}

namespace brelo {
namespace {

using testing::finishChild;
using testing::pumpUntil;
using testing::startXdotool;
using testing::TestEngine;
using testing::ViewFrame;

class ViewDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the native view tests need one (run under xvfb-run -a).";
        }
        BreloWindow::setWindowClassName(String(U"BreloViewDisplayTestFrame"));
        BreloView::setWindowClassName(String(U"BreloViewDisplayTestView"));
        frame = std::make_unique<ViewFrame>();
        try {
            frame->initialize();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        view = frame->glView;
        engine = frame->testEngine;
        testing::keepGlDriverLoaded();
        ShowWindow(frame->getWindow(), SW_SHOW);
        ASSERT_TRUE(pumpUntil([&] { return compat::gtk::isNativeWindowViewable(view->getWindow()); }, true));
        viewId = std::to_string(compat::gtk::getNativeWindowId(view->getWindow()));
    }
    void TearDown() override {
        if (frame) {
            frame->terminate();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // A pixel of the view as the X server shows it on the screen: a screenshot of the root
    // window at the view's place.
    std::array<int, 3> serverPixel(int x, int y) const {
        auto* display = static_cast<Display*>(compat::gtk::getNativeDisplay());
        XSync(display, False);
        Window root = DefaultRootWindow(display);
        Window child = 0;
        int rootX = 0;
        int rootY = 0;
        if (!XTranslateCoordinates(display, compat::gtk::getNativeWindowId(view->getWindow()), root, x, y, &rootX,
                                   &rootY, &child)) {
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

    bool hasInput(const std::string& kind) const {
        return std::any_of(engine->inputs.begin(), engine->inputs.end(),
                           [&](const testing::EngineInput& input) { return input.kind == kind; });
    }

    std::unique_ptr<ViewFrame> frame;
    BreloView* view = nullptr;
    TestEngine* engine = nullptr;
    std::string viewId;
};

TEST_F(ViewDisplayTest, TheEngineFrameReachesTheXServer) {
    engine->colour = {1.0f, 0.5f, 0.0f, 1.0f};
    view->requestRendering(1);
    const std::array<int, 3> orange{255, 128, 0};
    EXPECT_TRUE(pumpUntil([&] { return serverPixel(20, 20) == orange; }, true));
    EXPECT_EQ(serverPixel(20, 20), orange);
    EXPECT_EQ(view->getSurfaceSize(), view->getClientSize());

    engine->colour = {0.0f, 0.0f, 1.0f, 1.0f};
    view->requestRendering(1);
    const std::array<int, 3> blue{0, 0, 255};
    EXPECT_TRUE(pumpUntil([&] { return serverPixel(20, 20) == blue; }, true));
}

TEST_F(ViewDisplayTest, AGrownWindowIsDrawnAgainOnceItsSurfaceHasTheNewSize) {
    engine->colour = {0.0f, 1.0f, 0.0f, 1.0f};
    view->requestRendering(1);
    ASSERT_TRUE(pumpUntil([&] { return serverPixel(5, 5) == (std::array<int, 3>{0, 255, 0}); }, true));
    MoveWindow(frame->getWindow(), 20, 20, 900, 700, TRUE);
    RECT client;
    GetClientRect(frame->getWindow(), &client);
    Vector grown(static_cast<float>(client.right), static_cast<float>(client.bottom));
    const std::array<int, 3> green{0, 255, 0};
    // The corner the old surface did not cover shows the frame once the surface caught up.
    EXPECT_TRUE(pumpUntil(
        [&] {
            return view->getSurfaceSize() == grown &&
                   serverPixel(client.right - 3, client.bottom - 3) == green;
        },
        true));
    EXPECT_EQ(view->getSurfaceSize(), grown);
}

TEST_F(ViewDisplayTest, RealMouseWheelAndKeysReachTheEngine) {
    ASSERT_TRUE(view->isMouseInPointerMode());
    pid_t xdotool = startXdotool({"mousemove", "--window", viewId, "30", "40", "mousedown", "1", "mousemove",
                                  "--window", viewId, "60", "70", "mouseup", "1", "click", "4"});
    ASSERT_GT(xdotool, 0);
    EXPECT_TRUE(pumpUntil([&] { return hasInput("scroll"); }, true));
    EXPECT_EQ(finishChild(xdotool), 0);
    auto begin = std::find_if(engine->inputs.begin(), engine->inputs.end(),
                              [](const testing::EngineInput& input) { return input.kind == "begin"; });
    ASSERT_NE(begin, engine->inputs.end());
    EXPECT_EQ(begin->positions.at(0).device, PointerPosition::kDeviceMouse);
    EXPECT_TRUE(hasInput("move"));
    auto scroll = std::find_if(engine->inputs.begin(), engine->inputs.end(),
                               [](const testing::EngineInput& input) { return input.kind == "scroll"; });
    EXPECT_EQ(scroll->scroll, Vector(0.0f, 1.0f));
    // The pointer was pressed at (30, 40) and dragged: the last move ends at (60, 70).
    auto lastMove = std::find_if(engine->inputs.rbegin(), engine->inputs.rend(),
                                 [](const testing::EngineInput& input) { return input.kind == "move"; });
    ASSERT_NE(lastMove, engine->inputs.rend());
    EXPECT_EQ(lastMove->positions.at(0).position, Vector(60.0f, 70.0f));

    std::string frameId = std::to_string(compat::gtk::getNativeWindowId(frame->getWindow()));
    xdotool = startXdotool({"windowfocus", "--sync", frameId, "key", "x"});
    ASSERT_GT(xdotool, 0);
    EXPECT_TRUE(pumpUntil([&] { return hasInput("keyUp"); }, true));
    EXPECT_EQ(finishChild(xdotool), 0);
    EXPECT_TRUE(hasInput("keyDown"));
    EXPECT_TRUE(hasInput("keyPress"));
}

// Pixels of the view whose three components are all bright, in a rectangle of the view
// as the X server shows it.
int brightServerPixels(HWND view, int x, int y, int width, int height) {
    auto* display = static_cast<Display*>(compat::gtk::getNativeDisplay());
    XSync(display, False);
    Window root = DefaultRootWindow(display);
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    if (width <= 0 || height <= 0 ||
        !XTranslateCoordinates(display, compat::gtk::getNativeWindowId(view), root, x, y, &rootX, &rootY, &child)) {
        return 0;
    }
    XImage* image = XGetImage(display, root, rootX, rootY, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return 0;
    }
    constexpr unsigned long kBright = 200;
    int count = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            unsigned long pixel = XGetPixel(image, column, row);
            if (((pixel & image->red_mask) >> 16) > kBright && ((pixel & image->green_mask) >> 8) > kBright &&
                (pixel & image->blue_mask) > kBright) {
                ++count;
            }
        }
    }
    XDestroyImage(image);
    return count;
}

TEST_F(ViewDisplayTest, TheWaitIndicatorShowsItsMessageOverTheView) {
    engine->colour = {0.0f, 1.0f, 0.0f, 1.0f};
    view->requestRendering(1);
    const std::array<int, 3> green{0, 255, 0};
    ASSERT_TRUE(pumpUntil([&] { return serverPixel(5, 5) == green; }, true));
    view->setWaitIndicatorMessage(String(U"Loading the canvas"));
    view->setWaitIndicatorMessageVisible(true);
    view->setWaitIndicatorVisible(true, 0.0);
    RECT bounds{};
    GetWindowRect(view->getWaitIndicatorWindow(), &bounds);
    POINT origin{bounds.left, bounds.top};
    MapWindowPoints(nullptr, view->getWindow(), &origin, 1);
    // The message's line under the ring: white text on the panel's black.
    int lineTop = origin.y + 10 + 48 + 8;
    int width = bounds.right - bounds.left;
    EXPECT_TRUE(pumpUntil(
        [&] { return brightServerPixels(view->getWindow(), origin.x + 10, lineTop, width - 20, 20) > 0; }, true));
    std::array<int, 3> centre{origin.x + width / 2, lineTop - 30, 0};
    EXPECT_NE(serverPixel(centre[0], centre[1]), green);

    view->setWaitIndicatorVisible(false, 0.0);
    view->requestRendering(1);
    EXPECT_TRUE(pumpUntil([&] { return serverPixel(centre[0], centre[1]) == green; }, true));
}

}  // namespace
}  // namespace brelo
