#include "brelo/engine/SystemClock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <limits>
#include <mutex>
#include <thread>

#include "brelo/engine/Exception.h"
#include "compat/win32/Error.h"
#include "compat/win32/Time.h"

namespace brelo {

namespace {

constexpr int kInvalidArgumentErrno = 22;
constexpr double kClockBackwardsStep = 0.00001;
constexpr int64_t kOneDayNanoseconds = 86400000000000LL;
constexpr int64_t kOneDayMilliseconds = 86400000LL;

double readSystemClock() {
    // 100-nanosecond ticks, as the platform reports them, so that readings within one
    // tick compare equal.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<double>(ticks.count()) / 10000000.0;
}

std::atomic<SystemClock::PlatformClock> platformClock{&readSystemClock};

struct ClockState {
    std::recursive_mutex lock;
    double offset = 0.0;
    double lastTime = 0.0;
};

ClockState& clockState() {
    // Never destroyed: other threads may still read the clock while the process exits.
    static ClockState* state = new ClockState();
    return *state;
}

double readPlatformClock() {
    return platformClock.load(std::memory_order_acquire)();
}

// The reading of getCurrentTime for a platform time p; the caller holds the lock.
double advanceReading(ClockState& state, double p) {
    const double t = p + state.offset;
    double result = t;
    if (t < state.lastTime) {
        result = state.lastTime + kClockBackwardsStep;
        state.offset += result - t;
    }
    state.lastTime = result;
    return result;
}

int64_t readMonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void SystemClock::setPlatformClock(PlatformClock clock) {
    platformClock.store(clock != nullptr ? clock : &readSystemClock, std::memory_order_release);
}

double SystemClock::getCurrentTime() {
    const double p = readPlatformClock();
    ClockState& state = clockState();
    std::lock_guard<std::recursive_mutex> scope(state.lock);
    return advanceReading(state, p);
}

bool SystemClock::setCurrentTime(double seconds) {
    const double p = readPlatformClock();
    if (!(seconds <= p + kMaximumAdvanceSeconds)) {
        return false;
    }
    ClockState& state = clockState();
    std::lock_guard<std::recursive_mutex> scope(state.lock);
    const double now = advanceReading(state, p);
    if (now > seconds) {
        state.offset = 0.0;
        state.lastTime = 0.0;
    } else {
        state.offset = seconds - now;
        state.lastTime = seconds;
    }
    return true;
}

void SystemClock::resetCurrentTime() {
    ClockState& state = clockState();
    std::lock_guard<std::recursive_mutex> scope(state.lock);
    state.offset = 0.0;
    state.lastTime = 0.0;
}

int64_t SystemClock::getCurrentTimeMillis() {
    return static_cast<int64_t>(readPlatformClock() * 1000.0);
}

double SystemClock::getEventTime() {
    SetLastError(0);
    const ULONGLONG ticks = GetTickCount64();
    const DWORD error = GetLastError();
    if (error != 0) {
        throw Exception::fromWin32Error(error, kEventTimeFailed, String(U"Failed to get the event time: "));
    }
    return static_cast<double>(ticks) / 1000.0;
}

int SystemClock::toLocalTime(int64_t seconds, std::tm* out) {
    if (out == nullptr) {
        return kInvalidArgumentErrno;
    }
    const std::time_t value = static_cast<std::time_t>(seconds);
    errno = 0;
    if (localtime_r(&value, out) == nullptr) {
        return compat::win32::windowsErrno(errno != 0 ? errno : EOVERFLOW);
    }
    return 0;
}

String SystemClock::formatDateTime(double seconds) {
    std::tm parts{};
    // Truncation towards zero; a value outside int64 cannot be broken down.
    const bool representable = seconds > -9.2e18 && seconds < 9.2e18;
    const int error =
        representable ? toLocalTime(static_cast<int64_t>(seconds), &parts) : compat::win32::windowsErrno(EOVERFLOW);
    char text[160];
    if (error == 0) {
        std::snprintf(text, sizeof(text), "%04d/%02d/%02d %02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                      parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
    } else {
        std::snprintf(text, sizeof(text), "(localtime failed. arg: %lf, error: %s)", seconds,
                      compat::win32::windowsErrnoText(error));
    }
    return String::fromUtf8Text(text);
}

void SystemClock::sleepFor(double seconds) {
    const int64_t start = readMonotonicNanoseconds();
    int64_t target = start;
    const double span = seconds * 1000000000.0;
    if (span > 0.0) {
        const double limit = static_cast<double>(std::numeric_limits<int64_t>::max() - start);
        target = span >= limit ? std::numeric_limits<int64_t>::max() : start + static_cast<int64_t>(span);
    }
    for (;;) {
        const int64_t now = readMonotonicNanoseconds();
        if (now >= target) {
            return;
        }
        const int64_t remaining = target - now;
        const int64_t milliseconds =
            remaining > kOneDayNanoseconds ? kOneDayMilliseconds : (remaining + 999999) / 1000000;
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace brelo
