#pragma once

#include <cstdint>

// Status codes of the native layer under the cryptography interface, and their
// conversion into Win32 error codes.

using NTSTATUS = int32_t;
using ULONG = uint32_t;

constexpr NTSTATUS STATUS_SUCCESS = 0;
constexpr NTSTATUS STATUS_INVALID_HANDLE = static_cast<NTSTATUS>(0xC0000008);
constexpr NTSTATUS STATUS_INVALID_PARAMETER = static_cast<NTSTATUS>(0xC000000D);
constexpr NTSTATUS STATUS_NO_MEMORY = static_cast<NTSTATUS>(0xC0000017);
constexpr NTSTATUS STATUS_BUFFER_TOO_SMALL = static_cast<NTSTATUS>(0xC0000023);
constexpr NTSTATUS STATUS_DATA_ERROR = static_cast<NTSTATUS>(0xC000003E);
constexpr NTSTATUS STATUS_NOT_SUPPORTED = static_cast<NTSTATUS>(0xC00000BB);
constexpr NTSTATUS STATUS_INVALID_BUFFER_SIZE = static_cast<NTSTATUS>(0xC0000206);
constexpr NTSTATUS STATUS_NOT_FOUND = static_cast<NTSTATUS>(0xC0000225);

constexpr bool NT_SUCCESS(NTSTATUS status) {
    return status >= 0;
}

// The Win32 error code of a status: every status the cryptography stand-in returns has
// its own code; any other status gives ERROR_MR_MID_NOT_FOUND (317), as on Windows.
// C linkage: the native layer exports it by name (GetProcAddress).
extern "C" ULONG RtlNtStatusToDosError(NTSTATUS status);
