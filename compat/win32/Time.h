#pragma once

#include <cstdint>

// The system's millisecond clock (time since start, wrapping after 49.7 days for the
// 32-bit form). Message times and timers run on it.

using DWORD = uint32_t;
using ULONGLONG = uint64_t;

DWORD GetTickCount();
ULONGLONG GetTickCount64();

namespace compat::win32 {

// Moves the clock forward, for tests of timers: due timers fire at the next look at the
// message queue without waiting for real time to pass.
void advanceTickCount(DWORD milliseconds);
// Stops the clock's real-time part, so that only advanceTickCount moves it: for tests that
// measure progress at exact times, which a busy machine otherwise shifts. Thawing lets
// real time in again (the clock then jumps forward by the time it stood still).
void setTickCountFrozen(bool frozen);

// The clock frozen for the life of the object.
class FrozenTickCount {
public:
    FrozenTickCount() { setTickCountFrozen(true); }
    ~FrozenTickCount() { setTickCountFrozen(false); }
    FrozenTickCount(const FrozenTickCount&) = delete;
    FrozenTickCount& operator=(const FrozenTickCount&) = delete;
};

}  // namespace compat::win32
