#pragma once

#include "compat/win32/Types.h"

// Named mutexes between processes: a lock file "<runtime folder>/<name>.lock" held with
// flock. A mutex that another handle (of any process) holds already is opened without
// ownership and reported with ERROR_ALREADY_EXISTS, as for a named mutex that exists.

HANDLE CreateMutexW(void* attributes, BOOL initialOwner, const char16_t* name);
BOOL ReleaseMutex(HANDLE mutex);
BOOL CloseHandle(HANDLE handle);
