#include "brelo/platform/win32/TimerAdapter.h"

#include <cmath>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/Timer.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/ThreadManager.h"
#include "compat/win32/Error.h"
#include "compat/win32/TimerQueue.h"

namespace brelo {

namespace {

constexpr size_t kInitialBuckets = 8;
constexpr UINT kHighResolutionPeriod = 1;
constexpr char32_t kTimersLockName[] = U"TimerAdapterMapLock";

Exception win32Failure(const char32_t* text) {
    const DWORD error = GetLastError();
    return Exception::fromWin32Error(error, TimerAdapter::kErrorFailedInitialize,
                                     String(text) + ErrorUtil::getStringFromWin32Error(error));
}

}  // namespace

TimerAdapter::TimerAdapter() : timers(kInitialBuckets), timersLock(std::make_unique<Lock>(kTimersLockName)) {
    timers.max_load_factor(1.0f);
    timerQueue = CreateTimerQueue();
    if (timerQueue == nullptr) {
        throw win32Failure(U"Failed to create the timer queue: ");
    }
}

TimerAdapter::~TimerAdapter() {
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
    }
    if (timerQueue != nullptr) {
        LockScope scope(timersLock.get());
        for (auto& [id, entry] : timers) {
            if (entry.platformTimer == nullptr) {
                continue;
            }
            void* handle = entry.platformTimer;
            entry.platformTimer = nullptr;
            bool highResolution = entry.highResolution;
            scope.unlock();
            DeleteTimerQueueTimer(timerQueue, handle, INVALID_HANDLE_VALUE);
            releaseResolution(highResolution);
            scope.lock();
        }
        timers.clear();
        scope.unlock();
        DeleteTimerQueueEx(timerQueue, nullptr);
        timerQueue = nullptr;
    }
}

int TimerAdapter::startTimer(Timer* timer) {
    if (timer == nullptr) {
        return 0;
    }
    LockScope scope(timersLock.get());
    for (const auto& [id, entry] : timers) {
        if (entry.timer == timer) {
            return id;
        }
    }
    int id = lastTimerId + 1;
    lastTimerId = id;
    double interval = timer->getInterval();
    bool highResolution = interval < kHighResolutionInterval;
    bool repeat = timer->getIsRepeat();
    auto parameter = std::make_unique<CallbackParameter>(CallbackParameter{this, id});
    if (highResolution) {
        if (highResolutionCount++ == 0 && timeBeginPeriod(kHighResolutionPeriod) != TIMERR_NOERROR) {
            highResolutionCount = 0;
        }
    }
    // Truncated toward zero and taken as 32 bits, as the queue's millisecond argument.
    auto dueTime = static_cast<DWORD>(static_cast<int64_t>(std::trunc(interval * 1000.0)));
    DWORD period = repeat ? dueTime : 0;
    HANDLE platformTimer = nullptr;
    if (!CreateTimerQueueTimer(&platformTimer, timerQueue, timerCallback, parameter.get(), dueTime, period,
                               WT_EXECUTEDEFAULT)) {
        Exception failure = win32Failure(U"Failed to create the timer: ");
        parameter.reset();
        releaseResolution(highResolution);
        throw failure;
    }
    Entry& entry = timers[id];
    entry.timer = timer;
    entry.platformTimer = platformTimer;
    entry.highResolution = highResolution;
    entry.callbackParameter = std::move(parameter);
    return id;
}

void TimerAdapter::stopTimer(int timerId) {
    if (timerId <= 0) {
        return;
    }
    LockScope scope(timersLock.get());
    auto found = timers.find(timerId);
    if (found == timers.end()) {
        return;
    }
    void* platformTimer = found->second.platformTimer;
    bool highResolution = found->second.highResolution;
    std::unique_ptr<CallbackParameter> parameter = std::move(found->second.callbackParameter);
    timers.erase(found);
    scope.unlock();
    if (platformTimer != nullptr) {
        // Waits for a callback that is running: it still reads the parameter block.
        DeleteTimerQueueTimer(timerQueue, platformTimer, INVALID_HANDLE_VALUE);
    }
    releaseResolution(highResolution);
}

void TimerAdapter::releaseResolution(bool highResolution) {
    if (highResolution && highResolutionCount > 0 && --highResolutionCount == 0) {
        timeEndPeriod(kHighResolutionPeriod);
    }
}

void TimerAdapter::timerCallback(void* parameter, uint8_t timerOrWaitFired) {
    if (!ThreadManager::isInitialized()) {
        return;
    }
    auto* block = static_cast<CallbackParameter*>(parameter);
    // The id travels in the parameter itself: an expiry withdrawn with the adapter's
    // queued calls then leaves nothing to free.
    try {
        ThreadManager::getInstance()->dispatchMainThreadTask(
            block->adapter, kTaskTimerElapsed, reinterpret_cast<void*>(static_cast<intptr_t>(block->timerId)), false,
            false);
    } catch (const Exception&) {
        // No engine callback yet: the expiry is dropped as when no manager exists.
    }
}

void TimerAdapter::runTask(int what, void* parameter) {
    if (what != kTaskTimerElapsed) {
        return;
    }
    auto id = static_cast<int>(reinterpret_cast<intptr_t>(parameter));
    Timer* timer = nullptr;
    {
        LockScope scope(timersLock.get());
        auto found = timers.find(id);
        if (found == timers.end()) {
            return;
        }
        timer = found->second.timer;
    }
    timer->fire();
}

}  // namespace brelo
