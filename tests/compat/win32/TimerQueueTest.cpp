#include "compat/win32/TimerQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "compat/win32/Error.h"
#include "compat/win32/Time.h"

namespace {

constexpr std::chrono::seconds kWaitBound{30};

// Counts expiries and lets the test wait for a given count.
struct Expiries {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    std::thread::id lastThread;
    BOOLEAN lastFired = 0;
    // When set, each callback waits here until released.
    bool hold = false;
    bool released = false;
    bool inside = false;
    bool finished = false;

    static void callback(void* parameter, BOOLEAN fired) {
        auto* self = static_cast<Expiries*>(parameter);
        std::unique_lock<std::mutex> guard(self->mutex);
        ++self->count;
        self->lastThread = std::this_thread::get_id();
        self->lastFired = fired;
        self->inside = true;
        self->changed.notify_all();
        if (self->hold) {
            self->changed.wait_for(guard, kWaitBound, [self] { return self->released; });
        }
        self->finished = true;
    }

    bool waitFor(int expected) {
        std::unique_lock<std::mutex> guard(mutex);
        return changed.wait_for(guard, kWaitBound, [&] { return count >= expected; });
    }
    int get() {
        std::lock_guard<std::mutex> guard(mutex);
        return count;
    }
};

TEST(TimerQueueTest, AOneShotTimerFiresOnceOnAnotherThread) {
    HANDLE queue = CreateTimerQueue();
    ASSERT_NE(nullptr, queue);
    Expiries expiries;
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Expiries::callback, &expiries, 100000, 0, WT_EXECUTEDEFAULT));
    EXPECT_EQ(0, expiries.get());
    compat::win32::advanceTickCount(100000);
    ASSERT_TRUE(expiries.waitFor(1));
    EXPECT_NE(std::this_thread::get_id(), expiries.lastThread);
    EXPECT_EQ(1, expiries.lastFired);
    // Inert afterwards, but still there until deleted.
    compat::win32::advanceTickCount(100000);
    EXPECT_TRUE(DeleteTimerQueueTimer(queue, timer, INVALID_HANDLE_VALUE));
    EXPECT_EQ(1, expiries.get());
    SetLastError(0);
    EXPECT_FALSE(DeleteTimerQueueTimer(queue, timer, INVALID_HANDLE_VALUE));
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
    EXPECT_TRUE(DeleteTimerQueueEx(queue, nullptr));
}

TEST(TimerQueueTest, APeriodicTimerRepeatsUntilDeleted) {
    HANDLE queue = CreateTimerQueue();
    Expiries expiries;
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Expiries::callback, &expiries, 50000, 50000, WT_EXECUTEDEFAULT));
    for (int i = 1; i <= 3; ++i) {
        compat::win32::advanceTickCount(50000);
        ASSERT_TRUE(expiries.waitFor(i));
    }
    EXPECT_TRUE(DeleteTimerQueueTimer(queue, timer, INVALID_HANDLE_VALUE));
    int afterDelete = expiries.get();
    compat::win32::advanceTickCount(50000);
    EXPECT_TRUE(DeleteTimerQueueEx(queue, nullptr));
    EXPECT_EQ(afterDelete, expiries.get());
}

TEST(TimerQueueTest, DeletingWaitsForTheRunningCallback) {
    HANDLE queue = CreateTimerQueue();
    Expiries expiries;
    expiries.hold = true;
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, queue, Expiries::callback, &expiries, 0, 0, WT_EXECUTEDEFAULT));
    {
        std::unique_lock<std::mutex> guard(expiries.mutex);
        ASSERT_TRUE(expiries.changed.wait_for(guard, kWaitBound, [&] { return expiries.inside; }));
    }
    std::atomic<bool> finishedWhenDeleted{false};
    std::thread deleter([&] {
        DeleteTimerQueueTimer(queue, timer, INVALID_HANDLE_VALUE);
        std::lock_guard<std::mutex> guard(expiries.mutex);
        finishedWhenDeleted = expiries.finished;
    });
    {
        std::lock_guard<std::mutex> guard(expiries.mutex);
        expiries.released = true;
    }
    expiries.changed.notify_all();
    deleter.join();
    EXPECT_TRUE(finishedWhenDeleted.load());
    EXPECT_TRUE(DeleteTimerQueueEx(queue, nullptr));
}

TEST(TimerQueueTest, ResolutionRequestsSucceed) {
    EXPECT_EQ(TIMERR_NOERROR, timeBeginPeriod(1));
    EXPECT_EQ(TIMERR_NOERROR, timeEndPeriod(1));
}

}  // namespace
