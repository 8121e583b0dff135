#pragma once

#include "compat/win32/Types.h"

// Timer queues: each expiry calls the timer's callback on a thread of the queue (never
// the thread that created the timer). Timer resolution requests are counted (tests read
// the count) and change nothing here.

using BOOLEAN = uint8_t;
using ULONG = uint32_t;
using MMRESULT = UINT;
using WAITORTIMERCALLBACK = void (*)(void* parameter, BOOLEAN timerOrWaitFired);

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
constexpr ULONG WT_EXECUTEDEFAULT = 0x00000000;
constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

HANDLE CreateTimerQueue();
// dueTime and period in milliseconds; period 0 fires once, after which the timer stays
// until it is deleted.
BOOL CreateTimerQueueTimer(HANDLE* newTimer, HANDLE timerQueue, WAITORTIMERCALLBACK callback, void* parameter,
                           DWORD dueTime, DWORD period, ULONG flags);
// With INVALID_HANDLE_VALUE as completion event, returns only after a callback of the
// timer that is running has finished; with null, at once.
BOOL DeleteTimerQueueTimer(HANDLE timerQueue, HANDLE timer, HANDLE completionEvent);
// Deletes the queue and its timers, waiting for a running callback.
BOOL DeleteTimerQueueEx(HANDLE timerQueue, HANDLE completionEvent);

MMRESULT timeBeginPeriod(UINT period);
MMRESULT timeEndPeriod(UINT period);

namespace compat::win32 {

// The clock moved (tests): every queue looks at its timers again.
void wakeTimerQueues();
// timeBeginPeriod calls not yet ended by timeEndPeriod.
int getTimerResolutionRequests();
// Tests: the next count timeBeginPeriod calls fail with TIMERR_NOCANDO.
void failNextTimerResolutionRequests(int count);

}  // namespace compat::win32
