#include "compat/win32/MessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "compat/win32/Error.h"
#include "compat/win32/Message.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Time.h"
#include "compat/win32/Timer.h"
#include "tests/support/WaitSupport.h"

using namespace compat::win32;

namespace {

using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// A few windows, each owned by a thread, standing in for the window manager.
class FakeWindows : public WindowBackend {
public:
    FakeWindows() { setWindowBackend(this); }
    ~FakeWindows() override { setWindowBackend(nullptr); }

    // Called on the window's own thread, which gets its queue as with a real window.
    HWND add(DWORD threadId, WindowProcedure procedure) {
        currentMessageQueue();
        std::lock_guard<std::mutex> guard(mutex);
        HWND hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000 + windows.size()));
        windows[hwnd] = {threadId, std::move(procedure), false};
        return hwnd;
    }
    void setNeedsPaint(HWND hwnd, bool needsPaint) {
        DWORD threadId;
        {
            std::lock_guard<std::mutex> guard(mutex);
            windows[hwnd].needsPaint = needsPaint;
            threadId = windows[hwnd].threadId;
        }
        wakeThread(threadId);
    }

    DWORD getWindowThreadId(HWND hwnd) override {
        std::lock_guard<std::mutex> guard(mutex);
        auto found = windows.find(hwnd);
        return found != windows.end() ? found->second.threadId : 0;
    }
    LRESULT callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        WindowProcedure procedure;
        {
            std::lock_guard<std::mutex> guard(mutex);
            procedure = windows.at(hwnd).procedure;
        }
        return procedure(hwnd, message, wParam, lParam);
    }
    HWND findWindowToPaint(DWORD threadId, HWND filter) override {
        std::lock_guard<std::mutex> guard(mutex);
        for (auto& [hwnd, window] : windows) {
            if (window.threadId == threadId && window.needsPaint && (filter == nullptr || filter == hwnd)) {
                return hwnd;
            }
        }
        return nullptr;
    }

private:
    struct Window {
        DWORD threadId;
        WindowProcedure procedure;
        bool needsPaint;
    };
    std::mutex mutex;
    std::map<HWND, Window> windows;
};

// Each scenario gets a thread with a queue of its own.
void onFreshThread(const std::function<void()>& scenario) {
    std::thread(scenario).join();
}

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

TEST(MessageQueueTest, ThreadMessagesArriveInOrderAndQuitEndsTheLoop) {
    onFreshThread([] {
        for (UINT i = 0; i < 3; ++i) {
            ASSERT_TRUE(PostMessageW(nullptr, WM_APP + i, i, -static_cast<LPARAM>(i)));
        }
        PostQuitMessage(7);
        MSG message;
        std::vector<UINT> seen;
        BOOL result;
        while ((result = GetMessageW(&message, nullptr, 0, 0)) > 0) {
            seen.push_back(message.message);
            EXPECT_EQ(nullptr, message.hwnd);
            EXPECT_EQ(static_cast<LPARAM>(-static_cast<LPARAM>(message.wParam)), message.lParam);
            EXPECT_EQ(static_cast<LONG>(message.time), GetMessageTime());
        }
        EXPECT_EQ(0, result);
        EXPECT_EQ(WM_QUIT, message.message);
        EXPECT_EQ(7u, message.wParam);
        EXPECT_EQ((std::vector<UINT>{WM_APP, WM_APP + 1, WM_APP + 2}), seen);
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    });
}

TEST(MessageQueueTest, AWaitingThreadWakesWhenAnotherThreadPosts) {
    DWORD mainThread = 0;
    std::atomic<bool> ready{false};
    std::thread waiter([&] {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        mainThread = GetCurrentThreadId();
        ready = true;
        ASSERT_EQ(TRUE, GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(WM_APP + 10, message.message);
        EXPECT_EQ(42u, message.wParam);
    });
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return ready.load(); }));
    EXPECT_TRUE(PostThreadMessageW(mainThread, WM_APP + 10, 42, 0));
    waiter.join();
}

TEST(MessageQueueTest, MessagesComeInWindowsPriorityOrder) {
    FakeWindows windows;
    onFreshThread([&] {
        std::vector<std::string> log;
        HWND window = windows.add(GetCurrentThreadId(), [&](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
            log.push_back("sent " + std::to_string(message));
            return 0;
        });
        SetLastError(0);
        ASSERT_NE(0u, SetTimer(window, 5, 10, nullptr));
        advanceTickCount(10);
        windows.setNeedsPaint(window, true);
        PostQuitMessage(0);
        MSG input{};
        input.hwnd = window;
        input.message = 0x0201;
        ASSERT_TRUE(postInputMessage(GetCurrentThreadId(), input));
        ASSERT_TRUE(PostMessageW(window, WM_APP + 1, 0, 0));
        std::thread sender([&] { EXPECT_EQ(0, SendMessageW(window, WM_USER + 3, 0, 0)); });
        ASSERT_TRUE(brelo::testing::waitUntil([] { return currentMessageQueue().hasSentMessages(); }));

        MSG message;
        for (int i = 0; i < 5 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
            log.push_back("got " + std::to_string(message.message));
            if (message.message == WM_PAINT) {
                // Paint stays due until the window validates itself.
                ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
                EXPECT_EQ(WM_PAINT, message.message);
                windows.setNeedsPaint(window, false);
            }
            if (message.message == WM_TIMER) {
                EXPECT_EQ(window, message.hwnd);
                EXPECT_EQ(5u, message.wParam);
                KillTimer(window, 5);
            }
        }
        sender.join();
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ((std::vector<std::string>{"sent 1027", "got 32769", "got 513", "got 18", "got 15", "got 275"}),
                  log);
    });
}

TEST(MessageQueueTest, FiltersChooseByWindowAndRangeButQuitAlwaysComes) {
    FakeWindows windows;
    onFreshThread([&] {
        HWND window = windows.add(GetCurrentThreadId(), [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        PostMessageW(window, WM_APP + 1, 0, 0);
        PostMessageW(nullptr, WM_APP + 2, 0, 0);
        PostMessageW(nullptr, WM_USER + 3, 0, 0);
        MSG message;
        ASSERT_TRUE(PeekMessageW(&message, kThreadMessagesOnly, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(WM_APP + 2, message.message);
        ASSERT_TRUE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));
        EXPECT_EQ(WM_APP + 1, message.message);
        ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
        EXPECT_EQ(WM_USER + 3, message.message);
        EXPECT_FALSE(PeekMessageW(&message, window, 0, 0, PM_REMOVE));
        PostQuitMessage(3);
        EXPECT_EQ(FALSE, GetMessageW(&message, nullptr, WM_USER, WM_USER));
        EXPECT_EQ(WM_QUIT, message.message);
        EXPECT_EQ(TRUE, GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(WM_APP + 2, message.message);
    });
}

TEST(MessageQueueTest, SendingAcrossThreadsIsSynchronousAndMaySendBack) {
    FakeWindows windows;
    DWORD mainThread = GetCurrentThreadId();
    currentMessageQueue();
    HWND mainWindow = windows.add(mainThread, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
        EXPECT_EQ(mainThread, GetCurrentThreadId());
        return static_cast<LRESULT>(wParam) * 10;
    });
    std::atomic<HWND> workerWindow{nullptr};
    std::thread worker([&] {
        HWND own = windows.add(GetCurrentThreadId(), [&](HWND, UINT message, WPARAM wParam, LPARAM) -> LRESULT {
            if (message == WM_USER) {
                // Sends back to the thread that is waiting for this very call.
                return SendMessageW(mainWindow, WM_USER, wParam + 1, 0) + 1;
            }
            PostQuitMessage(0);
            return 0;
        });
        currentMessageQueue();
        workerWindow = own;
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
    });
    ASSERT_TRUE(brelo::testing::waitUntil([&] { return workerWindow.load() != nullptr; }));
    EXPECT_EQ(51, SendMessageW(workerWindow, WM_USER, 4, 0));
    EXPECT_EQ(0, SendMessageW(workerWindow, WM_USER + 1, 0, 0));
    worker.join();
    // The worker's queue ended with it.
    SetLastError(0);
    EXPECT_EQ(0, SendMessageW(workerWindow, WM_USER, 4, 0));
    EXPECT_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());
}

TEST(MessageQueueTest, FailuresSetTheLastError) {
    FakeWindows windows;
    onFreshThread([&] {
        HWND notAWindow = reinterpret_cast<HWND>(static_cast<uintptr_t>(0xDEAD));
        SetLastError(0);
        EXPECT_FALSE(PostMessageW(notAWindow, WM_APP, 0, 0));
        EXPECT_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());

        DWORD endedThread = 0;
        std::thread([&] { endedThread = GetCurrentThreadId(); }).join();
        SetLastError(0);
        EXPECT_FALSE(PostThreadMessageW(endedThread, WM_APP, 0, 0));
        EXPECT_EQ(ERROR_INVALID_THREAD_ID, GetLastError());

        MSG message;
        SetLastError(0);
        EXPECT_EQ(-1, GetMessageW(&message, notAWindow, 0, 0));
        EXPECT_EQ(ERROR_INVALID_WINDOW_HANDLE, GetLastError());
        EXPECT_EQ(0u, SetTimer(notAWindow, 1, 100, nullptr));
    });
}

std::atomic<int> timerProcCalls{0};
void countTimerProc(HWND, UINT message, UINT_PTR, DWORD) {
    EXPECT_EQ(WM_TIMER, message);
    ++timerProcCalls;
}

TEST(MessageQueueTest, ThreadTimersWakeTheLoopAndRepeatUntilKilled) {
    timerProcCalls = 0;
    onFreshThread([] {
        UINT_PTR timer = SetTimer(nullptr, 0, 5000, nullptr);
        ASSERT_NE(0u, timer);
        UINT_PTR withProc = SetTimer(nullptr, 0, 5000, countTimerProc);
        ASSERT_NE(timer, withProc);
        MSG message;
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        std::thread clock([] { advanceTickCount(5000); });
        std::vector<UINT_PTR> fired;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(TRUE, GetMessageW(&message, nullptr, 0, 0));
            EXPECT_EQ(WM_TIMER, message.message);
            EXPECT_EQ(nullptr, message.hwnd);
            fired.push_back(message.wParam);
            DispatchMessageW(&message);
        }
        clock.join();
        std::sort(fired.begin(), fired.end());
        EXPECT_EQ((std::vector<UINT_PTR>{std::min(timer, withProc), std::max(timer, withProc)}), fired);
        EXPECT_EQ(1, timerProcCalls.load());
        // Each timer waits for its next period again.
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_TRUE(KillTimer(nullptr, timer));
        EXPECT_FALSE(KillTimer(nullptr, timer));
        advanceTickCount(5000);
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(withProc, message.wParam);
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        KillTimer(nullptr, withProc);
    });
}

TEST(MessageQueueTest, DispatchCallsTheWindowProcedureWithTheMessage) {
    FakeWindows windows;
    onFreshThread([&] {
        std::vector<UINT> seen;
        HWND window = windows.add(GetCurrentThreadId(), [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
            seen.push_back(message);
            return static_cast<LRESULT>(wParam + 1);
        });
        PostMessageW(window, WM_APP + 10, 41, 0);
        MSG message;
        ASSERT_EQ(TRUE, GetMessageW(&message, nullptr, 0, 0));
        EXPECT_EQ(window, message.hwnd);
        EXPECT_FALSE(TranslateMessage(&message));
        EXPECT_EQ(42, DispatchMessageW(&message));
        EXPECT_EQ((std::vector<UINT>{WM_APP + 10}), seen);
        EXPECT_EQ(7, SendMessageW(window, WM_USER, 6, 0));
    });
}

}  // namespace
