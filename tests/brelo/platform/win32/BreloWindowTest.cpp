#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "compat/win32/DragDrop.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"
#include "compat/winrt/UIViewSettings.h"
#include "tests/brelo/platform/win32/FrameTestSupport.h"
#include "tests/brelo/platform/win32/PlatformTestSupport.h"

namespace brelo {
namespace {

using testing::TestFrame;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class BreloWindowTest : public ::testing::Test {
protected:
    // Set before any member of a derived fixture is made: a frame takes its class name
    // when it is constructed, and one built before the name was set failed in SetUp.
    BreloWindowTest() { BreloWindow::setWindowClassName(String(U"BreloWindowTestFrame")); }
    void SetUp() override { compat::win32::takeMessageBoxes(); }
    void TearDown() override {
        compat::win32::setMonitorScale(100);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
};

bool contains(const std::vector<std::string>& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST_F(BreloWindowTest, RunBringsUpViewAndEngineAndEndsWithTheClose) {
    TestFrame frame;
    frame.afterInitialize = [](TestFrame* self) { PostMessageW(self->getWindow(), WM_CLOSE, 0, 0); };
    EXPECT_EQ(frame.run(), 0);
    const std::vector<std::string> expectedStart = {"view.create", "view.setEngine", "engine.initialize", "shown",
                                                    "activated"};
    ASSERT_GE(frame.log.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::string>(frame.log.begin(), frame.log.begin() + expectedStart.size()), expectedStart);
    EXPECT_TRUE(contains(frame.log, "closing"));
    EXPECT_TRUE(contains(frame.log, "engine.terminate"));
    EXPECT_TRUE(contains(frame.log, "view.clearEngine"));
    EXPECT_EQ(frame.log.back(), "view.destroy");
    EXPECT_EQ(frame.getWindow(), nullptr);
    EXPECT_EQ(frame.getMainThreadId(), 0u);
}

TEST_F(BreloWindowTest, FailedSetUpShowsOneErrorAndReturnsTheCodesHighHalf) {
    TestFrame frame;
    frame.failInitialize = true;
    EXPECT_EQ(frame.run(), 0x00010010);
    auto boxes = compat::win32::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"error: set-up failed");
    EXPECT_EQ(boxes[0].caption, u"Error");
    EXPECT_EQ(boxes[0].type, MB_ICONERROR);
}

TEST_F(BreloWindowTest, FatalErrorsFromOtherThreadsAreShownOnceOnTheMainThread) {
    TestFrame frame;
    frame.afterInitialize = [](TestFrame* self) {
        std::thread worker([self] {
            self->showFatalError(Exception(0x1001002200000000ULL, U"first"));
            self->showFatalError(Exception(0x0001000200000000ULL, U"second"));
        });
        worker.join();
    };
    EXPECT_EQ(frame.run(), 0x10010022);
    auto boxes = compat::win32::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"error: first");
}

TEST_F(BreloWindowTest, ArabicAndHebrewReadRightToLeft) {
    struct Case {
        const char* language;
        bool rightToLeft;
    };
    const Case cases[] = {{"ar_EG.UTF-8", true}, {"he", true}, {"en_US", false}, {"hi_IN", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        testing::EnvironmentScope language("LANGUAGE", c.language);
        TestFrame frame;
        frame.initialize();
        EXPECT_EQ(frame.isRightToLeft(), c.rightToLeft);
        EXPECT_EQ((GetWindowLongPtrW(frame.getWindow(), GWL_EXSTYLE) & WS_EX_RTLREADING) != 0, c.rightToLeft);
        frame.terminate();
    }
}

TEST_F(BreloWindowTest, InTabletModeSizeMessagesCarryTheVisibility) {
    using winrt::Windows::UI::ViewManagement::UserInteractionMode;
    for (UserInteractionMode mode : {UserInteractionMode::Mouse, UserInteractionMode::Touch}) {
        compat::winrt::setUserInteractionMode(mode);
        TestFrame frame;
        frame.initialize();
        EXPECT_EQ(frame.isTabletMode(), mode == UserInteractionMode::Touch);
        ShowWindow(frame.getWindow(), SW_SHOW);
        SendMessageW(frame.getWindow(), WM_SHOWWINDOW, FALSE, 0);
        EXPECT_FALSE(frame.isVisibleState());
        SendMessageW(frame.getWindow(), WM_SIZE, SIZE_RESTORED, 0);
        EXPECT_EQ(frame.isVisibleState(), mode == UserInteractionMode::Touch);
        frame.terminate();
    }
    compat::winrt::setUserInteractionMode(UserInteractionMode::Mouse);
}

class FrameStateTest : public BreloWindowTest {
protected:
    void SetUp() override {
        BreloWindowTest::SetUp();
        frame.initialize();
        ShowWindow(frame.getWindow(), SW_SHOW);
        frame.log.clear();
    }
    void TearDown() override {
        frame.terminate();
        BreloWindowTest::TearDown();
    }
    LRESULT send(UINT message, WPARAM wParam, LPARAM lParam = 0) {
        return SendMessageW(frame.getWindow(), message, wParam, lParam);
    }
    TestFrame frame;
};

TEST_F(FrameStateTest, MinimizeNotifiesOnceAndMaximizeFromMinimizedRestoresFirst) {
    send(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_EQ(frame.log, (std::vector<std::string>{"minimized"}));
    EXPECT_TRUE(frame.isMinimizedState());
    frame.log.clear();
    send(WM_SYSCOMMAND, SC_MAXIMIZE);
    ASSERT_GE(frame.log.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(frame.log.begin(), frame.log.begin() + 2),
              (std::vector<std::string>{"restored", "maximized"}));
    EXPECT_EQ(std::count(frame.log.begin(), frame.log.end(), "maximized"), 1);
}

TEST_F(FrameStateTest, ExtraLowBitsInASystemCommandChangeNothing) {
    LRESULT result = 0;
    EXPECT_FALSE(frame.handleMessageSysCommand(frame.getWindow(), SC_MINIMIZE + 2, 0, &result));
    EXPECT_FALSE(frame.isMinimizedState());
    EXPECT_TRUE(std::find(frame.log.begin(), frame.log.end(), "minimized") == frame.log.end());
}

TEST_F(FrameStateTest, ActivationWhileMinimizedDoesNotActivate) {
    send(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_FALSE(frame.isActiveState());
    send(WM_ACTIVATE, WA_ACTIVE | (1u << 16));
    EXPECT_FALSE(frame.isActiveState());
    send(WM_ACTIVATE, WA_CLICKACTIVE);
    EXPECT_TRUE(frame.isActiveState());
    EXPECT_EQ(frame.log, (std::vector<std::string>{"deactivated", "activated"}));
}

TEST_F(FrameStateTest, KeysGoToTheView) {
    EXPECT_EQ(send(WM_KEYDOWN, 'A'), 0);
    EXPECT_EQ(frame.log, (std::vector<std::string>{"view.keyDown 65"}));
}

TEST_F(FrameStateTest, MinMaxInfoFollowsTheLimitsAndTheScale) {
    compat::win32::setMonitorScale(150);
    frame.updateScaleFactor();
    frame.setClientWidthLimit(Vector(400, 1000));
    MINMAXINFO info{};
    info.ptMaxSize = POINT{11, 12};
    EXPECT_EQ(send(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    Vector outer;
    ASSERT_TRUE(frame.calculateWindowSize(Vector(600, frame.getClientSize().y), &outer));
    EXPECT_EQ(info.ptMinTrackSize.x, static_cast<LONG>(outer.x));
    ASSERT_TRUE(frame.calculateWindowSize(Vector(1500, frame.getClientSize().y), &outer));
    EXPECT_EQ(info.ptMaxTrackSize.x, static_cast<LONG>(outer.x));
    EXPECT_EQ(info.ptMinTrackSize.y, GetSystemMetrics(SM_CYMINTRACK));
    EXPECT_EQ(info.ptMaxTrackSize.y, GetSystemMetrics(SM_CYMAXTRACK));
    EXPECT_EQ(info.ptMaxSize.x, 11);
}

TEST_F(FrameStateTest, LimitsClampTheClientSizeOnlyWhenValidAndNew) {
    SetWindowPos(frame.getWindow(), nullptr, 0, 0, 300, 300, SWP_NOZORDER | SWP_NOMOVE);
    float before = frame.getClientSize().x;
    frame.setClientWidthLimit(Vector(1000, 400));
    EXPECT_EQ(frame.getClientSize().x, before);
    frame.setClientWidthLimit(Vector(500, kInfinity));
    EXPECT_EQ(frame.getClientSize().x, 500.0f);
    frame.setClientWidthLimit(Vector(kNaN, 10));
    EXPECT_EQ(frame.getClientSize().x, 500.0f);
}

TEST_F(FrameStateTest, CopyDataGoesToTheHookAndNullDataIsNotSent) {
    const char text[] = "hello";
    EXPECT_TRUE(BreloWindow::sendCopyData(frame.getWindow(), 0, 4096, text, 5));
    EXPECT_EQ(frame.copied, (std::vector<std::string>{"hello"}));
    EXPECT_EQ(frame.copiedKinds, (std::vector<int>{4096}));
    EXPECT_FALSE(BreloWindow::sendCopyData(frame.getWindow(), 0, 4096, nullptr, 0));
    EXPECT_FALSE(BreloWindow::sendCopyData(nullptr, 0, 4096, text, 5));
    EXPECT_EQ(frame.copied.size(), 1u);
}

TEST_F(FrameStateTest, DroppedFilesReachTheEngineFiltered) {
    IDropTarget* target = compat::win32::getDropTarget(frame.getWindow());
    ASSERT_EQ(target, static_cast<IDropTarget*>(&frame));
    IDataObject* data = compat::win32::createFileDataObject({u"/tmp/picture.png", u"/tmp/notes.txt"});
    DROPEFFECT effect = 99;
    EXPECT_EQ(target->DragEnter(data, 0, POINTL{10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(target->Drop(data, 0, POINTL{10, 10}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(frame.log, (std::vector<std::string>{"engine.drop /tmp/picture.png"}));
    data->Release();
}

TEST_F(FrameStateTest, RefusedDropsShowNoDropAndFail) {
    struct Case {
        const char* what;
        IDataObject* data;
        bool accept;
    };
    const Case cases[] = {
        {"all filtered out", compat::win32::createFileDataObject({u"/tmp/notes.txt"}), true},
        {"no file list", compat::win32::createEmptyDataObject(), true},
        {"refused data", compat::win32::createFileDataObject({u"/tmp/picture.png"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.acceptDrops = c.accept;
        DROPEFFECT effect = 99;
        frame.DragEnter(c.data, 0, POINTL{0, 0}, &effect);
        EXPECT_EQ(effect, DROPEFFECT_NONE);
        EXPECT_EQ(frame.Drop(c.data, 0, POINTL{0, 0}, &effect), E_FAIL);
        EXPECT_EQ(effect, DROPEFFECT_NONE);
        c.data->Release();
    }
    EXPECT_TRUE(frame.log.empty());
}

TEST_F(BreloWindowTest, DropBeforeTheEngineFailsAndTheLastReleaseDeletesTheFrame) {
    bool destroyed = false;
    auto* frame = new TestFrame();
    frame->destroyed = &destroyed;
    IDataObject* data = compat::win32::createFileDataObject({u"/tmp/picture.png"});
    DROPEFFECT effect = 99;
    EXPECT_EQ(frame->Drop(data, 0, POINTL{0, 0}, &effect), E_FAIL);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    data->Release();
    void* asUnknown = nullptr;
    ASSERT_EQ(frame->QueryInterface(IID_IUnknown, &asUnknown), S_OK);
    EXPECT_EQ(frame->Release(), 1u);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(frame->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST_F(FrameStateTest, DiscoveryFindsFramesByExactClassAndPrefersTheForeground) {
    int otherModule = 0;
    TestFrame second(&otherModule);
    second.initialize();
    ShowWindow(second.getWindow(), SW_SHOW);
    std::vector<BreloWindow*> own;
    std::vector<HWND> all;
    BreloWindow::enumerateWindows(&own, &all);
    EXPECT_EQ(own.size(), 2u);
    EXPECT_GE(all.size(), 2u);
    EXPECT_EQ(BreloWindow::getActiveWindow(), &second);
    SetForegroundWindow(frame.getWindow());
    EXPECT_EQ(BreloWindow::getActiveWindow(), &frame);
    second.terminate();

    BreloWindow::setWindowClassName(String(U"brelowindowtestframe"));
    own.clear();
    BreloWindow::enumerateWindows(&own, nullptr);
    EXPECT_TRUE(own.empty());
    BreloWindow::setWindowClassName(String());
    EXPECT_EQ(BreloWindow::getActiveWindow(), nullptr);
    BreloWindow::setWindowClassName(String(U"BreloWindowTestFrame"));
}

}  // namespace
}  // namespace brelo
