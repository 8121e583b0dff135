// The thread manager driven the way the platform layer drives it: the engine's callback
// posts the wake-up message to the view window, and the view's window procedure runs the
// main-thread work around every message it handles.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/thread/LambdaQueueTask.h"
#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/thread/QueueThread.h"
#include "brelo/thread/QueueThreadListener.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/thread/ThreadObject.h"
#include "compat/win32/Message.h"
#include "compat/win32/MessageQueue.h"
#include "compat/win32/Thread.h"
#include "tests/support/ThreadTestSupport.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

constexpr UINT kWakeUpMessage = WM_APP + 10;

class ViewStandIn : public compat::win32::WindowBackend, public ThreadManager::Callback {
public:
    ViewStandIn() : owner(GetCurrentThreadId()) {
        compat::win32::currentMessageQueue();
        compat::win32::setWindowBackend(this);
    }
    ~ViewStandIn() override { compat::win32::setWindowBackend(nullptr); }

    DWORD getWindowThreadId(HWND hwnd) override { return hwnd == view ? owner : 0; }
    LRESULT callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        ThreadManager::getInstance()->executeMainThreadWork();
        if (message == kWakeUpMessage) {
            ++wakeUps;
        }
        ThreadManager::getInstance()->executeMainThreadWork();
        return 0;
    }
    HWND findWindowToPaint(DWORD threadId, HWND filter) override { return nullptr; }

    void requestMainThreadWork() override { PostMessageW(view, kWakeUpMessage, 0, 0); }
    void onException(const Exception&) override { ++exceptions; }
    void onThreadException(const Exception&, ThreadObject*, int) override { ++exceptions; }
    void onTaskException(const Exception&, TaskObject*, int) override { ++exceptions; }

    // The process's message loop.
    int run() {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        return static_cast<int>(message.wParam);
    }

    const HWND view = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5000));
    const DWORD owner;
    int wakeUps = 0;
    std::atomic<int> exceptions{0};
};

// Ends the loop with a failure code if the scenario does not finish in time.
class Watchdog {
public:
    explicit Watchdog(DWORD loopThread)
        : thread([this, loopThread] {
              std::unique_lock<std::mutex> guard(mutex);
              if (!changed.wait_for(guard, kWaitBound, [this] { return finished; })) {
                  PostThreadMessageW(loopThread, WM_QUIT, 99, 0);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            finished = true;
        }
        changed.notify_all();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool finished = false;
    std::thread thread;
};

class Producers : public ThreadObject {
public:
    static constexpr int kThreads = 4;
    static constexpr int kTasksEach = 25;

    void* onThread(int threadId, void* parameter) override {
        ThreadManager* manager = ThreadManager::getInstance();
        for (int i = 0; i < kTasksEach; ++i) {
            manager->dispatchMainThreadTaskAndDelete(std::make_unique<LambdaTaskObject>([this] {
                                                         offMain += ThreadManager::isMainThread() ? 0 : 1;
                                                         ++tasksRun;
                                                     }),
                                                     1, false);
        }
        // And one call this worker waits for.
        LambdaTaskObject last([this] { ++waitedRun; });
        manager->dispatchMainThreadTask(&last, 2, nullptr, true, false);
        return nullptr;
    }
    void onThreadFinished(int threadId, void* result) override {
        offMain += ThreadManager::isMainThread() ? 0 : 1;
        if (++finished == kThreads) {
            PostQuitMessage(0);
        }
    }

    int tasksRun = 0;
    int waitedRun = 0;
    int finished = 0;
    std::atomic<int> offMain{0};
};

TEST(MainLoopTest, WakeUpMessagesCarryThreadEndsAndTasksToTheMainThread) {
    std::thread([] {
        ViewStandIn view;
        ThreadManager::initialize(&view);
        ThreadManager::setMainThread();
        Producers producers;
        Watchdog watchdog(GetCurrentThreadId());
        for (int i = 0; i < Producers::kThreads; ++i) {
            ThreadManager::startThread(&producers, i, U"Producer", nullptr);
        }
        EXPECT_EQ(0, view.run());
        ThreadManager::getInstance()->joinAllThreads();
        ThreadManager::terminate();

        EXPECT_EQ(Producers::kThreads * Producers::kTasksEach, producers.tasksRun);
        EXPECT_EQ(Producers::kThreads, producers.waitedRun);
        EXPECT_EQ(Producers::kThreads, producers.finished);
        EXPECT_EQ(0, producers.offMain.load());
        EXPECT_GT(view.wakeUps, 0);
        EXPECT_EQ(0, view.exceptions.load());
    }).join();
}

class Collector : public QueueThreadListener {
public:
    void onQueueTaskFinished(std::unique_ptr<QueueTask> task) override {
        if (++delivered == expected) {
            PostQuitMessage(0);
        }
    }
    int expected = 0;
    int delivered = 0;
};

TEST(MainLoopTest, QueueThreadDeliveriesAndMainThreadLambdasGoThroughTheLoop) {
    std::thread([] {
        ViewStandIn view;
        ThreadManager::initialize(&view);
        ThreadManager::setMainThread();
        Watchdog watchdog(GetCurrentThreadId());
        Collector collector;
        collector.expected = 60;
        int onMain = 0;
        std::atomic<int> onWorkers{0};
        {
            QueueThread queue(3, &collector, U"LoopQueue");
            for (int i = 0; i < collector.expected; ++i) {
                if (i % 3 == 0) {
                    queue.addTask(std::make_unique<LambdaQueueTask>([&] { onMain += ThreadManager::isMainThread(); }, true));
                } else {
                    queue.addTask(std::make_unique<LambdaQueueTask>([&] { onWorkers += 1; }, false));
                }
            }
            queue.start();
            EXPECT_EQ(0, view.run());
        }
        ThreadManager::terminate();
        EXPECT_EQ(collector.expected, collector.delivered);
        EXPECT_EQ(collector.expected / 3, onMain);
        EXPECT_EQ(collector.expected - collector.expected / 3, onWorkers.load());
    }).join();
}

}  // namespace
