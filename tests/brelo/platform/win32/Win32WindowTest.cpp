#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/platform/win32/WindowProcedureListener.h"
#include "brelo/platform/win32/WindowTimerListener.h"
#include "compat/win32/Time.h"
#include "compat/win32/Window.h"
#include "compat/win32/WindowManager.h"

namespace brelo {
namespace {

class RecordingWindow : public Win32Window {
public:
    explicit RecordingWindow(const char32_t* name) : Win32Window(nullptr, String(std::u32string(name))) {}
    ~RecordingWindow() override { destroyWindow(); }

    void onClientSizeChanged(const Vector& newSize, const Vector& oldSize) override {
        clientChanges.emplace_back(newSize, oldSize);
    }
    void onPositionChanged(const Vector& newPosition, const Vector&) override { positions.push_back(newPosition); }
    void onWindowSizeChanged(const Vector& newSize, const Vector&) override { windowSizes.push_back(newSize); }
    void onScaleFactorChanged(float newScale, float oldScale) override { scales.emplace_back(newScale, oldScale); }
    void onTimer(int parameter) override { ownTicks.push_back(parameter); }

    std::vector<std::pair<Vector, Vector>> clientChanges;
    std::vector<Vector> positions;
    std::vector<Vector> windowSizes;
    std::vector<std::pair<float, float>> scales;
    std::vector<int> ownTicks;
};

class RecordingListener : public WindowProcedureListener, public WindowTimerListener {
public:
    bool onWindowProcedureReceiveMessage(Win32Window*, int messageId, void* parameter) override {
        received.emplace_back(messageId, parameter);
        return refusals-- <= 0;
    }
    void onWindowTimer(Win32Window*, int parameter) override {
        ticks.push_back(parameter);
        if (throwOnTick) {
            throw Exception(0x0001000200000000ULL, U"tick failed");
        }
    }
    std::vector<std::pair<int, void*>> received;
    std::vector<int> ticks;
    int refusals = 0;
    bool throwOnTick = false;
};

void pumpAll() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_PAINT) {
            ValidateRect(message.hwnd, nullptr);
            continue;
        }
        DispatchMessageW(&message);
    }
}

class Win32WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.registerWindowClass();
        window.createWindow(String(U"Test"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 40, 50, 400, 300);
        ASSERT_NE(window.getWindow(), nullptr);
    }
    void TearDown() override {
        window.destroyWindow();
        pumpAll();
        compat::win32::setMonitorScale(100);
    }

    RecordingWindow window{U"Win32WindowTestWindow"};
    RecordingListener listener;
};

TEST_F(Win32WindowTest, CreationTracksSizesFromZero) {
    ASSERT_EQ(window.clientChanges.size(), 1u);
    RECT client;
    GetClientRect(window.getWindow(), &client);
    EXPECT_EQ(window.clientChanges[0].first.x, static_cast<float>(client.right));
    EXPECT_EQ(window.clientChanges[0].second.x, 0.0f);
    EXPECT_EQ(window.clientChanges[0].second.y, 0.0f);
    EXPECT_EQ(window.getWindowSize().x, 400.0f);
    EXPECT_EQ(window.getPosition().x, 40.0f);
    window.positions.clear();
    window.windowSizes.clear();
    MoveWindow(window.getWindow(), 70, 80, 400, 300, TRUE);
    EXPECT_EQ(window.positions.size(), 1u);
    EXPECT_TRUE(window.windowSizes.empty());
    EXPECT_EQ(window.clientChanges.size(), 1u);
    EXPECT_EQ(Win32Window::fromHandle(window.getWindow()), &window);
}

TEST_F(Win32WindowTest, PostedMessagesReachTheListenerAndRefusalsComeBack) {
    EXPECT_EQ(window.postMessage(nullptr, nullptr), 0);
    int first = window.postMessage(&listener, &listener);
    int second = window.postMessage(&listener, nullptr);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    listener.refusals = 1;
    pumpAll();
    // The refused first message is delivered again behind the second.
    ASSERT_EQ(listener.received.size(), 3u);
    EXPECT_EQ(listener.received[0].first, first);
    EXPECT_EQ(listener.received[1].first, second);
    EXPECT_EQ(listener.received[2], std::make_pair(first, static_cast<void*>(&listener)));
}

TEST_F(Win32WindowTest, CancelledAndRemovedMessagesAreSilentlyDropped) {
    RecordingListener other;
    int kept = window.postMessage(&other, &other);
    int cancelled = window.postMessage(&listener, &listener);
    window.postMessage(&listener, nullptr);
    int withParameter = window.postMessage(&listener, &window);
    EXPECT_EQ(window.cancelMessage(0), nullptr);
    EXPECT_EQ(window.cancelMessage(cancelled), &listener);
    EXPECT_EQ(window.cancelMessage(cancelled), nullptr);
    std::unordered_map<int, void*> removed;
    window.removeMessages(&listener, removed);
    EXPECT_EQ(removed, (std::unordered_map<int, void*>{{withParameter, &window}}));
    pumpAll();
    EXPECT_TRUE(listener.received.empty());
    ASSERT_EQ(other.received.size(), 1u);
    EXPECT_EQ(other.received[0].first, kept);
}

TEST_F(Win32WindowTest, OneShotTimersTickOnceEvenWhenTheyThrow) {
    listener.throwOnTick = true;
    window.startTimer(&listener, 7, 0.05, false);
    window.startTimer(&listener, 7, 1.0, true);  // same listener and parameter: kept as it was
    compat::win32::advanceTickCount(60);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_TIMER) {
            EXPECT_THROW(DispatchMessageW(&message), Exception);
        } else if (message.message != WM_PAINT) {
            DispatchMessageW(&message);
        } else {
            ValidateRect(message.hwnd, nullptr);
        }
    }
    compat::win32::advanceTickCount(200);
    pumpAll();
    EXPECT_EQ(listener.ticks, (std::vector<int>{7}));
}

TEST_F(Win32WindowTest, TimersWithoutListenerTickTheWindowAndUnknownIdsGoToTheDefault) {
    // Only the advances count: real time between them, on a busy machine, once added a tick.
    compat::win32::FrozenTickCount frozenClock;
    int parameter = window.newTimerId();
    window.startTimer(nullptr, parameter, 0.02, true);
    compat::win32::advanceTickCount(25);
    pumpAll();
    compat::win32::advanceTickCount(25);
    pumpAll();
    window.stopTimer(nullptr, parameter);
    compat::win32::advanceTickCount(100);
    pumpAll();
    EXPECT_EQ(window.ownTicks, (std::vector<int>{parameter, parameter}));
    EXPECT_EQ(SendMessageW(window.getWindow(), WM_TIMER, 999, 0), 0);
}

TEST_F(Win32WindowTest, TimerBeforeTheWindowStartsNothingButUsesAnId) {
    RecordingWindow early(U"Win32WindowTestEarly");
    early.startTimer(&listener, 1, 0.01, true);
    EXPECT_EQ(early.newTimerId(), 2);
}

TEST_F(Win32WindowTest, DisabledBeforeCreationMakesADisabledWindow) {
    RecordingWindow disabled(U"Win32WindowTestDisabled");
    disabled.setEnabled(false);
    disabled.registerWindowClass();
    disabled.createWindow(String(U"Disabled"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 0, 0, 100, 100);
    EXPECT_NE(GetWindowLongPtrW(disabled.getWindow(), GWL_STYLE) & WS_DISABLED, 0);
    HWND before = disabled.getWindow();
    disabled.createWindow(String(U"Again"), 0, 0, nullptr, 0, 0, 10, 10);
    EXPECT_EQ(disabled.getWindow(), before);
    disabled.setEnabled(true);
    EXPECT_EQ(GetWindowLongPtrW(disabled.getWindow(), GWL_STYLE) & WS_DISABLED, 0);
    EXPECT_TRUE(disabled.isEnabled());
}

TEST_F(Win32WindowTest, ScaleFactorFollowsTheMonitor) {
    window.updateScaleFactor();
    EXPECT_TRUE(window.scales.empty());
    compat::win32::setMonitorScale(150);
    window.updateScaleFactor();
    window.updateScaleFactor();
    ASSERT_EQ(window.scales.size(), 1u);
    EXPECT_EQ(window.scales[0], std::make_pair(1.5f, 1.0f));
}

TEST_F(Win32WindowTest, WindowEffects) {
    HWND hwnd = window.getWindow();
    Win32Window::setWindowAlpha(hwnd, 256);
    EXPECT_FALSE(compat::win32::getWindowEffects(hwnd).layered);
    Win32Window::setWindowAlpha(hwnd, 0);
    EXPECT_TRUE(compat::win32::getWindowEffects(hwnd).layered);
    EXPECT_EQ(compat::win32::getWindowEffects(hwnd).alpha, 0);
    Win32Window::clearLayeredStyle(hwnd);
    EXPECT_FALSE(compat::win32::getWindowEffects(hwnd).layered);
    Win32Window::setRoundedRegion(hwnd, Vector(100, 50), -1);
    EXPECT_FALSE(compat::win32::getWindowEffects(hwnd).hasRegion);
    Win32Window::setRoundedRegion(hwnd, Vector(100, 50), 0);
    EXPECT_TRUE(compat::win32::getWindowEffects(hwnd).hasRegion);
    EXPECT_EQ(compat::win32::getWindowEffects(hwnd).regionRadius, 0);
    EXPECT_EQ(compat::win32::getWindowEffects(hwnd).region.right, 100);
}

TEST_F(Win32WindowTest, WindowSizeForAClientSize) {
    RecordingWindow noWindow(U"Win32WindowTestNoWindow");
    Vector size;
    EXPECT_FALSE(noWindow.calculateWindowSize(Vector(10, 10), nullptr));
    ASSERT_TRUE(noWindow.calculateWindowSize(Vector(300, 200), &size));
    EXPECT_EQ(size.x, 300.0f);
    EXPECT_EQ(size.y, 200.0f);
    ASSERT_TRUE(window.calculateWindowSize(window.getClientSize(), &size));
    EXPECT_EQ(size.x, window.getWindowSize().x);
    EXPECT_EQ(size.y, window.getWindowSize().y);
}

}  // namespace
}  // namespace brelo
