#pragma once

#include <string>
#include <vector>

#include "compat/win32/Com.h"
#include "compat/win32/Types.h"

// Path text helpers, opening documents with their default program, COM task memory.
// Paths here are POSIX paths: '/' separates their components.

// Removes the last component; TRUE when something was removed.
BOOL PathRemoveFileSpecW(char16_t* path);
// Joins more to path with one separator; the result must fit in 260 units (MAX_PATH)
// as on Windows. FALSE when it does not.
BOOL PathAppendW(char16_t* path, const char16_t* more);

// Opens the file or address with the desktop's default program ("xdg-open", started
// with an argument vector, never through a shell). Results above 32 are success.
void* ShellExecuteW(HWND hwnd, const char16_t* operation, const char16_t* file, const char16_t* parameters,
                           const char16_t* directory, int showCommand);


namespace compat::win32 {

// Tests: ShellExecuteW records the targets instead of starting a program.
void setShellExecuteRecording(bool recording);
std::vector<std::u16string> takeShellExecuteTargets();

}  // namespace compat::win32
