#pragma once

#include <cstdint>

// Thread and process identity.

using DWORD = uint32_t;

// Never 0 for a live thread; unique among the threads alive in the process.
DWORD GetCurrentThreadId();
DWORD GetCurrentProcessId();
