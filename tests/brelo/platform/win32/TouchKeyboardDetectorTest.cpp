#include <gtest/gtest.h>

#include <thread>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/platform/win32/TouchKeyboardDetector.h"
#include "brelo/platform/win32/TouchKeyboardListener.h"
#include "brelo/platform/win32/Win32Window.h"
#include "compat/win32/InputPane.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"

namespace brelo {
namespace {

struct Notification {
    std::string kind;
    Rectangle from;
    Rectangle to;
};

class RecordingKeyboardListener : public TouchKeyboardListener {
public:
    void onTouchKeyboardShow(const Rectangle& from, const Rectangle& to) override { seen.push_back({"show", from, to}); }
    void onTouchKeyboardHide(const Rectangle& from, const Rectangle& to) override { seen.push_back({"hide", from, to}); }
    void onTouchKeyboardChange(const Rectangle& from, const Rectangle& to) override {
        seen.push_back({"change", from, to});
    }
    std::vector<Notification> seen;
};

class PlainWindow : public Win32Window {
public:
    explicit PlainWindow(const char32_t* name) : Win32Window(nullptr, String(std::u32string(name))) {}
    ~PlainWindow() override { destroyWindow(); }
};

void expectRectangle(const Rectangle& actual, float x, float y, float width, float height) {
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.width, width);
    EXPECT_EQ(actual.height, height);
}

// A borderless top-level window 800 pixels high at the bottom of the 1920 x 1080 monitor,
// with the view filling it.
class TouchKeyboardDetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.registerWindowClass();
        frame.createWindow(String(U"frame"), static_cast<DWORD>(WS_POPUP), 0, nullptr, 0, 280, 1920, 800);
        view.registerWindowClass();
        view.createWindow(String(U"view"), static_cast<DWORD>(WS_CHILD | WS_VISIBLE), 0, frame.getWindow(), 0, 0,
                          1920, 800);
        detector = std::make_unique<TouchKeyboardDetector>(&view);
        detector->addListener(&units, false);
        detector->addListener(&pixels, true);
        detector->addListener(&units, true);
    }
    void TearDown() override {
        detector.reset();
        compat::win32::hideInputPane();
        compat::win32::setMonitorScale(100);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    PlainWindow frame{U"TouchKeyboardTestFrame"};
    PlainWindow view{U"TouchKeyboardTestView"};
    std::unique_ptr<TouchKeyboardDetector> detector;
    RecordingKeyboardListener units;
    RecordingKeyboardListener pixels;
};

TEST_F(TouchKeyboardDetectorTest, DockedKeyboardSlidesUpOverTheViewBottom) {
    compat::win32::setMonitorScale(150);
    view.updateScaleFactor();
    detector->startDetection();
    compat::win32::showInputPane(RECT{0, 780, 1920, 1080});
    ASSERT_EQ(pixels.seen.size(), 1u);
    EXPECT_EQ(pixels.seen[0].kind, "show");
    expectRectangle(pixels.seen[0].from, 0, 800, 1920, 300);
    expectRectangle(pixels.seen[0].to, 0, 500, 1920, 300);
    ASSERT_EQ(units.seen.size(), 1u);
    expectRectangle(units.seen[0].to, 0, 500 / 1.5f, 1920 / 1.5f, 300 / 1.5f);
}

TEST_F(TouchKeyboardDetectorTest, FloatingKeyboardCoversNothing) {
    detector->startDetection();
    compat::win32::showInputPane(RECT{100, 400, 600, 700});
    ASSERT_EQ(pixels.seen.size(), 1u);
    EXPECT_EQ(pixels.seen[0].kind, "show");
    EXPECT_EQ(pixels.seen[0].to.width, 0.0f);
    EXPECT_EQ(pixels.seen[0].to.height, 0.0f);
}

TEST_F(TouchKeyboardDetectorTest, KeyboardOutsideTheWindowOrBelowTheViewCountsAsHidden) {
    detector->startDetection();
    compat::win32::showInputPane(RECT{2000, 0, 2500, 500});
    MoveWindow(view.getWindow(), 0, 0, 1920, 400, TRUE);
    compat::win32::showInputPane(RECT{0, 700, 1920, 1080});
    EXPECT_TRUE(pixels.seen.empty());
}

TEST_F(TouchKeyboardDetectorTest, ResizingWhileShownIsAChangeAndARepeatIsNothing) {
    detector->startDetection();
    compat::win32::showInputPane(RECT{0, 780, 1920, 1080});
    compat::win32::showInputPane(RECT{0, 780, 1920, 1080});
    EXPECT_EQ(pixels.seen.size(), 1u);
    MoveWindow(view.getWindow(), 0, 0, 1920, 700, TRUE);
    detector->refreshLocation();
    ASSERT_EQ(pixels.seen.size(), 2u);
    EXPECT_EQ(pixels.seen[1].kind, "change");
    expectRectangle(pixels.seen[1].to, 0, 500, 1920, 200);
}

TEST_F(TouchKeyboardDetectorTest, StopWhileShownHidesOnceAndCallbacksOffTheMainThreadArePosted) {
    detector->startDetection();
    std::thread other([] { compat::win32::showInputPane(RECT{0, 780, 1920, 1080}); });
    other.join();
    EXPECT_TRUE(pixels.seen.empty());
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    ASSERT_EQ(pixels.seen.size(), 1u);
    EXPECT_EQ(pixels.seen[0].kind, "show");
    detector->stopDetection();
    detector->stopDetection();
    ASSERT_EQ(pixels.seen.size(), 2u);
    EXPECT_EQ(pixels.seen[1].kind, "hide");
    expectRectangle(pixels.seen[1].to, 0, 800, 1920, 300);
    EXPECT_EQ(compat::win32::getInputPaneHandlerCount(), 0);
}

TEST(TouchKeyboardDetectorCreationTest, MissingInputPaneThrows) {
    compat::win32::setInputPaneCreationFailure(E_FAIL);
    try {
        TouchKeyboardDetector detector(nullptr);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001001000000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8(),
                  "Failed to initialize the handler of the input pane: Unspecified error (-2147467259)");
    }
    compat::win32::setInputPaneCreationFailure(S_OK);
}

}  // namespace
}  // namespace brelo
