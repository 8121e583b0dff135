#pragma once

#include <string>

#include "compat/win32/Error.h"
#include "compat/win32/Types.h"

// The registry: keys under the predefined roots, kept in one file of the user's
// configuration folder ($XDG_CONFIG_HOME, else ~/.config: "brelo/registry"), rewritten
// atomically (a temporary file renamed over it) on every change. Key paths compare
// without regard to ASCII letter case, as on Windows. Statuses are Win32 error codes.

struct HKEY__;
using HKEY = HKEY__*;
using REGSAM = DWORD;
using LSTATUS = int32_t;

inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002));

constexpr DWORD REG_OPTION_NON_VOLATILE = 0x00000000;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_QWORD = 11;

LSTATUS RegCreateKeyExW(HKEY key, const char16_t* subKey, DWORD reserved, char16_t* keyClass, DWORD options,
                        REGSAM access, void* securityAttributes, HKEY* result, DWORD* disposition);
LSTATUS RegOpenKeyExW(HKEY key, const char16_t* subKey, DWORD options, REGSAM access, HKEY* result);
// Writes at most *size bytes of the value (the bytes of the stored value only: a shorter
// value leaves the rest of the buffer as it was); *size becomes the value's length.
// ERROR_MORE_DATA when the buffer is too small, ERROR_FILE_NOT_FOUND for a missing value.
LSTATUS RegQueryValueExW(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
LSTATUS RegSetValueExW(HKEY key, const char16_t* valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegCloseKey(HKEY key);

namespace compat::win32 {

// Tests: a key that may be read but not changed (opening it for KEY_SET_VALUE answers
// ERROR_ACCESS_DENIED), as a key with a restricting access list.
void setRegistryKeyReadOnly(HKEY root, const std::u16string& subKey, bool readOnly);
// Forgets what was loaded, so the next call reads the file again (tests that move the
// configuration folder).
void resetRegistryCache();

}  // namespace compat::win32
