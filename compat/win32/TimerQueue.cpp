#include "compat/win32/TimerQueue.h"

#include <atomic>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "compat/win32/Error.h"
#include "compat/win32/Time.h"

namespace {

struct QueueTimer {
    WAITORTIMERCALLBACK callback;
    void* parameter;
    ULONGLONG due;
    DWORD period;
    bool active;
};

// One thread per queue runs the due callbacks one after the other.
class TimerQueue {
public:
    TimerQueue() : thread([this] { run(); }) {}

    // Waits for a running callback. From one of the queue's own callbacks, use
    // deleteLater instead.
    ~TimerQueue() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            stopping = true;
            ++generation;
        }
        changed.notify_all();
        if (thread.joinable()) {
            thread.join();
        }
    }

    bool isOwnThread() const { return std::this_thread::get_id() == thread.get_id(); }

    // The queue's thread deletes the queue once the current callback has returned.
    void deleteLater() {
        std::lock_guard<std::mutex> guard(mutex);
        stopping = true;
        deleteWhenStopped = true;
        ++generation;
    }

    QueueTimer* add(WAITORTIMERCALLBACK callback, void* parameter, DWORD dueTime, DWORD period) {
        auto timer = std::make_unique<QueueTimer>(QueueTimer{callback, parameter, GetTickCount64() + dueTime, period, true});
        QueueTimer* handle = timer.get();
        {
            std::lock_guard<std::mutex> guard(mutex);
            timers.push_back(std::move(timer));
            ++generation;
        }
        changed.notify_all();
        return handle;
    }

    bool remove(QueueTimer* handle, bool waitForCallback) {
        std::unique_lock<std::mutex> guard(mutex);
        auto found = std::find_if(timers.begin(), timers.end(),
                                  [handle](const std::unique_ptr<QueueTimer>& timer) { return timer.get() == handle; });
        if (found == timers.end()) {
            return false;
        }
        std::unique_ptr<QueueTimer> timer = std::move(*found);
        timers.erase(found);
        if (waitForCallback && std::this_thread::get_id() != thread.get_id()) {
            changed.wait(guard, [&] { return running != handle; });
        } else if (running == handle) {
            // The running callback still reads its block: it goes when the callback returns.
            orphan = std::move(timer);
        }
        return true;
    }

    void wake() {
        {
            std::lock_guard<std::mutex> guard(mutex);
            ++generation;
        }
        changed.notify_all();
    }

private:
    void run() {
        std::unique_lock<std::mutex> guard(mutex);
        while (!stopping) {
            // A change counted after this look wakes the wait below, also one that came
            // before the wait began.
            uint64_t seen = generation;
            auto changedSince = [&] { return generation != seen; };
            ULONGLONG now = GetTickCount64();
            QueueTimer* next = nullptr;
            for (const std::unique_ptr<QueueTimer>& timer : timers) {
                if (timer->active && (next == nullptr || timer->due < next->due)) {
                    next = timer.get();
                }
            }
            if (next == nullptr) {
                changed.wait(guard, changedSince);
                continue;
            }
            if (next->due > now) {
                changed.wait_for(guard, std::chrono::milliseconds(next->due - now), changedSince);
                continue;
            }
            if (next->period != 0) {
                next->due = now + next->period;
            } else {
                next->active = false;
            }
            running = next;
            WAITORTIMERCALLBACK callback = next->callback;
            void* parameter = next->parameter;
            guard.unlock();
            callback(parameter, 1);
            guard.lock();
            running = nullptr;
            orphan.reset();
            changed.notify_all();
        }
        if (deleteWhenStopped) {
            guard.unlock();
            thread.detach();
            delete this;
        }
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::unique_ptr<QueueTimer>> timers;
    QueueTimer* running = nullptr;
    std::unique_ptr<QueueTimer> orphan;
    bool stopping = false;
    bool deleteWhenStopped = false;
    uint64_t generation = 0;
    std::thread thread;
};

std::mutex queuesMutex;
std::set<TimerQueue*>& queues() {
    static std::set<TimerQueue*> all;
    return all;
}

TimerQueue* findQueue(HANDLE handle) {
    auto* queue = static_cast<TimerQueue*>(handle);
    return queues().count(queue) != 0 ? queue : nullptr;
}

}  // namespace

HANDLE CreateTimerQueue() {
    auto queue = std::make_unique<TimerQueue>();
    std::lock_guard<std::mutex> guard(queuesMutex);
    queues().insert(queue.get());
    return queue.release();
}

BOOL CreateTimerQueueTimer(HANDLE* newTimer, HANDLE timerQueue, WAITORTIMERCALLBACK callback, void* parameter,
                           DWORD dueTime, DWORD period, ULONG flags) {
    std::lock_guard<std::mutex> guard(queuesMutex);
    TimerQueue* queue = findQueue(timerQueue);
    if (newTimer == nullptr || callback == nullptr || queue == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *newTimer = queue->add(callback, parameter, dueTime, period);
    return TRUE;
}

BOOL DeleteTimerQueueTimer(HANDLE timerQueue, HANDLE timer, HANDLE completionEvent) {
    TimerQueue* queue;
    {
        std::lock_guard<std::mutex> guard(queuesMutex);
        queue = findQueue(timerQueue);
    }
    // The queue itself is only deleted by its owner, never while it deletes its timers.
    if (queue == nullptr || !queue->remove(static_cast<QueueTimer*>(timer), completionEvent == INVALID_HANDLE_VALUE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteTimerQueueEx(HANDLE timerQueue, HANDLE completionEvent) {
    std::unique_ptr<TimerQueue> queue;
    {
        std::lock_guard<std::mutex> guard(queuesMutex);
        if (findQueue(timerQueue) == nullptr) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        queue.reset(static_cast<TimerQueue*>(timerQueue));
        queues().erase(queue.get());
    }
    if (queue->isOwnThread()) {
        queue.release()->deleteLater();
    } else {
        queue.reset();
    }
    return TRUE;
}

namespace {

std::atomic<int> resolutionRequests{0};
std::atomic<int> resolutionFailures{0};

}  // namespace

MMRESULT timeBeginPeriod(UINT period) {
    if (resolutionFailures.load() > 0) {
        --resolutionFailures;
        return TIMERR_NOCANDO;
    }
    ++resolutionRequests;
    return TIMERR_NOERROR;
}

MMRESULT timeEndPeriod(UINT period) {
    --resolutionRequests;
    return TIMERR_NOERROR;
}

namespace compat::win32 {

int getTimerResolutionRequests() {
    return resolutionRequests.load();
}

void failNextTimerResolutionRequests(int count) {
    resolutionFailures.store(count);
}

void wakeTimerQueues() {
    std::lock_guard<std::mutex> guard(queuesMutex);
    for (TimerQueue* queue : queues()) {
        queue->wake();
    }
}

}  // namespace compat::win32
