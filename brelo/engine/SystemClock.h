#pragma once

#include <cstdint>
#include <ctime>

#include "brelo/engine/String.h"

namespace brelo {

// The framework's one source of time. getCurrentTime never runs backwards and can be moved
// forward to a time recorded in a drawing file; input events use the separate event time.
class SystemClock {
public:
    static constexpr uint64_t kEventTimeFailed = 0x4001001000000000ULL;
    // A drawing file may move the clock at most this far past the real clock: a damaged or
    // crafted file must not push every later time stamp into the future.
    static constexpr double kMaximumAdvanceSeconds = 86400.0;

    // Seconds since 1970 of the system's UTC wall clock; replaceable so that tests can run
    // the clock by hand (null restores the system clock).
    using PlatformClock = double (*)();
    static void setPlatformClock(PlatformClock clock);

    static double getCurrentTime();
    // Moves the clock forward to seconds, or drops any adjustment when seconds lies in the
    // past. A time more than kMaximumAdvanceSeconds past the real clock is refused: nothing
    // changes and the result is false.
    static bool setCurrentTime(double seconds);
    static void resetCurrentTime();
    static int64_t getCurrentTimeMillis();
    // Seconds since the system started.
    static double getEventTime();
    // The C library's local-time conversion; 22 (EINVAL) for a null output.
    static int toLocalTime(int64_t seconds, std::tm* out);
    static String formatDateTime(double seconds);
    static void sleepFor(double seconds);
};

}  // namespace brelo
