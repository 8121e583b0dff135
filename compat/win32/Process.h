#pragma once

#include <cstdint>

#include "compat/win32/Error.h"

// Process-wide settings made once at start-up: the library search path and DPI awareness.

using BOOL = int;
using DPI_AWARENESS_CONTEXT = intptr_t;

constexpr DPI_AWARENESS_CONTEXT DPI_AWARENESS_CONTEXT_UNAWARE = -1;
constexpr DPI_AWARENESS_CONTEXT DPI_AWARENESS_CONTEXT_SYSTEM_AWARE = -2;
constexpr DPI_AWARENESS_CONTEXT DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE = -3;
constexpr DPI_AWARENESS_CONTEXT DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 = -4;

// Sets the extra folder searched for libraries; an empty text removes the current folder
// from the search, null restores the default. Nothing is loaded by name here, so the
// setting is only recorded.
BOOL SetDllDirectoryW(const char16_t* pathName);
// The awareness can be set once per process; a second call fails with ERROR_ACCESS_DENIED.
BOOL SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT value);

namespace compat::win32 {

DPI_AWARENESS_CONTEXT getProcessDpiAwarenessContext();

}  // namespace compat::win32
