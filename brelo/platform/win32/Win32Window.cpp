#include "brelo/platform/win32/Win32Window.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/Win32ControlDrawer.h"
#include "brelo/platform/win32/WindowProcedureListener.h"
#include "brelo/platform/win32/WindowTimerListener.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "compat/win32/Button.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"
#include "compat/winrt/xaml/DesktopWindowXamlSource.h"

namespace brelo {

struct Win32Window::XamlIsland {
    winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource source{nullptr};
    HWND window = nullptr;
};

namespace {

constexpr float kPercent = 100.0f;

// Only the main thread reaches it.
std::unordered_map<HWND, Win32Window*>& windowMap() {
    static std::unordered_map<HWND, Win32Window*> map;
    return map;
}

Exception win32Failure(uint64_t code, const String& text) {
    const DWORD error = GetLastError();
    return Exception::fromWin32Error(error, code, text + ErrorUtil::getStringFromWin32Error(error));
}

// NaN in either vector counts as a change.
bool differs(const Vector& a, const Vector& b) {
    return !(a.x == b.x) || !(a.y == b.y);
}

LONG_PTR readExtendedStyle(HWND hwnd) {
    SetLastError(ERROR_SUCCESS);
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (GetLastError() != ERROR_SUCCESS) {
        throw win32Failure(Win32Window::kErrorInvalidState, U"Failed to get the extended style from the window: ");
    }
    return style;
}

}  // namespace

Win32Window::Win32Window(void* module, String name)
    : module(module), name(std::move(name)),
      messageMapLock(std::make_unique<Lock>(String(this->name + U"MessageMapLock"))) {}

Win32Window::~Win32Window() {
    while (!xamlIslands.empty()) {
        removeXamlElement(xamlIslands.back()->window);
    }
    if (window != nullptr) {
        HWND handle = window;
        DestroyWindow(handle);
        windowMap().erase(handle);
        window = nullptr;
    }
    if (classAtom != 0) {
        UnregisterClassW(name.toWString().c_str(), module);
        classAtom = 0;
    }
    controlDrawers.clear();
}

void Win32Window::registerWindowClass() {
    if (classAtom != 0) {
        return;
    }
    std::u16string className = name.toWString();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXW);
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = module;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<const WCHAR*>(kIdcArrow));
    windowClass.lpszClassName = className.c_str();
    setUpWindowClass(windowClass);
    classAtom = RegisterClassExW(&windowClass);
    if (classAtom == 0) {
        throw win32Failure(kErrorFailedInitialize,
                           String(U"Failed to register the window class: ") + name + U", Detail: ");
    }
}

void Win32Window::setUpWindowClass(WNDCLASSEXW& windowClass) {}

void Win32Window::unregisterWindowClass() {
    if (classAtom != 0) {
        UnregisterClassW(name.toWString().c_str(), module);
        classAtom = 0;
    }
}

void Win32Window::createWindow(const String& title, DWORD style, DWORD exStyle, HWND parent, int x, int y, int width,
                               int height) {
    if (window != nullptr) {
        return;
    }
    if (!enabled) {
        style |= static_cast<DWORD>(WS_DISABLED);
    }
    HWND created = CreateWindowExW(exStyle, name.toWString().c_str(), title.toWString().c_str(),
                                   static_cast<LONG>(style), x, y, width, height, parent, nullptr, module, this);
    if (created == nullptr) {
        throw win32Failure(kErrorFailedInitialize, U"Failed to create the window: ");
    }
    window = created;
}

void Win32Window::destroyWindow() {
    if (window != nullptr) {
        DestroyWindow(window);
        window = nullptr;
    }
}

void Win32Window::releaseResources() {
    while (!xamlIslands.empty()) {
        removeXamlElement(xamlIslands.back()->window);
    }
}

HWND Win32Window::addXamlElement(const winrt::Windows::UI::Xaml::UIElement& element,
                                 winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource* source) {
    auto island = std::make_unique<XamlIsland>();
    try {
        island->source = winrt::Windows::UI::Xaml::Hosting::DesktopWindowXamlSource();
        island->source.AttachToWindow(window);
        island->window = island->source.WindowHandle();
        island->source.Content(element);
        element.UpdateLayout();
    } catch (const winrt::hresult_error& error) {
        if (island->source) {
            island->source.Close();
        }
        throw Exception::fromHresultError(error, kErrorFailedInitialize,
                                          String(U"Failed to add XAML UI element: ") +
                                              ErrorUtil::getStringFromHresultError(error));
    }
    if (source != nullptr) {
        *source = island->source;
    }
    HWND handle = island->window;
    xamlIslands.push_back(std::move(island));
    return handle;
}

void Win32Window::removeXamlElement(HWND island) {
    if (island == nullptr) {
        return;
    }
    auto found = std::find_if(xamlIslands.begin(), xamlIslands.end(),
                              [island](const std::unique_ptr<XamlIsland>& entry) { return entry->window == island; });
    if (found == xamlIslands.end()) {
        return;
    }
    std::unique_ptr<XamlIsland> entry = std::move(*found);
    xamlIslands.erase(found);
    try {
        entry->source.Close();
    } catch (const winrt::hresult_error&) {
        // Closing is best effort: the island goes away with the window in any case.
    }
}

LRESULT Win32Window::windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* object = create != nullptr ? static_cast<Win32Window*>(create->lpCreateParams) : nullptr;
        if (object == nullptr) {
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        windowMap()[hwnd] = object;
        LRESULT result = TRUE;
        if (object->handleMessageNcCreate(hwnd, wParam, lParam, &result)) {
            return result;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    auto found = windowMap().find(hwnd);
    if (found == windowMap().end()) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return found->second->handleMessage(hwnd, message, wParam, lParam);
}

Win32Window* Win32Window::fromHandle(HWND hwnd) {
    auto found = windowMap().find(hwnd);
    return found != windowMap().end() ? found->second : nullptr;
}

void Win32Window::getProcessWindows(std::vector<Win32Window*>* windows) {
    struct Search {
        DWORD processId;
        std::vector<HWND> found;
        bool failed = false;
        DWORD error = ERROR_SUCCESS;
    };
    Search search{GetCurrentProcessId(), {}};
    auto collect = [](HWND hwnd, LPARAM parameter) -> BOOL {
        auto* state = reinterpret_cast<Search*>(parameter);
        DWORD processId = 0;
        if (GetWindowThreadProcessId(hwnd, &processId) == 0) {
            state->failed = true;
            state->error = GetLastError();
            return FALSE;
        }
        if (processId == state->processId) {
            state->found.push_back(hwnd);
        }
        return TRUE;
    };
    EnumWindows(collect, reinterpret_cast<LPARAM>(&search));
    if (search.failed) {
        throw Exception::fromWin32Error(search.error, kErrorPlatform,
                                        String(U"Failed to get the process id of this app: ") +
                                            ErrorUtil::getStringFromWin32Error(search.error));
    }
    windows->clear();
    for (HWND hwnd : search.found) {
        if (Win32Window* window = fromHandle(hwnd)) {
            windows->push_back(window);
        }
    }
}

LRESULT Win32Window::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using Handler = bool (Win32Window::*)(HWND, WPARAM, LPARAM, LRESULT*);
    Handler handler = nullptr;
    switch (message) {
        case WM_CREATE: handler = &Win32Window::handleMessageCreate; break;
        case WM_DESTROY: handler = &Win32Window::handleMessageDestroy; break;
        case WM_MOVE: handler = &Win32Window::handleMessageMove; break;
        case WM_SIZE: handler = &Win32Window::handleMessageSize; break;
        case WM_SETFOCUS: handler = &Win32Window::handleMessageSetFocus; break;
        case WM_KILLFOCUS: handler = &Win32Window::handleMessageKillFocus; break;
        case WM_ENABLE: handler = &Win32Window::handleMessageEnable; break;
        case WM_CLOSE: handler = &Win32Window::handleMessageClose; break;
        case WM_SHOWWINDOW: handler = &Win32Window::handleMessageShowWindow; break;
        case WM_TIMER: handler = &Win32Window::handleMessageTimer; break;
        case WM_APP: handler = &Win32Window::handleMessageApp; break;
        case WM_DRAWITEM: handler = &Win32Window::handleMessageDrawItem; break;
        default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    bool handled;
    if (message == WM_DESTROY) {
        struct DropWindow {
            Win32Window* self;
            HWND hwnd;
            ~DropWindow() {
                if (hwnd == self->window) {
                    self->window = nullptr;
                    windowMap().erase(hwnd);
                }
            }
        } drop{this, hwnd};
        handled = (this->*handler)(hwnd, wParam, lParam, &result);
    } else {
        handled = (this->*handler)(hwnd, wParam, lParam, &result);
    }
    return handled ? result : DefWindowProcW(hwnd, message, wParam, lParam);
}

std::unique_ptr<Win32ControlDrawer> Win32Window::createControlDrawer(HWND, Win32Window*) {
    return nullptr;
}

Win32ControlDrawer* Win32Window::getControlDrawer(HWND control) const {
    if (control == nullptr) {
        return nullptr;
    }
    auto found = controlDrawers.find(control);
    return found != controlDrawers.end() ? found->second.get() : nullptr;
}

bool Win32Window::handleMessageDrawItem(HWND, WPARAM, LPARAM lParam, LRESULT* result) {
    const auto* drawItem = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (drawItem == nullptr) {
        return false;
    }
    auto found = controlDrawers.find(drawItem->hwndItem);
    if (found == controlDrawers.end()) {
        // A failed creation leaves no entry, so the next WM_DRAWITEM asks again.
        found = controlDrawers.emplace(drawItem->hwndItem, createControlDrawer(drawItem->hwndItem, this)).first;
    }
    if (found->second == nullptr) {
        return false;
    }
    found->second->handleDrawItem(drawItem);
    *result = TRUE;
    return true;
}

bool Win32Window::handleMessageNcCreate(HWND, WPARAM, LPARAM, LRESULT*) {
    return false;
}

bool Win32Window::handleMessageCreate(HWND, WPARAM, LPARAM, LRESULT*) {
    return false;
}

bool Win32Window::handleMessageClose(HWND, WPARAM, LPARAM, LRESULT*) {
    return false;
}

bool Win32Window::handleMessageDestroy(HWND, WPARAM, LPARAM, LRESULT*) {
    return false;
}

bool Win32Window::handleMessageShowWindow(HWND, WPARAM, LPARAM, LRESULT*) {
    return false;
}

bool Win32Window::handleMessageSetFocus(HWND, WPARAM, LPARAM, LRESULT*) {
    return false;
}

bool Win32Window::handleMessageKillFocus(HWND, WPARAM, LPARAM, LRESULT*) {
    return false;
}

void Win32Window::updatePosition(const Vector& newPosition) {
    if (differs(newPosition, position)) {
        Vector old = position;
        position = newPosition;
        onPositionChanged(newPosition, old);
    }
}

bool Win32Window::handleMessageMove(HWND hwnd, WPARAM, LPARAM, LRESULT*) {
    RECT rect{};
    if (!GetWindowRect(hwnd, &rect)) {
        throw win32Failure(kErrorInvalidState, U"Failed to get the rectangle of the window: ");
    }
    updatePosition(Vector(static_cast<float>(rect.left), static_cast<float>(rect.top)));
    return false;
}

bool Win32Window::handleMessageSize(HWND hwnd, WPARAM, LPARAM lParam, LRESULT*) {
    RECT rect{};
    if (!GetWindowRect(hwnd, &rect)) {
        throw win32Failure(kErrorInvalidState, U"Failed to get the rectangle of the window: ");
    }
    updatePosition(Vector(static_cast<float>(rect.left), static_cast<float>(rect.top)));
    Vector newWindowSize(static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top));
    if (differs(newWindowSize, windowSize)) {
        Vector old = windowSize;
        windowSize = newWindowSize;
        onWindowSizeChanged(newWindowSize, old);
    }
    Vector newClientSize(static_cast<float>(lParam & 0xFFFF), static_cast<float>((lParam >> 16) & 0xFFFF));
    if (differs(newClientSize, clientSize)) {
        Vector old = clientSize;
        clientSize = newClientSize;
        onClientSizeChanged(newClientSize, old);
    }
    return false;
}

bool Win32Window::handleMessageEnable(HWND, WPARAM wParam, LPARAM, LRESULT*) {
    bool newEnabled = wParam == TRUE;
    if (newEnabled != enabled) {
        enabled = newEnabled;
        onEnableChanged(newEnabled);
    }
    return false;
}

void Win32Window::setEnabled(bool value) {
    if (value == enabled) {
        return;
    }
    enabled = value;
    if (window != nullptr) {
        EnableWindow(window, value ? TRUE : FALSE);
        onEnableChanged(value);
    }
}

void Win32Window::updateScaleFactor() {
    if (window == nullptr) {
        return;
    }
    SetLastError(ERROR_SUCCESS);
    HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
    if (GetLastError() != ERROR_SUCCESS || monitor == nullptr) {
        return;
    }
    int percent = 0;
    if (GetScaleFactorForMonitor(monitor, &percent) != S_OK) {
        return;
    }
    float newScale = static_cast<float>(percent) / kPercent;
    if (newScale != scaleFactor) {
        float old = scaleFactor;
        scaleFactor = newScale;
        onScaleFactorChanged(newScale, old);
    }
}

int Win32Window::postMessage(WindowProcedureListener* listener, void* parameter) {
    if (listener == nullptr) {
        return 0;
    }
    int id;
    {
        LockScope scope(messageMapLock.get());
        id = lastMessageId == INT_MAX ? 1 : lastMessageId + 1;
        lastMessageId = id;
        messageMap[id] = PostedMessage{listener, parameter};
    }
    PostMessageW(window, WM_APP, static_cast<WPARAM>(id), 0);
    return id;
}

bool Win32Window::handleMessageApp(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto id = static_cast<int>(wParam);
    PostedMessage posted{};
    {
        LockScope scope(messageMapLock.get());
        auto found = messageMap.find(id);
        if (found == messageMap.end()) {
            return true;
        }
        posted = found->second;
        messageMap.erase(found);
    }
    if (!posted.listener->onWindowProcedureReceiveMessage(this, id, posted.parameter)) {
        {
            LockScope scope(messageMapLock.get());
            messageMap[id] = posted;
        }
        PostMessageW(window, WM_APP, wParam, lParam);
    }
    return true;
}

void* Win32Window::cancelMessage(int messageId) {
    if (messageId <= 0) {
        return nullptr;
    }
    LockScope scope(messageMapLock.get());
    auto found = messageMap.find(messageId);
    if (found == messageMap.end()) {
        return nullptr;
    }
    void* parameter = found->second.parameter;
    messageMap.erase(found);
    return parameter;
}

void Win32Window::removeMessages(WindowProcedureListener* listener, std::unordered_map<int, void*>& removed) {
    if (listener == nullptr) {
        return;
    }
    LockScope scope(messageMapLock.get());
    for (auto it = messageMap.begin(); it != messageMap.end();) {
        if (it->second.listener != listener) {
            ++it;
            continue;
        }
        if (it->second.parameter != nullptr) {
            removed[it->first] = it->second.parameter;
        }
        it = messageMap.erase(it);
    }
}

void Win32Window::startTimer(WindowTimerListener* listener, int parameter, double seconds, bool repeats) {
    for (const auto& [id, entry] : timers) {
        if (entry.listener == listener && entry.parameter == parameter) {
            return;
        }
    }
    int id = ++timerIdCounter;
    if (window == nullptr) {
        return;
    }
    auto milliseconds = static_cast<UINT>(seconds * 1000.0);
    if (SetTimer(window, static_cast<UINT_PTR>(id), milliseconds, nullptr) == 0) {
        throw win32Failure(kErrorInvalidState, U"Failed to start the timer: ");
    }
    timers[id] = TimerEntry{listener, parameter, seconds, repeats};
}

void Win32Window::stopTimer(WindowTimerListener* listener, int parameter) {
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.listener == listener && it->second.parameter == parameter) {
            KillTimer(window, static_cast<UINT_PTR>(it->first));
            timers.erase(it);
            return;
        }
    }
}

int Win32Window::newTimerId() {
    return ++timerIdCounter;
}

bool Win32Window::handleMessageTimer(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    auto id = static_cast<int>(wParam);
    auto found = timers.find(id);
    if (found == timers.end()) {
        return false;
    }
    TimerEntry entry = found->second;
    struct EndOneShot {
        Win32Window* self;
        int id;
        bool repeats;
        ~EndOneShot() {
            if (!repeats) {
                KillTimer(self->window, static_cast<UINT_PTR>(id));
                self->timers.erase(id);
            }
        }
    } end{this, id, entry.repeats};
    if (entry.listener != nullptr) {
        entry.listener->onWindowTimer(this, entry.parameter);
    } else {
        onTimer(entry.parameter);
    }
    return true;
}

bool Win32Window::calculateWindowSize(const Vector& size, Vector* outerSize) {
    if (outerSize == nullptr) {
        return false;
    }
    LONG style = 0;
    DWORD exStyle = 0;
    if (window != nullptr) {
        SetLastError(ERROR_SUCCESS);
        LONG_PTR value = GetWindowLongPtrW(window, GWL_STYLE);
        style = GetLastError() == ERROR_SUCCESS ? static_cast<LONG>(value) : 0;
        SetLastError(ERROR_SUCCESS);
        value = GetWindowLongPtrW(window, GWL_EXSTYLE);
        exStyle = GetLastError() == ERROR_SUCCESS ? static_cast<DWORD>(value) : 0;
    }
    RECT rect{0, 0, static_cast<LONG>(size.x), static_cast<LONG>(size.y)};
    if (!AdjustWindowRectEx(&rect, style, FALSE, exStyle)) {
        return false;
    }
    *outerSize = Vector(static_cast<float>(rect.right - rect.left), static_cast<float>(rect.bottom - rect.top));
    return true;
}

void Win32Window::setWindowAlpha(HWND hwnd, uint32_t alpha) {
    if (hwnd == nullptr || alpha >= kOpaqueAlphaLimit) {
        return;
    }
    LONG_PTR style = readExtendedStyle(hwnd);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style | WS_EX_LAYERED);
    if (!SetLayeredWindowAttributes(hwnd, 0, static_cast<BYTE>(alpha), LWA_ALPHA)) {
        throw win32Failure(kErrorInvalidState, U"Failed to set the attribute to the window: ");
    }
}

void Win32Window::clearLayeredStyle(HWND hwnd) {
    if (hwnd == nullptr) {
        return;
    }
    LONG_PTR style = readExtendedStyle(hwnd);
    SetWindowLongPtrW(hwnd, GWL_EXSTYLE, style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}

void Win32Window::setRoundedRegion(HWND hwnd, const Vector& size, int radius) {
    if (hwnd == nullptr || radius < 0) {
        return;
    }
    HRGN region = CreateRoundRectRgn(0, 0, static_cast<int>(size.x), static_cast<int>(size.y), 2 * radius,
                                     2 * radius);
    if (region == nullptr) {
        throw win32Failure(kErrorInvalidState, U"Failed to create the rounded region for the window: ");
    }
    if (SetWindowRgn(hwnd, region, FALSE) == 0) {
        throw win32Failure(kErrorInvalidState, U"Failed to set the rounded region to the window: ");
    }
}

}  // namespace brelo
