#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <GLES2/gl2.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/Timer.h"
#include "brelo/platform/win32/AlertBoxAdapter.h"
#include "brelo/platform/win32/TimerAdapter.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/Mouse.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/PointerDevice.h"
#include "brelo/platform/win32/Win32PointerDevice.h"
#include "brelo/platform/win32/Win32PointerDeviceListener.h"
#include "compat/win32/WindowManager.h"
#include "tests/brelo/platform/win32/view/ViewTestSupport.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define BRELO_VIEW_TEST_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define BRELO_VIEW_TEST_LEAK_CHECKED 1
#endif

#ifdef BRELO_VIEW_TEST_LEAK_CHECKED
// Mesa's driver keeps allocations it never frees once its display has been terminated.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\nleak:_dri.so\nleak:libgallium\nleak:libglapi.so\n";
}
#endif


namespace brelo {
namespace {

using testing::EngineInput;
using testing::pumpMessages;
using testing::TestEngine;
using testing::ViewFrame;

// A pen or finger touching with its tip.
constexpr POINTER_FLAGS kContact = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;

class BreloViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        BreloWindow::setWindowClassName(String(U"BreloViewTestFrame"));
        BreloView::setWindowClassName(String(U"BreloViewTestView"));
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
        pumpMessages();
    }
    void TearDown() override {
        if (frame) {
            frame->terminate();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }

    // The screen point of a place in the view's client area.
    POINT screenPoint(int x, int y) const {
        POINT point{x, y};
        MapWindowPoints(view->getWindow(), nullptr, &point, 1);
        return point;
    }

    void pen(UINT message, uint32_t pointerId, int x, int y, POINTER_FLAGS flags, uint32_t pressure, int32_t tiltX,
             int32_t tiltY, uint32_t penFlags = 0) {
        compat::win32::PointerFrame frameData;
        frameData.pointerId = pointerId;
        frameData.type = PT_PEN;
        frameData.flags = flags;
        POINT at = screenPoint(x, y);
        frameData.x = at.x;
        frameData.y = at.y;
        frameData.penFlags = penFlags;
        frameData.penMask = PEN_MASK_PRESSURE | PEN_MASK_TILT_X | PEN_MASK_TILT_Y;
        frameData.pressure = pressure;
        frameData.tiltX = tiltX;
        frameData.tiltY = tiltY;
        compat::win32::injectPointerFrame(view->getWindow(), message, frameData);
    }

    // The centre pixel of the view's surface, as last drawn.
    std::array<uint8_t, 4> centrePixel() const {
        std::array<uint8_t, 4> pixel{};
        Vector size = view->getSurfaceSize();
        glReadPixels(static_cast<GLint>(size.x / 2), static_cast<GLint>(size.y / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixel.data());
        return pixel;
    }

    std::unique_ptr<ViewFrame> frame;
    BreloView* view = nullptr;
    TestEngine* engine = nullptr;
};

TEST_F(BreloViewTest, ShowingTheFrameStartsTheEngineAndDrawsItsFrameForReal) {
    ASSERT_NE(view->getEglSurface(), nullptr);
    EXPECT_EQ(eglGetCurrentContext(), static_cast<EGLContext>(view->getEglContext()));
    const std::vector<std::string> start = {"setView", "start", "startDraw", "resume"};
    ASSERT_GE(engine->log.size(), start.size());
    EXPECT_EQ(std::vector<std::string>(engine->log.begin(), engine->log.begin() + 4), start);
    EXPECT_EQ(engine->state, Active);
    EXPECT_GE(engine->draws, 1);
    EXPECT_EQ(engine->beforeDraws, engine->draws);
    EXPECT_EQ(engine->afterDraws, engine->draws);
    EXPECT_EQ(view->getRenderingCount(), 0);
    EXPECT_EQ(view->getSurfaceSize(), view->getClientSize());
    EXPECT_EQ(engine->viewSize, view->getClientSize());
    EXPECT_EQ(centrePixel(), (std::array<uint8_t, 4>{0, 128, 255, 255}));

    engine->colour = {1.0f, 0.0f, 0.0f, 1.0f};
    view->requestRendering(1);
    pumpMessages();
    EXPECT_EQ(centrePixel(), (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

TEST_F(BreloViewTest, ASurfaceLostBeforeItsSwapIsMadeAnewOnTheSameContext) {
    auto display = static_cast<EGLDisplay>(view->getEglDisplay());
    auto context = static_cast<EGLContext>(view->getEglContext());
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    ASSERT_TRUE(eglDestroySurface(display, static_cast<EGLSurface>(view->getEglSurface())));
    view->requestRendering(1);
    pumpMessages();
    EXPECT_TRUE(frame->errors.empty());
    ASSERT_NE(view->getEglSurface(), nullptr);
    EXPECT_EQ(view->getEglContext(), context);
    EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), static_cast<EGLSurface>(view->getEglSurface()));
    engine->colour = {1.0f, 1.0f, 0.0f, 1.0f};
    view->requestRendering(1);
    pumpMessages();
    EXPECT_EQ(centrePixel(), (std::array<uint8_t, 4>{255, 255, 0, 255}));
}

TEST_F(BreloViewTest, RequestsFromManyThreadsCoalesceIntoTheLargestCount) {
    struct Case {
        std::vector<int> requests;
        int frames;
    };
    const Case cases[] = {{{1, 1}, 1}, {{3}, 3}, {{1, 3, 2}, 3}, {{1, 1, 1, 1}, 1}};
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.frames);
        int before = engine->draws;
        std::vector<std::thread> threads;
        for (int count : entry.requests) {
            threads.emplace_back([this, count] { view->requestRendering(count); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        pumpMessages();
        EXPECT_EQ(engine->draws - before, entry.frames);
        EXPECT_EQ(view->getRenderingCount(), 0);
    }
}

TEST_F(BreloViewTest, AnEngineNotReadyPresentsNothingButStillEndsItsFrame) {
    engine->colour = {0.0f, 1.0f, 0.0f, 1.0f};
    view->requestRendering(1);
    pumpMessages();
    ASSERT_EQ(centrePixel(), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    engine->ready = false;
    int before = engine->afterDraws;
    view->requestRendering(1);
    pumpMessages();
    EXPECT_EQ(engine->afterDraws, before + 1);
}

TEST_F(BreloViewTest, APaintWhileStoppedDrawsNothingAndLeavesTheCountAlone) {
    frame->setMinimizedState();
    ASSERT_EQ(engine->state, Stopped);
    EXPECT_FALSE(engine->drawStarted);
    int before = engine->draws;
    view->raiseRenderingCount(2);
    InvalidateRect(view->getWindow(), nullptr, FALSE);
    pumpMessages();
    EXPECT_EQ(engine->draws, before);
    EXPECT_EQ(view->getRenderingCount(), 2);
}

TEST_F(BreloViewTest, FrameWindowStatesDriveTheEngineExecutionState) {
    struct Step {
        const char* name;
        void (*apply)(ViewFrame*, BreloView*);
        std::vector<std::string> calls;
        ExecutionStateType state;
    };
    const Step steps[] = {
        {"deactivate", [](ViewFrame*, BreloView* v) { v->onWindowDeactivated(); }, {"pause"}, Running},
        {"deactivate again", [](ViewFrame*, BreloView* v) { v->onWindowDeactivated(); }, {}, Running},
        {"activate", [](ViewFrame*, BreloView* v) { v->onWindowActivated(); }, {"resume"}, Active},
        {"minimize", [](ViewFrame* f, BreloView*) { f->setMinimizedState(); }, {"pause", "stopDraw", "stop"}, Stopped},
        {"restore", [](ViewFrame* f, BreloView*) { f->setRestoredState(); }, {"start", "startDraw", "resume"}, Active},
        {"cover", [](ViewFrame*, BreloView* v) { v->onCoveredByScreenWindow(); }, {"pause", "stopDraw", "stop"},
         Stopped},
        {"uncover", [](ViewFrame*, BreloView* v) { v->onUncoveredByScreenWindow(); }, {"start", "startDraw", "resume"},
         Active},
        {"hide", [](ViewFrame*, BreloView* v) { v->onWindowHidden(); }, {"pause", "stopDraw", "stop"}, Stopped},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        engine->log.clear();
        step.apply(frame.get(), view);
        EXPECT_EQ(engine->log, step.calls);
        EXPECT_EQ(engine->state, step.state);
    }
}

TEST_F(BreloViewTest, TheEngineSeesTheViewInLogicalUnitsAndNoSizeWhileMinimized) {
    compat::win32::setMonitorScale(150);
    frame->updateScaleFactor();
    compat::win32::setMonitorScale(100);
    EXPECT_FLOAT_EQ(view->getScaleFactor(), 1.5f);
    Vector client = view->getClientSize();
    EXPECT_EQ(engine->viewSize, Vector(std::ceil(client.x / 1.5f), std::ceil(client.y / 1.5f)));
    pen(WM_POINTERDOWN, 15, 30, 45, kContact, 512, 0, 0);
    pumpMessages();
    ASSERT_EQ(engine->kinds(), std::vector<std::string>{"begin"});
    EXPECT_EQ(engine->inputs[0].positions.at(0).position, Vector(20.0f, 30.0f));

    // A resize while minimised tells nobody; the next one after restoring does.
    Vector before = engine->viewSize;
    frame->setMinimizedState();
    MoveWindow(view->getWindow(), 0, 0, 300, 240, TRUE);
    EXPECT_EQ(engine->viewSize, before);
    frame->setRestoredState();
    MoveWindow(view->getWindow(), 0, 0, 330, 270, TRUE);
    EXPECT_EQ(engine->viewSize, Vector(220.0f, 180.0f));
}

TEST_F(BreloViewTest, TheViewServesTimersAndAlertsWhileItLives) {
    EXPECT_EQ(Timer::getRenderRequester(), static_cast<RenderRequester*>(view));
    EXPECT_EQ(Timer::getTimerAdapter(), static_cast<TimerService*>(view->getTimerAdapter()));
    ASSERT_NE(view->getAlertBoxService(), nullptr);
    EXPECT_EQ(view->getAlertBoxService(), view->getAlertBoxAdapter());
}

TEST_F(BreloViewTest, RenderingTimerFollowsTheInterval) {
    // Long enough that only the tick sent below can come.
    view->setRenderingInterval(30.0);
    int id = view->getRenderingTimerId();
    EXPECT_NE(id, 0);
    view->setRenderingInterval(30.0);
    EXPECT_EQ(view->getRenderingTimerId(), id);
    int before = engine->draws;
    SendMessageW(view->getWindow(), WM_TIMER, static_cast<WPARAM>(id), 0);
    pumpMessages();
    EXPECT_EQ(engine->draws, before + 1);
    view->setRenderingInterval(0.0);
    EXPECT_EQ(view->getRenderingTimerId(), 0);
}

TEST_F(BreloViewTest, PenPressureAndTiltArriveAsInjected) {
    pen(WM_POINTERDOWN, 7, 40, 30, kContact, 512, 30, 40);
    pumpMessages();
    ASSERT_EQ(engine->kinds(), std::vector<std::string>{"begin"});
    const PointerPosition& begin = engine->inputs[0].positions.at(0);
    EXPECT_EQ(begin.pointerId, 7);
    EXPECT_EQ(begin.position, Vector(40.0f, 30.0f));
    EXPECT_FLOAT_EQ(begin.pressure, 0.5f);
    EXPECT_FLOAT_EQ(begin.altitude, 40.0f);
    EXPECT_NEAR(begin.orientation, 53.1301f, 1e-3);
    EXPECT_EQ(begin.device, PointerPosition::kDevicePen);
    EXPECT_EQ(begin.penEnd, PointerPosition::kPenEndTip);
    EXPECT_EQ(begin.flags & 0x1F, 1);

    pen(WM_POINTERUPDATE, 7, 50, 35, kContact, 1024, 0, 0);
    pumpMessages();
    pen(WM_POINTERUPDATE, 7, 50, 35, kContact, 256, 0, 0);
    pumpMessages();
    ASSERT_EQ(engine->kinds(), (std::vector<std::string>{"begin", "move", "update"}));
    const PointerPosition& move = engine->inputs[1].positions.at(0);
    EXPECT_EQ(move.position, Vector(50.0f, 35.0f));
    EXPECT_EQ(move.previousPosition, Vector(40.0f, 30.0f));
    EXPECT_FLOAT_EQ(move.pressure, 1.0f);
    EXPECT_FLOAT_EQ(move.altitude, 90.0f);
    EXPECT_FLOAT_EQ(engine->inputs[2].positions.at(0).pressure, 0.25f);

    // Turning the pen to its eraser in contact lifts the tip and puts the eraser down.
    pen(WM_POINTERUPDATE, 7, 50, 35, kContact, 256, 0, 0, PEN_FLAG_ERASER);
    pumpMessages();
    ASSERT_EQ(engine->inputs.size(), 5u);
    EXPECT_EQ(engine->inputs[3].kind, "end");
    EXPECT_EQ(engine->inputs[3].positions.at(0).penEnd, PointerPosition::kPenEndTip);
    EXPECT_EQ(engine->inputs[4].kind, "begin");
    EXPECT_EQ(engine->inputs[4].positions.at(0).penEnd, PointerPosition::kPenEndEraser);
    EXPECT_EQ(engine->inputs[4].positions.at(0).previousPosition, Vector(50.0f, 35.0f));
}

TEST_F(BreloViewTest, FramesQueuedTogetherAreReadEachWithItsOwnState) {
    const uint32_t pressures[] = {100, 400, 800, 1000};
    int x = 10;
    for (uint32_t pressure : pressures) {
        pen(x == 10 ? WM_POINTERDOWN : WM_POINTERUPDATE, 12, x, 20,
            kContact, pressure, 0, 0);
        x += 5;
    }
    pumpMessages();
    ASSERT_EQ(engine->kinds(), (std::vector<std::string>{"begin", "move", "move", "move"}));
    for (size_t index = 0; index < std::size(pressures); ++index) {
        SCOPED_TRACE(index);
        const PointerPosition& position = engine->inputs[index].positions.at(0);
        EXPECT_FLOAT_EQ(position.pressure, static_cast<float>(pressures[index]) / 1024.0f);
        EXPECT_EQ(position.position, Vector(10.0f + 5.0f * static_cast<float>(index), 20.0f));
    }
}

TEST_F(BreloViewTest, APenArrivingBringsAHiddenCursorBack) {
    ShowCursor(FALSE);
    ShowCursor(FALSE);
    pen(WM_POINTERDOWN, 13, 10, 10, kContact, 512, 0, 0);
    pumpMessages();
    CURSORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetCursorInfo(&info));
    EXPECT_EQ(info.flags & CURSOR_SHOWING, CURSOR_SHOWING);
    // Balanced again: the next test starts with the cursor at its start count.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

TEST_F(BreloViewTest, PenAnglesFollowRotationAndSingleTilts) {
    struct Case {
        uint32_t mask;
        uint32_t rotation;
        int32_t tiltX;
        int32_t tiltY;
        float altitude;
        float azimuth;
    };
    const Case cases[] = {
        {PEN_MASK_ROTATION, 270, 0, 0, 90.0f, -90.0f}, {PEN_MASK_ROTATION, 180, 0, 0, 90.0f, 180.0f},
        {PEN_MASK_TILT_X, 0, 30, 0, 60.0f, 0.0f},      {PEN_MASK_TILT_X, 0, -20, 0, 70.0f, 0.0f},
        {PEN_MASK_TILT_Y, 0, 0, 25, 65.0f, 0.0f},      {PEN_MASK_TILT_X | PEN_MASK_TILT_Y, 0, 0, 0, 90.0f, 0.0f},
    };
    uint32_t pointerId = 20;
    for (const Case& entry : cases) {
        SCOPED_TRACE(pointerId);
        engine->inputs.clear();
        compat::win32::PointerFrame data;
        data.pointerId = pointerId;
        data.type = PT_PEN;
        data.flags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT;
        POINT at = screenPoint(10, 10);
        data.x = at.x;
        data.y = at.y;
        data.penMask = entry.mask;
        data.rotation = entry.rotation;
        data.tiltX = entry.tiltX;
        data.tiltY = entry.tiltY;
        compat::win32::injectPointerFrame(view->getWindow(), WM_POINTERDOWN, data);
        pumpMessages();
        ASSERT_EQ(engine->kinds(), std::vector<std::string>{"begin"});
        const PointerPosition& position = engine->inputs[0].positions.at(0);
        EXPECT_FLOAT_EQ(position.altitude, entry.altitude);
        EXPECT_FLOAT_EQ(position.orientation, entry.azimuth);
        EXPECT_FLOAT_EQ(position.pressure, 1.0f);
        ++pointerId;
    }
}

TEST_F(BreloViewTest, AWheelOfAPointerNotSeenBeforeBeginsItAndScrollsOnce) {
    compat::win32::PointerFrame data;
    data.pointerId = 17;
    data.type = PT_MOUSE;
    POINT at = screenPoint(25, 35);
    data.x = at.x;
    data.y = at.y;
    data.wheelDelta = -240;
    compat::win32::injectPointerFrame(view->getWindow(), WM_POINTERWHEEL, data);
    pumpMessages();
    data.wheelDelta = 120;
    compat::win32::injectPointerFrame(view->getWindow(), WM_POINTERHWHEEL, data);
    pumpMessages();
    ASSERT_EQ(engine->kinds(), (std::vector<std::string>{"begin", "scroll", "scroll"}));
    EXPECT_EQ(engine->inputs[1].scroll, Vector(0.0f, -2.0f));
    EXPECT_EQ(engine->inputs[1].positions.at(0).position, Vector(25.0f, 35.0f));
    EXPECT_EQ(engine->inputs[2].scroll, Vector(1.0f, 0.0f));
}

TEST_F(BreloViewTest, PointerUpOutsideTheViewWithNoButtonEndsThePointer) {
    pen(WM_POINTERDOWN, 9, 5, 5, kContact, 100, 0, 0);
    pumpMessages();
    pen(WM_POINTERUP, 9, 5, 5, POINTER_FLAG_INRANGE, 0, 0, 0);
    pumpMessages();
    pen(WM_POINTERUP, 9, -30, 5, POINTER_FLAG_INRANGE, 0, 0, 0);
    pumpMessages();
    EXPECT_EQ(engine->kinds(), (std::vector<std::string>{"begin", "update", "end"}));
    EXPECT_FALSE(view->getActivePointers().at(9).begun);
}

TEST_F(BreloViewTest, AnEventArrivingDuringAnEngineCallWaitsAndKeepsItsOrder) {
    // While the engine handles the pen, a key stroke and a second pen move come in.
    size_t deliveredInside = 0;
    size_t pendingInside = 0;
    engine->inside = [&](const std::string&) {
        SendMessageW(frame->getWindow(), WM_KEYDOWN, 'A', 0x001E0001);
        pen(WM_POINTERUPDATE, 3, 12, 12, kContact, 700, 0, 0);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        deliveredInside = engine->inputs.size();
        pendingInside = view->getPendingEventCount();
    };
    pen(WM_POINTERDOWN, 3, 10, 10, kContact, 512, 0, 0);
    MSG message;
    ASSERT_TRUE(PeekMessageW(&message, view->getWindow(), WM_POINTERDOWN, WM_POINTERDOWN, PM_REMOVE));
    DispatchMessageW(&message);
    // During the engine call only the outer event had arrived; the nested ones waited and
    // were delivered, in order, once the outer message was done with the engine.
    EXPECT_EQ(deliveredInside, 1u);
    // The key down and press, the pen's device update and move, and the paint the nested
    // messages asked for.
    EXPECT_EQ(pendingInside, 5u);
    EXPECT_EQ(view->getEventNestingDepth(), 0);
    EXPECT_EQ(engine->kinds(), (std::vector<std::string>{"begin", "keyDown", "keyPress", "move"}));
    EXPECT_EQ(view->getPendingEventCount(), 0u);
    EXPECT_FLOAT_EQ(engine->inputs[3].positions.at(0).pressure, 700.0f / 1024.0f);
}

TEST_F(BreloViewTest, AStateChangeAskedForDuringAnEngineCallWaitsForTheOuterMessage) {
    std::vector<std::string> logInside;
    engine->inside = [&](const std::string&) {
        view->onWindowDeactivated();
        logInside = engine->log;
    };
    engine->log.clear();
    pen(WM_POINTERDOWN, 16, 10, 10, kContact, 512, 0, 0);
    pumpMessages();
    EXPECT_TRUE(logInside.empty());
    EXPECT_EQ(engine->log, std::vector<std::string>{"pause"});
    EXPECT_EQ(engine->state, Running);
}

TEST_F(BreloViewTest, KeysCountTheirRepeatsAndAreCancelledWhenTheFrameLosesFocus) {
    SendMessageW(frame->getWindow(), WM_KEYDOWN, 'B', 0x00300001);
    SendMessageW(frame->getWindow(), WM_KEYDOWN, 'B', 0x40300001);
    SendMessageW(frame->getWindow(), WM_KEYDOWN, 'B', 0x40300001);
    SendMessageW(frame->getWindow(), WM_KEYUP, 'B', static_cast<LPARAM>(0xC0300001));
    SendMessageW(frame->getWindow(), WM_KEYDOWN, 'C', 0x002E0001);
    view->onFrameFocusLost();
    std::vector<std::pair<std::string, int>> calls;
    for (const EngineInput& input : engine->inputs) {
        calls.emplace_back(input.kind, input.count);
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"keyDown", 0}, {"keyPress", 0}, {"keyPress", 1}, {"keyPress", 2}, {"keyUp", 2},
        {"keyDown", 0}, {"keyPress", 0}, {"keyCancel", 0}};
    EXPECT_EQ(calls, expected);
    EXPECT_NE(engine->inputs[0].key, engine->inputs[5].key);
    EXPECT_EQ(engine->inputs[5].key, engine->inputs[7].key);
}

TEST_F(BreloViewTest, KeysWithoutACodeAreHeldAsOneAndNeverReleasedUnseen) {
    constexpr WPARAM kUnmapped = 0x07;
    constexpr WPARAM kOtherUnmapped = 0x0A;
    // A release of a key never seen down tells nothing.
    SendMessageW(frame->getWindow(), WM_KEYUP, kUnmapped, static_cast<LPARAM>(0xC0000001));
    EXPECT_TRUE(engine->inputs.empty());
    SendMessageW(frame->getWindow(), WM_KEYDOWN, kUnmapped, 0x00000001);
    SendMessageW(frame->getWindow(), WM_KEYDOWN, kUnmapped, 0x40000001);
    SendMessageW(frame->getWindow(), WM_KEYDOWN, kOtherUnmapped, 0x00000001);
    SendMessageW(frame->getWindow(), WM_KEYUP, kUnmapped, static_cast<LPARAM>(0xC0000001));
    SendMessageW(frame->getWindow(), WM_KEYUP, kOtherUnmapped, static_cast<LPARAM>(0xC0000001));
    std::vector<std::pair<std::string, int>> calls;
    for (const EngineInput& input : engine->inputs) {
        calls.emplace_back(input.kind, static_cast<int>(input.key));
    }
    const std::vector<std::pair<std::string, int>> expected = {{"keyDown", 0}, {"keyPress", 0}, {"keyUp", 0}};
    EXPECT_EQ(calls, expected);
}

TEST_F(BreloViewTest, DisablingTheViewCancelsPointersAndKeysAndStopsInput) {
    pen(WM_POINTERDOWN, 4, 10, 10, kContact, 512, 0, 0);
    pumpMessages();
    SendMessageW(frame->getWindow(), WM_KEYDOWN, 'D', 0x00200001);
    EnableWindow(view->getWindow(), FALSE);
    pumpMessages();
    EXPECT_FALSE(view->isInputEnabled());
    EXPECT_EQ(engine->kinds(), (std::vector<std::string>{"begin", "keyDown", "keyPress", "cancel", "keyCancel"}));
    EXPECT_TRUE(view->getActivePointers().empty());
    pen(WM_POINTERUPDATE, 4, 20, 20, kContact, 512, 0, 0);
    pumpMessages();
    EXPECT_EQ(engine->inputs.size(), 5u);
    EnableWindow(view->getWindow(), TRUE);
    EXPECT_TRUE(view->isInputEnabled());
}

TEST_F(BreloViewTest, HitTestAnswersNowhereWhileTheEngineRefusesPointers) {
    POINT inside = screenPoint(10, 10);
    auto at = static_cast<LPARAM>(static_cast<uint32_t>(inside.x & 0xFFFF) | (static_cast<uint32_t>(inside.y) << 16));
    EXPECT_EQ(SendMessageW(view->getWindow(), WM_NCHITTEST, 0, at), HTCLIENT);
    engine->acceptsPointers = false;
    EXPECT_EQ(SendMessageW(view->getWindow(), WM_NCHITTEST, 0, at), HTNOWHERE);
}

TEST_F(BreloViewTest, WaitIndicatorCallsFromOtherThreadsRunOnTheMainThread) {
    std::thread worker([this] {
        view->setWaitIndicatorMessage(String(U"Saving"));
        view->setWaitIndicatorMessageVisible(true);
        view->setWaitIndicatorProgressValue(0.25f);
        view->setWaitIndicatorVisible(true, 0.0);
    });
    worker.join();
    EXPECT_FALSE(view->getWaitIndicatorContent().visible);
    pumpMessages();
    const BreloView::WaitIndicatorContent& content = view->getWaitIndicatorContent();
    EXPECT_TRUE(content.visible);
    EXPECT_TRUE(content.messageVisible);
    EXPECT_EQ(content.message, String(U"Saving"));
    EXPECT_FLOAT_EQ(content.progressValue, 0.25f);
    // A delayed show that is hidden before its time shows nothing.
    view->setWaitIndicatorVisible(false, 0.0);
    view->setWaitIndicatorVisible(true, 10.0);
    view->setWaitIndicatorVisible(false, 0.0);
    pumpMessages();
    EXPECT_FALSE(view->getWaitIndicatorContent().visible);
}

// Plain mouse messages, as they come when mouse input is not turned into pointer messages.
class BreloViewMouseTest : public BreloViewTest {
protected:
    void SetUp() override {
        BreloViewTest::SetUp();
        // The view reads the mode when the engine starts: restart it with the mode off.
        EnableMouseInPointer(FALSE);
        frame->setMinimizedState();
        frame->setRestoredState();
        ASSERT_FALSE(view->isMouseInPointerMode());
        engine->inputs.clear();
    }
    void mouse(UINT message, int x, int y, WPARAM keys) {
        compat::win32::injectMouse(view->getWindow(), message, x, y, keys);
        pumpMessages();
    }
    std::vector<std::pair<std::string, int>> calls() const {
        std::vector<std::pair<std::string, int>> result;
        for (const EngineInput& input : engine->inputs) {
            result.emplace_back(input.kind, input.positions.empty() ? -1 : input.positions[0].flags);
        }
        return result;
    }
};

TEST_F(BreloViewMouseTest, AButtonHeldOutsideTheViewKeepsThePointerUntilItIsReleased) {
    mouse(WM_MOUSEMOVE, 10, 10, 0);
    mouse(WM_MOUSEMOVE, 20, 15, 0);
    mouse(WM_LBUTTONDOWN, 20, 15, MK_LBUTTON);
    EXPECT_TRUE(view->isMouseCaptured());
    EXPECT_EQ(GetCapture(), view->getWindow());
    // Leaving with the button held over the foreground window keeps the pointer.
    PostMessageW(view->getWindow(), WM_MOUSELEAVE, 0, 0);
    pumpMessages();
    mouse(WM_MOUSEMOVE, -5, 15, MK_LBUTTON);
    mouse(WM_LBUTTONUP, -5, 15, 0);
    const std::vector<std::pair<std::string, int>> expected = {
        {"begin", 0}, {"move", 0}, {"update", 1}, {"move", 1}, {"end", 0}};
    EXPECT_EQ(calls(), expected);
    const PointerPosition& begin = engine->inputs[0].positions.at(0);
    EXPECT_EQ(begin.pointerId, BreloView::kMousePointerId);
    EXPECT_EQ(begin.device, PointerPosition::kDeviceMouse);
    EXPECT_EQ(begin.previousPosition, begin.position);
    EXPECT_EQ(engine->inputs[1].positions.at(0).previousPosition, Vector(10.0f, 10.0f));
    EXPECT_EQ(engine->inputs[4].positions.at(0).previousPosition, Vector(-5.0f, 15.0f));
    EXPECT_FALSE(view->isCursorTracking());
    EXPECT_FALSE(view->isMouseCaptured());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BreloViewMouseTest, LosingTheMouseEndsAFreePointerAndCancelsAHeldOne) {
    mouse(WM_MOUSEMOVE, 10, 10, 0);
    EXPECT_TRUE(compat::win32::isMouseLeaveTracked(view->getWindow()));
    compat::win32::notifyMouseLeft(view->getWindow());
    pumpMessages();
    mouse(WM_MOUSEMOVE, 12, 12, 0);
    mouse(WM_RBUTTONDOWN, 12, 12, MK_RBUTTON);
    EnableWindow(view->getWindow(), FALSE);
    pumpMessages();
    EnableWindow(view->getWindow(), TRUE);
    const std::vector<std::pair<std::string, int>> expected = {
        {"begin", 0}, {"end", 0}, {"begin", 0}, {"update", 2}, {"cancel", 2}};
    EXPECT_EQ(calls(), expected);
    EXPECT_FALSE(view->isCursorTracking());
    EXPECT_FALSE(compat::win32::isMouseLeaveTracked(view->getWindow()));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BreloViewMouseTest, TheWheelScrollsAtTheCursorWithItsButtons) {
    mouse(WM_MOUSEMOVE, 30, 30, 0);
    POINT at = screenPoint(30, 30);
    compat::win32::injectWheel(view->getWindow(), -240, at.x, at.y, MK_LBUTTON | MK_SHIFT);
    pumpMessages();
    // After a double click on the frame's caption the left button is not reported.
    view->onFrameNonClientDoubleClick(HTCAPTION);
    compat::win32::injectWheel(view->getWindow(), 120, at.x, at.y, MK_LBUTTON);
    pumpMessages();
    std::vector<EngineInput> scrolls;
    std::copy_if(engine->inputs.begin(), engine->inputs.end(), std::back_inserter(scrolls),
                 [](const EngineInput& input) { return input.kind == "scroll"; });
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0].scroll, Vector(0.0f, -2.0f));
    EXPECT_EQ(scrolls[0].positions.at(0).flags, 1);
    EXPECT_EQ(scrolls[0].positions.at(0).position, Vector(30.0f, 30.0f));
    EXPECT_EQ(scrolls[1].scroll, Vector(0.0f, 1.0f));
    EXPECT_EQ(scrolls[1].positions.at(0).flags, 0);
}

TEST_F(BreloViewTest, ADelayedWaitIndicatorShowsOnItsTimer) {
    view->setWaitIndicatorVisible(true, 30.0);
    int id = view->getWaitIndicatorDelayTimerId();
    ASSERT_NE(id, 0);
    EXPECT_FALSE(view->getWaitIndicatorContent().visible);
    SendMessageW(view->getWindow(), WM_TIMER, static_cast<WPARAM>(id), 0);
    EXPECT_TRUE(view->getWaitIndicatorContent().visible);
    view->setWaitIndicatorVisible(false, 0.0);
    EXPECT_EQ(view->getWaitIndicatorDelayTimerId(), 0);
    EXPECT_FALSE(view->getWaitIndicatorContent().visible);
    // A delay that is no time at all shows nothing and starts no timer.
    view->setWaitIndicatorVisible(true, -1.0);
    EXPECT_EQ(view->getWaitIndicatorDelayTimerId(), 0);
    EXPECT_FALSE(view->getWaitIndicatorContent().visible);
}

// Records what the view tells device listeners, in order.
class RecordingDeviceListener : public Win32PointerDeviceListener {
public:
    void onPointerDeviceAdded(Win32PointerDevice* device) override { log.push_back("added " + nameOf(device)); }
    void onPointerDeviceRemoved(Win32PointerDevice* device) override {
        log.push_back("removed " + nameOf(device));
        if (onRemoved) {
            onRemoved();
        }
    }
    void onPointerDeviceChanged(Win32PointerDevice* device) override { log.push_back("changed " + nameOf(device)); }
    void onPointerDeviceEnterPointer(Win32PointerDevice*, unsigned pointerId, const PointerState&) override {
        log.push_back("enter " + std::to_string(pointerId));
    }
    void onPointerDeviceLeavePointer(Win32PointerDevice*, unsigned pointerId, const PointerState&) override {
        log.push_back("leave " + std::to_string(pointerId));
    }
    void onPointerDeviceUpdatePointer(Win32PointerDevice*, unsigned pointerId, const PointerState& state) override {
        log.push_back("update " + std::to_string(pointerId));
        lastX = state.x;
    }
    static std::string nameOf(Win32PointerDevice* device) { return device->getName().toUtf8(); }

    std::vector<std::string> log;
    std::function<void()> onRemoved;
    float lastX = 0.0f;
};

class BreloViewDeviceTest : public BreloViewTest {
protected:
    void TearDown() override {
        BreloViewTest::TearDown();
        compat::win32::clearPointerDevices();
    }
    // A pen over the screen area (100, 50) to (1060, 590) whose own extent is the whole
    // screen's in HIMETRIC: positions are halved and moved.
    static compat::win32::PointerDeviceDescription halfScreenPen(const char16_t* name) {
        compat::win32::PointerDeviceDescription pen;
        pen.type = POINTER_DEVICE_TYPE_INTEGRATED_PEN;
        pen.name = name;
        pen.pointerDeviceRect = RECT{0, 0, 50800, 28575};
        pen.displayRect = RECT{100, 50, 1060, 590};
        POINTER_DEVICE_PROPERTY pressure{0, 4095, 0, 0, 0, 0, 0x0D, 0x30};
        pen.properties.push_back(pressure);
        return pen;
    }
};

TEST_F(BreloViewDeviceTest, DevicesArriveChangeAndLeaveAndMapTheirPointers) {
    RecordingDeviceListener listener;
    view->addPointerDeviceListener(&listener);
    view->addPointerDeviceListener(&listener);
    HANDLE device = compat::win32::addPointerDevice(halfScreenPen(u"Tablet"));
    pumpMessages();
    ASSERT_EQ(view->getPointerDeviceCount(), 1);
    Win32PointerDevice* found = view->findPointerDevice(device);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getType(), Win32PointerDevice::IntegratedPen);
    EXPECT_NE(found->toString().toUtf8().find("type=1(IntegratedPen)"), std::string::npos);
    EXPECT_NE(found->toString().toUtf8().find("orientation=0(Orientation0)"), std::string::npos);
    EXPECT_NE(found->findUsage(0x0D, 0x30), nullptr);

    compat::win32::PointerFrame frameData;
    frameData.pointerId = 30;
    frameData.type = PT_PEN;
    frameData.flags = kContact;
    frameData.x = 200;
    frameData.y = 100;
    frameData.device = device;
    compat::win32::injectPointerFrame(view->getWindow(), WM_POINTERDOWN, frameData);
    pumpMessages();
    frameData.x = 400;
    compat::win32::injectPointerFrame(view->getWindow(), WM_POINTERUPDATE, frameData);
    pumpMessages();
    EXPECT_TRUE(view->hasContactOfDevice(found));
    std::vector<uint32_t> ids;
    view->getContactIdsOfDeviceHandle(device, &ids);
    EXPECT_EQ(ids, std::vector<uint32_t>{30});
    // HIMETRIC of screen x 400, mapped into the device's half-size display area.
    EXPECT_NEAR(listener.lastX, 400.0f * 0.5f + 100.0f, 0.05f);

    compat::win32::PointerDeviceDescription rotated = halfScreenPen(u"Tablet");
    rotated.displayRect = RECT{0, 0, 960, 540};
    compat::win32::changePointerDevice(device, rotated, PDC_RESOLUTION);
    // A change that alters nothing tells nobody.
    compat::win32::changePointerDevice(device, rotated, 0);
    pumpMessages();
    EXPECT_EQ(found->getOrientation(), Win32PointerDevice::OrientationUnknown);
    EXPECT_EQ(found->getDisplayRectangle().x, 0.0f);

    compat::win32::removePointerDevice(device);
    pumpMessages();
    EXPECT_EQ(view->findPointerDevice(device), nullptr);
    const std::vector<std::string> expected = {"added Tablet", "enter 30", "update 30", "changed Tablet",
                                               "removed Tablet"};
    EXPECT_EQ(listener.log, expected);
    view->removePointerDeviceListener(&listener);
}

TEST_F(BreloViewDeviceTest, APenOutOfRangeThatTheSystemForgotEndsRatherThanCancels) {
    HANDLE device = compat::win32::addPointerDevice(halfScreenPen(u"Pen"));
    pumpMessages();
    compat::win32::PointerFrame frameData;
    frameData.pointerId = 31;
    frameData.type = PT_PEN;
    frameData.flags = kContact;
    frameData.device = device;
    compat::win32::injectPointerFrame(view->getWindow(), WM_POINTERDOWN, frameData);
    pumpMessages();
    ASSERT_EQ(engine->kinds(), std::vector<std::string>{"begin"});
    compat::win32::removePointer(31);
    PostMessageW(view->getWindow(), WM_POINTERDEVICEOUTOFRANGE, 0, reinterpret_cast<LPARAM>(device));
    pumpMessages();
    EXPECT_EQ(engine->kinds(), (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(view->getActivePointers().empty());
}

TEST_F(BreloViewDeviceTest, AListenerLeavingDuringARemovalDoesNotDisturbTheOthers) {
    RecordingDeviceListener first;
    RecordingDeviceListener second;
    first.onRemoved = [&] { view->removePointerDeviceListener(&first); };
    view->addPointerDeviceListener(&first);
    view->addPointerDeviceListener(&second);
    HANDLE device = compat::win32::addPointerDevice(halfScreenPen(u"Pen"));
    pumpMessages();
    compat::win32::removePointerDevice(device);
    pumpMessages();
    EXPECT_EQ(first.log, (std::vector<std::string>{"added Pen", "removed Pen"}));
    EXPECT_EQ(second.log, (std::vector<std::string>{"added Pen", "removed Pen"}));
    view->removePointerDeviceListener(&second);
}

TEST_F(BreloViewDeviceTest, DeviceKindsRawValuesAndTheirErrors) {
    struct Case {
        DWORD type;
        const char* text;
    };
    const Case cases[] = {{POINTER_DEVICE_TYPE_TOUCH_PAD, "Touchpad"}, {POINTER_DEVICE_TYPE_TOUCH, "Touch"},
                          {POINTER_DEVICE_TYPE_EXTERNAL_PEN, "ExternalPen"}, {9, "Unknown"}};
    for (const Case& entry : cases) {
        compat::win32::PointerDeviceDescription description = halfScreenPen(u"Device");
        description.type = entry.type;
        HANDLE handle = compat::win32::addPointerDevice(description);
        std::unique_ptr<Win32PointerDevice> device = Win32PointerDevice::createFromHandle(handle);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(Win32PointerDevice::getTypeName(device->getType()).toUtf8(), entry.text);
    }
    EXPECT_EQ(Win32PointerDevice::createFromHandle(reinterpret_cast<void*>(0x77)), nullptr);

    HANDLE handle = compat::win32::addPointerDevice(halfScreenPen(u"Raw"));
    std::unique_ptr<Win32PointerDevice> device = Win32PointerDevice::createFromHandle(handle);
    compat::win32::PointerFrame frameData;
    frameData.pointerId = 44;
    frameData.type = PT_PEN;
    frameData.device = handle;
    compat::win32::injectPointerFrame(view->getWindow(), WM_POINTERUPDATE, frameData);
    compat::win32::setRawPointerValue(44, 0x0D, 0x30, -12);
    EXPECT_EQ(device->getRawUsageValue(44, 0x0D, 0x30), -12);
    try {
        device->getRawUsageValue(44, 0x0D, 0x31);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), Win32PointerDevice::kErrorInvalidParameter);
        EXPECT_EQ(exception.getMessage().toUtf8(), "This HID Usage item does not exist: 0x0D - 0x31");
    }
    pumpMessages();
}

TEST(BreloViewEventTest, TypeTextsAndDeepCopies) {
    struct Case {
        int32_t type;
        const char* text;
    };
    const Case cases[] = {{-1, "Event(Type=None)"},       {0, "Event(Type=Paint)"},
                          {5, "Event(Type=Unknown(5))"},  {9, "Event(Type=UpdateExecutionState)"},
                          {17, "Event(Type=KeyDown)"},    {20, "Event(Type=KeyCancel)"},
                          {42, "Event(Type=Unknown(42))"}};
    for (const Case& entry : cases) {
        BreloView::Event event(static_cast<BreloView::Event::Type>(entry.type));
        EXPECT_EQ(event.toString().toUtf8(), entry.text);
    }
    auto original = std::make_unique<BreloView::Event>(BreloView::Event::PointerMove);
    original->pointers = std::make_unique<PointerInformation>();
    PointerPosition position;
    position.pointerId = 11;
    original->pointers->add(position);
    original->pointerState = std::make_unique<PointerState>();
    original->pointerState->pressure = 300.0f;
    BreloView::Event copy(*original);
    original.reset();
    ASSERT_NE(copy.pointers, nullptr);
    EXPECT_EQ(copy.pointers->get(0).pointerId, 11);
    EXPECT_FLOAT_EQ(copy.pointerState->pressure, 300.0f);
}

TEST(BreloViewEglErrorTest, ErrorsCarryTheStepTheTextAndTheCode) {
    struct Case {
        int32_t error;
        const char* message;
        const char* text;
        uint64_t code;
    };
    const Case cases[] = {
        {EGL_BAD_ALLOC, "Couldn't swap the buffer.", "Couldn't swap the buffer.\nEGL Error: Not enough resources",
         0x0001000400000000ULL},
        {EGL_BAD_MATCH, "", "EGL Error: Mismatch configuration", 0x0001000100000000ULL},
        {EGL_CONTEXT_LOST, "x", "x\nEGL Error: The context is unavailable.", 0x0001000200000000ULL},
        {EGL_SUCCESS, "y", "y\nEGL Error: Unknown error", 0x0001000200000000ULL},
        {0x1234, "z", "z\nEGL Error: Unknwon error: 0x00001234", 0x0001000200000000ULL},
    };
    BreloView view(nullptr, nullptr);
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.text);
        try {
            view.throwEglError(entry.error, String::fromUtf8Text(entry.message));
            ADD_FAILURE() << "no exception";
        } catch (const Exception& exception) {
            EXPECT_EQ(exception.getMessage().toUtf8(), entry.text);
            EXPECT_EQ(exception.getCode(), entry.code);
        }
    }
}

TEST(BreloViewEglErrorTest, CreatingWithoutAFrameWindowFailsWithTheSystemText) {
    BreloView::setWindowClassName(String(U"BreloViewTestLoneView"));
    BreloView view(nullptr, nullptr);
    try {
        view.create();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), 0x0001001000000000ULL);
        EXPECT_EQ(exception.getMessage().toUtf8().rfind("Failed to get the client rectangle of the parent window: ", 0),
                  0u);
    }
    view.destroy();
}

}  // namespace
}  // namespace brelo
