#include "compat/win32/Process.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

std::mutex settingsMutex;
std::u16string dllDirectory;
bool dllDirectorySet = false;
std::atomic<DPI_AWARENESS_CONTEXT> dpiAwareness{DPI_AWARENESS_CONTEXT_UNAWARE};
std::atomic<bool> dpiAwarenessSet{false};

}  // namespace

BOOL SetDllDirectoryW(const char16_t* pathName) {
    std::lock_guard<std::mutex> guard(settingsMutex);
    dllDirectorySet = pathName != nullptr;
    dllDirectory = pathName != nullptr ? pathName : u"";
    return 1;
}

BOOL SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT value) {
    if (value > DPI_AWARENESS_CONTEXT_UNAWARE || value < DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (dpiAwarenessSet.exchange(true)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    dpiAwareness = value;
    return 1;
}

namespace compat::win32 {

DPI_AWARENESS_CONTEXT getProcessDpiAwarenessContext() {
    return dpiAwareness;
}

}  // namespace compat::win32
