#include "compat/win32/Time.h"

#include <atomic>
#include <chrono>

#include "compat/win32/MessageQueue.h"
#include "compat/win32/TimerQueue.h"

namespace {

std::atomic<ULONGLONG> advancedMilliseconds{0};

}  // namespace

ULONGLONG GetTickCount64() {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count()) +
           advancedMilliseconds.load();
}

DWORD GetTickCount() {
    return static_cast<DWORD>(GetTickCount64());
}

namespace compat::win32 {

void advanceTickCount(DWORD milliseconds) {
    advancedMilliseconds.fetch_add(milliseconds);
    wakeAllThreads();
    wakeTimerQueues();
}

}  // namespace compat::win32
