#include "brelo/runtime/BreloApplication.h"

#include <atomic>
#include <vector>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/net/Downloader.h"
#include "brelo/net/NetworkManager.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/Win32Util.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/BuildVersion.h"
#include "brelo/thread/MemoryManager.h"
#include "compat/win32/Error.h"
#include "compat/win32/Mutex.h"
#include "compat/win32/Security.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Window.h"

namespace brelo {

namespace {

constexpr int32_t kVersionCodeScale = 100;

std::atomic<BreloApplication*> applicationInstance{nullptr};

}  // namespace

BreloApplication::BreloApplication()
    : networkManager(std::make_unique<NetworkManager>()), memoryManager(std::make_unique<MemoryManager>()) {
    MemoryManager::setInstance(memoryManager.get());
    mainThreadId = GetCurrentThreadId();
    BreloApplication::collectApplicationInformation();
}

BreloApplication::~BreloApplication() {
    mainThreadId = 0;
    if (MemoryManager::getInstance() == memoryManager.get()) {
        MemoryManager::setInstance(nullptr);
    }
    memoryManager.reset();
    networkManager.reset();
    downloader.reset();
}

BreloApplication* BreloApplication::getInstance() {
    return applicationInstance.load();
}

bool BreloApplication::hasInstance() {
    return applicationInstance.load() != nullptr;
}

void BreloApplication::setInstance(BreloApplication* application) {
    applicationInstance.store(application);
}

void BreloApplication::setDownloader(std::unique_ptr<Downloader> value) {
    downloader = std::move(value);
}

void BreloApplication::collectApplicationInformation() {
    std::u16string path;
    if (!Win32Util::getModuleFilePath(nullptr, &path)) {
        const DWORD error = GetLastError();
        throw Exception::fromWin32Error(error, kErrorFailedInitialize,
                                        String(U"Failed to get the module path of this application: ") +
                                            ErrorUtil::getStringFromWin32Error(error));
    }
    modulePath = String(path);
    // The executable carries no version resource here: the build's version stands in for it.
    productName = String(build::kProductName);
    displayName = productName;
    versionName = String(build::kVersionText);
    fileVersion = String(build::kVersionText);
    versionCode = (build::kVersionMajor * kVersionCodeScale + build::kVersionMinor) * kVersionCodeScale +
                  build::kVersionPatch;
    readElevation();
}

void BreloApplication::readElevation() {
    elevated = false;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return;
    }
    TOKEN_ELEVATION elevation{};
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    DWORD length = 0;
    const bool read = GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &length) &&
                      GetTokenInformation(token, TokenElevationType, &type, sizeof type, &length);
    CloseHandle(token);
    elevated = read && elevation.TokenIsElevated != 0 && type != TokenElevationTypeLimited;
}

std::unique_ptr<BreloWindow> BreloApplication::createMainWindow(void* moduleInstance) {
    return createWindow(moduleInstance);
}

int BreloApplication::getActivationState() {
    std::vector<Win32Window*> windows;
    Win32Window::getProcessWindows(&windows);
    if (windows.empty()) {
        return kActivationHidden;
    }
    SetLastError(ERROR_SUCCESS);
    HWND foreground = GetForegroundWindow();
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS) {
        throw Exception::fromWin32Error(
            error, kErrorPlatform, String(U"Failed to get the foreground window: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    bool anyShown = false;
    for (Win32Window* window : windows) {
        HWND native = window->getWindow();
        if (native == nullptr) {
            continue;
        }
        if (native == foreground) {
            return kActivationActive;
        }
        if (!IsIconic(native)) {
            anyShown = true;
        }
    }
    return anyShown ? kActivationInactive : kActivationHidden;
}

void BreloApplication::closeAllWindows() {
    std::vector<Win32Window*> windows;
    Win32Window::getProcessWindows(&windows);
    std::vector<HWND> natives;
    for (Win32Window* window : windows) {
        if (window->getWindow() != nullptr) {
            natives.push_back(window->getWindow());
        }
    }
    // By handle: a window closed by the message is gone before the next one is asked.
    for (HWND native : natives) {
        SendMessageW(native, WM_CLOSE, 0, 0);
    }
}

}  // namespace brelo
