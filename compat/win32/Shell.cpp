#include "compat/win32/Shell.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "compat/win32/Error.h"
#include "compat/win32/Utf.h"

extern char** environ;

namespace {

constexpr size_t kMaxPath = 260;
// ShellExecuteW's "no association" answer and its smallest success value.
constexpr uintptr_t kNoAssociation = 31;
constexpr uintptr_t kSuccess = 42;

std::mutex shellMutex;
bool recording = false;
std::vector<std::u16string> recordedTargets;

}  // namespace

BOOL PathRemoveFileSpecW(char16_t* path) {
    if (path == nullptr) {
        return FALSE;
    }
    std::u16string text(path);
    size_t slash = text.rfind(u'/');
    if (slash == std::u16string::npos) {
        if (text.empty()) {
            return FALSE;
        }
        path[0] = 0;
        return TRUE;
    }
    // The root keeps its separator.
    size_t end = slash == 0 ? 1 : slash;
    if (end == text.size()) {
        return FALSE;
    }
    path[end] = 0;
    return TRUE;
}

BOOL PathAppendW(char16_t* path, const char16_t* more) {
    if (path == nullptr || more == nullptr) {
        return FALSE;
    }
    std::u16string text(path);
    std::u16string tail(more);
    while (!tail.empty() && tail.front() == u'/') {
        tail.erase(0, 1);
    }
    if (!text.empty() && text.back() != u'/' && !tail.empty()) {
        text += u'/';
    }
    text += tail;
    if (text.size() >= kMaxPath) {
        SetLastError(ERROR_FILENAME_EXCED_RANGE);
        return FALSE;
    }
    std::memcpy(path, text.c_str(), (text.size() + 1) * sizeof(char16_t));
    return TRUE;
}

void* ShellExecuteW(HWND hwnd, const char16_t* operation, const char16_t* file, const char16_t* parameters,
                    const char16_t* directory, int showCommand) {
    if (file == nullptr || file[0] == 0) {
        return reinterpret_cast<void*>(kNoAssociation);
    }
    {
        std::lock_guard<std::mutex> guard(shellMutex);
        if (recording) {
            recordedTargets.emplace_back(file);
            return reinterpret_cast<void*>(kSuccess);
        }
    }
    std::string target = compat::win32::toUtf8(file);
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) {
        return reinterpret_cast<void*>(kNoAssociation);
    }
    // xdg-open hands the target over and ends at once; reaping it keeps no zombie.
    int status = 0;
    waitpid(child, &status, 0);
    return reinterpret_cast<void*>(kSuccess);
}

namespace compat::win32 {

void setShellExecuteRecording(bool on) {
    std::lock_guard<std::mutex> guard(shellMutex);
    recording = on;
    recordedTargets.clear();
}

std::vector<std::u16string> takeShellExecuteTargets() {
    std::lock_guard<std::mutex> guard(shellMutex);
    return std::move(recordedTargets);
}

}  // namespace compat::win32
