#pragma once

#include "compat/win32/Types.h"

// Keeping the display and the system awake. The request is recorded for the calling
// thread's process (no desktop session is told here).

constexpr DWORD ES_SYSTEM_REQUIRED = 0x00000001;
constexpr DWORD ES_DISPLAY_REQUIRED = 0x00000002;
constexpr DWORD ES_CONTINUOUS = 0x80000000;

// Returns the state before the call; 0 for flags outside the ones above.
DWORD SetThreadExecutionState(DWORD flags);

namespace compat::win32 {

// The continuous state last set (ES_CONTINUOUS with or without the required flags).
DWORD getExecutionState();

}  // namespace compat::win32
