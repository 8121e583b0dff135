#pragma once

#include "compat/win32/Types.h"

// Window and thread timers. A due timer yields WM_TIMER when the queue has nothing
// else; one timer never has more than one WM_TIMER waiting.

using TIMERPROC = void (*)(HWND hwnd, UINT message, UINT_PTR id, DWORD time);

constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// With a null window the id is chosen here (an existing thread timer of that id is
// replaced); with a window, a timer of the same id is replaced. 0 on failure.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
