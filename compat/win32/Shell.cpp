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

char16_t** CommandLineToArgvW(const char16_t* commandLine, int* count) {
    if (count == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::vector<std::u16string> arguments;
    const std::u16string line = commandLine != nullptr ? std::u16string(commandLine) : std::u16string();
    size_t i = 0;
    auto isBlank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (true) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        std::u16string argument;
        bool quoted = false;
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            if (line[i] == u'\\') {
                size_t slashes = 0;
                while (i < line.size() && line[i] == u'\\') {
                    ++slashes;
                    ++i;
                }
                if (i < line.size() && line[i] == u'"') {
                    argument.append(slashes / 2, u'\\');
                    if (slashes % 2 == 1) {
                        argument += u'"';
                        ++i;
                    }
                } else {
                    argument.append(slashes, u'\\');
                }
                continue;
            }
            if (line[i] == u'"') {
                if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
                    argument += u'"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            argument += line[i++];
        }
        arguments.push_back(std::move(argument));
    }
    size_t bytes = (arguments.size() + 1) * sizeof(char16_t*);
    for (const std::u16string& argument : arguments) {
        bytes += (argument.size() + 1) * sizeof(char16_t);
    }
    auto* block = static_cast<char16_t**>(std::malloc(bytes));
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* text = reinterpret_cast<char16_t*>(block + arguments.size() + 1);
    for (size_t k = 0; k < arguments.size(); ++k) {
        block[k] = text;
        std::memcpy(text, arguments[k].c_str(), (arguments[k].size() + 1) * sizeof(char16_t));
        text += arguments[k].size() + 1;
    }
    block[arguments.size()] = nullptr;
    *count = static_cast<int>(arguments.size());
    return block;
}

namespace {

std::mutex& appUserModelIdMutex() {
    static std::mutex mutex;
    return mutex;
}

std::u16string& appUserModelIdValue() {
    static std::u16string value;
    return value;
}

}  // namespace

HRESULT SetCurrentProcessExplicitAppUserModelID(const char16_t* identifier) {
    if (identifier == nullptr || identifier[0] == 0) {
        return E_INVALIDARG;
    }
    std::lock_guard<std::mutex> guard(appUserModelIdMutex());
    appUserModelIdValue() = identifier;
    return S_OK;
}

std::u16string compat::win32::getAppUserModelId() {
    std::lock_guard<std::mutex> guard(appUserModelIdMutex());
    return appUserModelIdValue();
}
