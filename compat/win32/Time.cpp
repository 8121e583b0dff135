#include "compat/win32/Time.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "compat/win32/MessageQueue.h"
#include "compat/win32/TimerQueue.h"

namespace {

std::atomic<ULONGLONG> advancedMilliseconds{0};
// While frozen, the real-time part stays at this value; 0 when not frozen.
std::atomic<ULONGLONG> frozenMilliseconds{0};

ULONGLONG realMilliseconds() {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}

}  // namespace

ULONGLONG GetTickCount64() {
    const ULONGLONG frozen = frozenMilliseconds.load();
    return (frozen != 0 ? frozen : realMilliseconds()) + advancedMilliseconds.load();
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

void setTickCountFrozen(bool frozen) {
    frozenMilliseconds.store(frozen ? std::max<ULONGLONG>(realMilliseconds(), 1) : 0);
    wakeAllThreads();
    wakeTimerQueues();
}

}  // namespace compat::win32
