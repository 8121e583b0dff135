#pragma once

#include <cstdint>
#include <string>

#include "compat/win32/Error.h"
#include "compat/win32/Types.h"

// Modules: the executable's path, resource-only modules and exports of the native layer.
//
// A resource-only module "<folder>/<Name>.dll" stands for the folder
// "<folder>/data/<Name>/": its file "resources.index" lists one resource per line as
// "<type> <id> <file name>" (type: a number such as 10 or 23, or a name such as PNG), and
// each resource is that file's bytes, mapped read-only on first load and kept until the
// module is freed.

using HINSTANCE = HMODULE;
using HRSRC = void*;
using HGLOBAL = void*;
using FARPROC = void (*)();

constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
constexpr DWORD LOAD_LIBRARY_AS_DATAFILE_EXCLUSIVE = 0x00000040;
constexpr DWORD LOAD_LIBRARY_AS_IMAGE_RESOURCE = 0x00000020;

constexpr uint16_t kRtRcdata = 10;
constexpr uint16_t kRtHtml = 23;

// An integer resource id or type where a name may stand: only the low 16 bits count.
inline const char16_t* MAKEINTRESOURCEW(uintptr_t id) {
    return reinterpret_cast<const char16_t*>(static_cast<uintptr_t>(static_cast<uint16_t>(id)));
}
inline bool IS_INTRESOURCE(const char16_t* name) {
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}
inline const char16_t* const RT_RCDATA = MAKEINTRESOURCEW(kRtRcdata);
inline const char16_t* const RT_HTML = MAKEINTRESOURCEW(kRtHtml);

// module null: the executable. A result equal to size means the path was cut to size - 1
// units (last error ERROR_INSUFFICIENT_BUFFER).
DWORD GetModuleFileNameW(HMODULE module, char16_t* fileName, DWORD size);
UINT GetSystemDirectoryW(char16_t* buffer, UINT size);
// Only the native layer (see GetModuleHandleW) loads as code; anything else fails with
// ERROR_MOD_NOT_FOUND.
HMODULE LoadLibraryW(const char16_t* fileName);
HMODULE LoadLibraryExW(const char16_t* fileName, HANDLE file, DWORD flags);
BOOL FreeLibrary(HMODULE module);
FARPROC GetProcAddress(HMODULE module, const char* procName);

HRSRC FindResourceW(HMODULE module, const char16_t* name, const char16_t* type);
DWORD SizeofResource(HMODULE module, HRSRC resource);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL data);

namespace compat::win32 {

// Tests: the executable path GetModuleFileNameW reports (empty: the real one).
void setModuleFileNameForTesting(const std::u16string& path);
// How many times the resource calls looked something up or mapped a file, for tests of
// the callers' caches.
uint64_t getResourceCallCount();

}  // namespace compat::win32
