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


// The process's user model identifier: the window back end gives it to its top-level
// windows as their class. S_OK, or E_INVALIDARG for a null or empty identifier.
HRESULT SetCurrentProcessExplicitAppUserModelID(const char16_t* identifier);

namespace compat::win32 {

// What SetCurrentProcessExplicitAppUserModelID set; empty when nothing.
std::u16string getAppUserModelId();

// Tests: ShellExecuteW records the targets instead of starting a program.
void setShellExecuteRecording(bool recording);
std::vector<std::u16string> takeShellExecuteTargets();

}  // namespace compat::win32

// Splits a command line into arguments by the Windows rules: blanks (space, tab) separate
// arguments outside quotes; 2n backslashes before a quote give n backslashes and the quote
// opens or closes a quoted part, 2n+1 give n backslashes and a literal quote; inside
// quotes "" gives a literal quote; other backslashes are literal. Every token, the first
// included, follows these rules (the line is the program's arguments without its name).
// Returns one block to free with LocalFree, or null (ERROR_INVALID_PARAMETER) for a null
// count.
char16_t** CommandLineToArgvW(const char16_t* commandLine, int* count);
