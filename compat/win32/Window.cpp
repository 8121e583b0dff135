#include "compat/win32/Window.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "compat/win32/Button.h"
#include "compat/win32/Gdi.h"
#include "compat/win32/Keyboard.h"
#include "compat/win32/MessageBoxPresenter.h"
#include "compat/win32/MessageQueue.h"
#include "compat/win32/Thread.h"
#include "compat/win32/WindowDirectory.h"
#include "compat/win32/WindowManager.h"

using namespace compat::win32;

namespace {

// Messages the manager sends itself to run an operation on a window's own thread.
constexpr UINT kCallShowWindow = 0x03F0;
constexpr UINT kCallSetForeground = 0x03F1;

constexpr int kMonitorWidth = 1920;
constexpr int kMonitorHeight = 1080;
constexpr int kTaskbarHeight = 40;
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr int kDefaultOffset = 32;
constexpr int kCaptionHeight = 23;
constexpr int kSizingBorder = 8;
constexpr int kThinBorder = 3;
constexpr int kMinTrackWidth = 136;
constexpr int kMinTrackHeight = 39;
constexpr BYTE kOpaque = 255;


struct ClassRecord {
    std::u16string name;
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    HICON icon = nullptr;
};

struct WindowRecord {
    HWND handle = nullptr;
    std::u16string className;
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;
    HICON classIcon = nullptr;
    DWORD threadId = 0;
    HWND parent = nullptr;
    // The control id of a child window (the menu argument of its creation).
    LONG_PTR id = 0;
    LONG style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    void* font = nullptr;
    // Window rectangle: screen pixels for a top-level window, the parent's client
    // coordinates for a child.
    RECT rect{};
    RECT normalRect{};
    bool visible = false;
    bool enabled = true;
    bool minimized = false;
    bool maximized = false;
    bool needsPaint = false;
    bool destroying = false;
    // What WM_SIZE and WM_MOVE last told the window.
    LONG sentWidth = -1;
    LONG sentHeight = -1;
    LONG sentX = INT32_MIN;
    LONG sentY = INT32_MIN;
    WindowEffects effects{false, kOpaque, false, RECT{}, 0};
    std::vector<HWND> children;  // top of the z-order first
    // A window of another process: reached through the window directory.
    bool foreign = false;
    DWORD processId = 0;
    uint64_t remoteHandle = 0;
};

struct RoundRegion {
    RECT rect;
    int radius;
};

class Manager final : public WindowBackend {
public:
    std::mutex mutex;
    std::map<std::pair<std::u16string, HINSTANCE>, ClassRecord> classes;
    std::map<HWND, std::shared_ptr<WindowRecord>> windows;
    std::vector<HWND> topLevel;  // top of the z-order first
    uintptr_t nextHandle = 0x10000;
    HWND foreground = nullptr;
    HWND focus = nullptr;
    std::vector<RecordedMessageBox> messageBoxes;
    std::deque<int> messageBoxAnswers;
    bool userObjectFailure = false;

    std::shared_ptr<WindowRecord> find(HWND hwnd) {
        auto found = windows.find(hwnd);
        return found != windows.end() && !found->second->foreign ? found->second : nullptr;
    }
    std::shared_ptr<WindowRecord> findAny(HWND hwnd) {
        auto found = windows.find(hwnd);
        return found != windows.end() ? found->second : nullptr;
    }

    DWORD getWindowThreadId(HWND hwnd) override {
        std::lock_guard<std::mutex> guard(mutex);
        auto record = find(hwnd);
        return record ? record->threadId : 0;
    }

    LRESULT callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    HWND findWindowToPaint(DWORD threadId, HWND filter) override {
        std::lock_guard<std::mutex> guard(mutex);
        for (auto& entry : windows) {
            WindowRecord& record = *entry.second;
            if (record.foreign || record.threadId != threadId || !record.needsPaint || record.destroying) {
                continue;
            }
            if (filter != nullptr && filter != record.handle) {
                continue;
            }
            if (isShownLocked(record)) {
                return record.handle;
            }
        }
        return nullptr;
    }

    bool sendToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    bool isShownLocked(const WindowRecord& record) {
        const WindowRecord* current = &record;
        while (current != nullptr) {
            if (!current->visible) {
                return false;
            }
            if (current->parent == nullptr) {
                return true;
            }
            auto parent = find(current->parent);
            current = parent.get();
        }
        return false;
    }
};

Manager& manager() {
    static auto* instance = [] {
        auto* created = new Manager();
        // The system's own class, which windows of any module may use.
        std::u16string name = u"Static";
        created->classes[std::make_pair(name, nullptr)] = ClassRecord{name, nullptr, DefWindowProcW, 0};
        std::u16string button = u"Button";
        created->classes[std::make_pair(button, nullptr)] =
            ClassRecord{button, nullptr, compat::win32::buttonWindowProcedure, 0};
        return created;
    }();
    return *instance;
}

std::atomic<NativeWindowHost*> nativeHost{nullptr};
std::atomic<bool> mouseInPointer{false};

void installBackend() {
    if (getWindowBackend() != &manager()) {
        setWindowBackend(&manager());
    }
}

RECT frameInsets(LONG style) {
    if ((style & WS_CAPTION) == WS_CAPTION) {
        int border = (style & WS_THICKFRAME) != 0 ? kSizingBorder : kThinBorder;
        return RECT{border, kCaptionHeight + border, border, border};
    }
    if ((style & WS_THICKFRAME) != 0) {
        return RECT{kSizingBorder, kSizingBorder, kSizingBorder, kSizingBorder};
    }
    return RECT{0, 0, 0, 0};
}

RECT clientOf(const WindowRecord& record) {
    RECT insets = frameInsets(record.style);
    RECT client{record.rect.left + insets.left, record.rect.top + insets.top, record.rect.right - insets.right,
                record.rect.bottom - insets.bottom};
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// The screen position of the parent's client area (0, 0 for a top-level window).
POINT parentOrigin(Manager& m, const WindowRecord& record) {
    POINT origin{0, 0};
    HWND parent = record.parent;
    while (parent != nullptr) {
        auto parentRecord = m.find(parent);
        if (!parentRecord) {
            break;
        }
        RECT client = clientOf(*parentRecord);
        origin.x += client.left;
        origin.y += client.top;
        parent = parentRecord->parent;
    }
    return origin;
}

LPARAM makePoint(LONG x, LONG y) {
    return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

void failInvalidWindow() {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
}

// Sends WM_SIZE and WM_MOVE for what changed since the window was last told.
void sendGeometry(HWND hwnd) {
    Manager& m = manager();
    LONG width;
    LONG height;
    LONG x;
    LONG y;
    bool sizeChanged;
    bool moved;
    WPARAM state;
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        auto record = m.find(hwnd);
        if (!record) {
            return;
        }
        // A child's rectangle is kept in its parent's client coordinates already, as
        // WM_MOVE reports it.
        RECT client = clientOf(*record);
        width = record->minimized ? 0 : client.right - client.left;
        height = record->minimized ? 0 : client.bottom - client.top;
        x = client.left;
        y = client.top;
        state = record->minimized ? SIZE_MINIMIZED : record->maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
        sizeChanged = width != record->sentWidth || height != record->sentHeight;
        moved = x != record->sentX || y != record->sentY;
        record->sentWidth = width;
        record->sentHeight = height;
        record->sentX = x;
        record->sentY = y;
    }
    if (sizeChanged) {
        SendMessageW(hwnd, WM_SIZE, state, makePoint(width, height));
    }
    if (moved) {
        SendMessageW(hwnd, WM_MOVE, 0, makePoint(x, y));
    }
}

void moveNative(HWND hwnd) {
    NativeWindowHost* host = nativeHost.load();
    if (host == nullptr) {
        return;
    }
    RECT client;
    {
        std::lock_guard<std::mutex> guard(manager().mutex);
        auto record = manager().find(hwnd);
        if (!record) {
            return;
        }
        client = clientOf(*record);
    }
    host->moveNativeWindow(hwnd, client);
}

void invalidate(HWND hwnd) {
    DWORD threadId = 0;
    {
        std::lock_guard<std::mutex> guard(manager().mutex);
        auto record = manager().find(hwnd);
        if (!record) {
            return;
        }
        record->needsPaint = true;
        threadId = record->threadId;
    }
    wakeThread(threadId);
}

bool isOwnThread(HWND hwnd, DWORD* threadId) {
    *threadId = manager().getWindowThreadId(hwnd);
    return *threadId == GetCurrentThreadId();
}

void activate(HWND hwnd) {
    Manager& m = manager();
    HWND previous;
    bool minimized;
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        auto record = m.find(hwnd);
        if (!record || m.foreground == hwnd) {
            return;
        }
        previous = m.foreground;
        minimized = record->minimized;
        m.foreground = hwnd;
    }
    if (previous != nullptr) {
        SendMessageW(previous, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hwnd));
    } else {
        SendMessageW(hwnd, WM_ACTIVATEAPP, TRUE, 0);
    }
    SendMessageW(hwnd, WM_ACTIVATE, static_cast<WPARAM>(WA_ACTIVE) | (minimized ? (1u << 16) : 0),
                 reinterpret_cast<LPARAM>(previous));
    SetFocus(hwnd);
}

void deactivate(HWND hwnd) {
    Manager& m = manager();
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        if (m.foreground != hwnd) {
            return;
        }
        m.foreground = nullptr;
    }
    SendMessageW(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(hwnd, WM_ACTIVATEAPP, FALSE, 0);
    SetFocus(nullptr);
}

void collectTree(Manager& m, HWND hwnd, std::vector<HWND>* preOrder) {
    preOrder->push_back(hwnd);
    auto record = m.find(hwnd);
    if (!record) {
        return;
    }
    for (HWND child : record->children) {
        collectTree(m, child, preOrder);
    }
}

bool remoteCall(const WindowRecord& record, WindowRequestKind kind, WPARAM wParam, int64_t* result) {
    WindowRequest request;
    request.kind = kind;
    request.target = record.remoteHandle;
    request.wParam = wParam;
    return sendRemoteRequest(record.processId, request, result);
}

}  // namespace

LRESULT Manager::callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallShowWindow) {
        return ShowWindow(hwnd, static_cast<int>(wParam));
    }
    if (message == kCallSetForeground) {
        return SetForegroundWindow(hwnd);
    }
    WNDPROC procedure;
    {
        std::lock_guard<std::mutex> guard(mutex);
        auto record = find(hwnd);
        if (!record) {
            return 0;
        }
        procedure = record->procedure;
    }
    return procedure != nullptr ? procedure(hwnd, message, wParam, lParam) : DefWindowProcW(hwnd, message, wParam, lParam);
}

bool Manager::sendToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    std::shared_ptr<WindowRecord> record;
    {
        std::lock_guard<std::mutex> guard(mutex);
        auto found = windows.find(hwnd);
        if (found == windows.end() || !found->second->foreign) {
            return false;
        }
        record = found->second;
    }
    if (message != WM_COPYDATA || lParam == 0) {
        // Only the data copy crosses processes: other messages carry pointers.
        *result = 0;
        return true;
    }
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    WindowRequest request;
    request.kind = WindowRequestKind::CopyData;
    request.target = record->remoteHandle;
    request.wParam = wParam;
    request.dwData = copy->dwData;
    if (copy->cbData > kMaxCopyDataBytes || (copy->cbData > 0 && copy->lpData == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        *result = 0;
        return true;
    }
    const auto* bytes = static_cast<const uint8_t*>(copy->lpData);
    request.data.assign(bytes, bytes + copy->cbData);
    int64_t answer = 0;
    if (!sendRemoteRequest(record->processId, request, &answer)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        answer = 0;
    }
    *result = static_cast<LRESULT>(answer);
    return true;
}

ATOM RegisterClassExW(const WNDCLASSEXW* windowClass) {
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXW) || windowClass->lpszClassName == nullptr ||
        windowClass->lpszClassName[0] == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    installBackend();
    Manager& m = manager();
    std::lock_guard<std::mutex> guard(m.mutex);
    // Classes of an application are kept per module, as on Windows.
    std::pair<std::u16string, HINSTANCE> key(windowClass->lpszClassName, windowClass->hInstance);
    if (m.classes.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    m.classes[key] = ClassRecord{key.first, windowClass->hInstance, windowClass->lpfnWndProc, windowClass->style,
                                 windowClass->hIcon};
    // Atoms of registered classes start at 0xC000.
    static ATOM nextAtom = 0xC000;
    return nextAtom++;
}

BOOL UnregisterClassW(const WCHAR* className, HINSTANCE instance) {
    if (className == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Manager& m = manager();
    std::lock_guard<std::mutex> guard(m.mutex);
    std::u16string name(className);
    auto found = m.classes.find(std::make_pair(name, instance));
    if (found == m.classes.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    for (auto& entry : m.windows) {
        if (!entry.second->foreign && entry.second->className == name && entry.second->instance == instance) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    }
    m.classes.erase(found);
    return TRUE;
}

HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* windowName, LONG style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* parameter) {
    installBackend();
    Manager& m = manager();
    auto record = std::make_shared<WindowRecord>();
    HWND hwnd;
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        auto found = className != nullptr ? m.classes.find(std::make_pair(std::u16string(className), instance))
                                          : m.classes.end();
        if (found == m.classes.end() && className != nullptr) {
            found = std::find_if(m.classes.begin(), m.classes.end(),
                                 [className](const auto& entry) { return entry.first.first == className; });
        }
        if (found == m.classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if (parent != nullptr && !m.find(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        if ((style & WS_CHILD) != 0 && parent == nullptr) {
            // A child needs a parent (Windows: ERROR_TLW_WITH_WSCHILD).
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        hwnd = reinterpret_cast<HWND>(m.nextHandle);
        m.nextHandle += 2;
        record->handle = hwnd;
        record->className = found->second.name;
        record->instance = found->second.instance;
        record->procedure = found->second.procedure;
        record->classIcon = found->second.icon;
        record->threadId = GetCurrentThreadId();
        record->parent = (style & WS_CHILD) != 0 ? parent : nullptr;
        record->id = record->parent != nullptr ? reinterpret_cast<LONG_PTR>(menu) : 0;
        record->style = style & ~WS_VISIBLE;
        record->exStyle = exStyle;
        record->text = windowName != nullptr ? windowName : u"";
        record->enabled = (style & WS_DISABLED) == 0;
        bool topLevel = record->parent == nullptr;
        size_t count = m.topLevel.size();
        int left = x == CW_USEDEFAULT ? (topLevel ? kDefaultOffset * static_cast<int>(1 + count % 8) : 0) : x;
        int top = x == CW_USEDEFAULT ? left : y;
        int w = width == CW_USEDEFAULT ? (topLevel ? kDefaultWidth : 0) : std::max(width, 0);
        int h = width == CW_USEDEFAULT ? (topLevel ? kDefaultHeight : 0) : std::max(height, 0);
        record->rect = RECT{left, top, left + w, top + h};
        record->normalRect = record->rect;
        m.windows[hwnd] = record;
        if (topLevel) {
            m.topLevel.insert(m.topLevel.begin(), hwnd);
        } else {
            m.find(parent)->children.insert(m.find(parent)->children.begin(), hwnd);
        }
    }
    currentMessageQueue();
    if (NativeWindowHost* host = nativeHost.load()) {
        RECT client;
        {
            std::lock_guard<std::mutex> guard(m.mutex);
            client = clientOf(*record);
        }
        host->createNativeWindow(hwnd, record->parent, client, record->text);
        if (record->parent == nullptr && record->classIcon != nullptr) {
            host->setNativeWindowIcon(hwnd, record->classIcon);
        }
    }
    CREATESTRUCTW create{parameter, instance, menu, parent, static_cast<int>(record->rect.bottom - record->rect.top),
                         static_cast<int>(record->rect.right - record->rect.left), static_cast<int>(record->rect.top),
                         static_cast<int>(record->rect.left), style, windowName, className, exStyle};
    auto createParameter = reinterpret_cast<LPARAM>(&create);
    MINMAXINFO limits{};
    limits.ptMaxSize = POINT{kMonitorWidth, kMonitorHeight - kTaskbarHeight};
    limits.ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
    limits.ptMaxTrackSize = POINT{kMonitorWidth + 2 * kSizingBorder, kMonitorHeight + 2 * kSizingBorder};
    if (record->parent == nullptr) {
        SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    }
    if (SendMessageW(hwnd, WM_NCCREATE, 0, createParameter) == 0 ||
        SendMessageW(hwnd, WM_CREATE, 0, createParameter) == -1) {
        if (IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    sendGeometry(hwnd);
    if (!IsWindow(hwnd)) {
        return nullptr;
    }
    if (record->parent == nullptr) {
        publishWindows();
    }
    if ((style & WS_VISIBLE) != 0) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd) {
    Manager& m = manager();
    DWORD threadId = 0;
    if (!isOwnThread(hwnd, &threadId)) {
        SetLastError(threadId == 0 ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    std::vector<HWND> tree;
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        auto record = m.find(hwnd);
        if (!record || record->destroying) {
            failInvalidWindow();
            return FALSE;
        }
        collectTree(m, hwnd, &tree);
        for (HWND window : tree) {
            m.find(window)->destroying = true;
        }
    }
    bool wasVisible = IsWindowVisible(hwnd) != FALSE;
    if (wasVisible) {
        std::lock_guard<std::mutex> guard(m.mutex);
        m.find(hwnd)->visible = false;
    }
    if (NativeWindowHost* host = nativeHost.load()) {
        host->showNativeWindow(hwnd, false);
    }
    deactivate(hwnd);
    {
        std::unique_lock<std::mutex> guard(m.mutex);
        bool focusInTree = std::find(tree.begin(), tree.end(), m.focus) != tree.end();
        if (focusInTree) {
            guard.unlock();
            SetFocus(nullptr);
        }
    }
    for (HWND window : tree) {
        SendMessageW(window, WM_DESTROY, 0, 0);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        SendMessageW(*it, WM_NCDESTROY, 0, 0);
    }
    std::shared_ptr<MessageQueue> queue = findMessageQueue(threadId);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        if (NativeWindowHost* host = nativeHost.load()) {
            host->destroyNativeWindow(*it);
        }
        if (queue) {
            queue->discardWindow(*it);
        }
        releaseWindowSurface(*it);
        std::lock_guard<std::mutex> guard(m.mutex);
        auto record = m.find(*it);
        if (record->parent != nullptr) {
            if (auto parent = m.find(record->parent)) {
                auto& siblings = parent->children;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), *it), siblings.end());
            }
        } else {
            m.topLevel.erase(std::remove(m.topLevel.begin(), m.topLevel.end(), *it), m.topLevel.end());
        }
        if (m.focus == *it) {
            m.focus = nullptr;
        }
        m.windows.erase(*it);
    }
    return TRUE;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCCREATE:
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(hwnd);
            return 0;
        case WM_PAINT:
            ValidateRect(hwnd, nullptr);
            return 0;
        case WM_SETTEXT: {
            std::lock_guard<std::mutex> guard(manager().mutex);
            if (auto record = manager().find(hwnd)) {
                record->text = lParam != 0 ? reinterpret_cast<const WCHAR*>(lParam) : u"";
            }
            return TRUE;
        }
        case WM_GETTEXT: {
            std::lock_guard<std::mutex> guard(manager().mutex);
            auto record = manager().find(hwnd);
            auto* out = reinterpret_cast<WCHAR*>(lParam);
            if (!record || out == nullptr || wParam == 0) {
                return 0;
            }
            size_t count = std::min(record->text.size(), static_cast<size_t>(wParam) - 1);
            std::copy_n(record->text.data(), count, out);
            out[count] = u'\0';
            return static_cast<LRESULT>(count);
        }
        case WM_SETFONT: {
            std::lock_guard<std::mutex> guard(manager().mutex);
            if (auto record = manager().find(hwnd)) {
                record->font = reinterpret_cast<void*>(wParam);
            }
            return 0;
        }
        case WM_GETFONT: {
            std::lock_guard<std::mutex> guard(manager().mutex);
            auto record = manager().find(hwnd);
            return record ? reinterpret_cast<LRESULT>(record->font) : 0;
        }
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
                case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
                case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
                case SC_CLOSE: SendMessageW(hwnd, WM_CLOSE, 0, 0); break;
                default: break;
            }
            return 0;
        case WM_NCHITTEST: {
            RECT window;
            RECT client;
            if (!GetWindowRect(hwnd, &window) || !GetClientRect(hwnd, &client)) {
                return HTNOWHERE;
            }
            auto x = static_cast<int16_t>(lParam & 0xFFFF);
            auto y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
            LONG clientLeft;
            LONG clientTop;
            {
                std::lock_guard<std::mutex> guard(manager().mutex);
                auto record = manager().find(hwnd);
                if (!record) {
                    return HTNOWHERE;
                }
                RECT area = clientOf(*record);
                POINT origin = parentOrigin(manager(), *record);
                clientLeft = area.left + origin.x;
                clientTop = area.top + origin.y;
            }
            if (x < window.left || x >= window.right || y < window.top || y >= window.bottom) {
                return HTNOWHERE;
            }
            bool inClient = x >= clientLeft && x < clientLeft + client.right && y >= clientTop &&
                            y < clientTop + client.bottom;
            return inClient ? HTCLIENT : HTCAPTION;
        }
        case WM_ACTIVATE:
            if ((wParam & 0xFFFF) != WA_INACTIVE) {
                SetFocus(hwnd);
            }
            return 0;
        default:
            return 0;
    }
}

BOOL IsWindow(HWND hwnd) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    return manager().findAny(hwnd) ? TRUE : FALSE;
}

HDC GetDC(HWND hwnd) {
    if (IsWindow(hwnd) == FALSE) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HDC>(hwnd);
}

int ReleaseDC(HWND hwnd, HDC dc) {
    return hwnd != nullptr && reinterpret_cast<HWND>(dc) == hwnd ? 1 : 0;
}

HWND WindowFromDC(HDC dc) {
    auto hwnd = reinterpret_cast<HWND>(dc);
    return IsWindow(hwnd) != FALSE ? hwnd : nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    return record && manager().isShownLocked(*record) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    return record && record->enabled ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    return record && record->minimized ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hwnd, int command) {
    Manager& m = manager();
    std::shared_ptr<WindowRecord> record;
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        record = m.findAny(hwnd);
    }
    if (!record) {
        failInvalidWindow();
        return FALSE;
    }
    if (record->foreign) {
        int64_t result = 0;
        return remoteCall(*record, WindowRequestKind::Show, static_cast<WPARAM>(command), &result) && result != 0
                   ? TRUE
                   : FALSE;
    }
    DWORD threadId = 0;
    if (!isOwnThread(hwnd, &threadId)) {
        return static_cast<BOOL>(SendMessageW(hwnd, kCallShowWindow, static_cast<WPARAM>(command), 0));
    }
    bool wasVisible;
    bool topLevel;
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        wasVisible = record->visible;
        topLevel = record->parent == nullptr;
    }
    bool show = command != SW_HIDE;
    if (show != wasVisible) {
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        {
            std::lock_guard<std::mutex> guard(m.mutex);
            if (!m.find(hwnd)) {
                return wasVisible ? TRUE : FALSE;
            }
            record->visible = show;
        }
        if (NativeWindowHost* host = nativeHost.load()) {
            host->showNativeWindow(hwnd, show);
        }
    }
    if (!show) {
        deactivate(hwnd);
        return wasVisible ? TRUE : FALSE;
    }
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        switch (command) {
            case SW_MINIMIZE:
            case SW_SHOWMINIMIZED:
                record->minimized = true;
                break;
            case SW_MAXIMIZE:
                if (!record->maximized && !record->minimized) {
                    record->normalRect = record->rect;
                }
                record->minimized = false;
                record->maximized = true;
                {
                    RECT insets = frameInsets(record->style);
                    record->rect = RECT{-insets.left, -insets.top, kMonitorWidth + insets.right,
                                        kMonitorHeight - kTaskbarHeight + insets.bottom};
                }
                break;
            case SW_RESTORE:
            case SW_SHOWNORMAL:
                if (record->maximized) {
                    record->rect = record->normalRect;
                }
                record->minimized = false;
                record->maximized = false;
                break;
            default:
                break;
        }
    }
    moveNative(hwnd);
    sendGeometry(hwnd);
    invalidate(hwnd);
    if (topLevel && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED) {
        activate(hwnd);
    }
    return wasVisible ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasEnabled;
    {
        std::lock_guard<std::mutex> guard(manager().mutex);
        auto record = manager().find(hwnd);
        if (!record) {
            failInvalidWindow();
            return FALSE;
        }
        wasEnabled = record->enabled;
        record->enabled = enable != FALSE;
        record->style = enable ? (record->style & ~WS_DISABLED) : (record->style | WS_DISABLED);
    }
    if (wasEnabled != (enable != FALSE)) {
        SendMessageW(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasEnabled ? FALSE : TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    if (!record || rect == nullptr) {
        failInvalidWindow();
        return FALSE;
    }
    POINT origin = parentOrigin(manager(), *record);
    *rect = RECT{record->rect.left + origin.x, record->rect.top + origin.y, record->rect.right + origin.x,
                 record->rect.bottom + origin.y};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    if (!record || rect == nullptr) {
        failInvalidWindow();
        return FALSE;
    }
    RECT client = clientOf(*record);
    *rect = RECT{0, 0, client.right - client.left, client.bottom - client.top};
    return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, LONG style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    RECT insets = frameInsets(style);
    rect->left -= insets.left;
    rect->top -= insets.top;
    rect->right += insets.right;
    rect->bottom += insets.bottom;
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Manager& m = manager();
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        auto record = m.find(hwnd);
        if (!record) {
            failInvalidWindow();
            return FALSE;
        }
        RECT& rect = record->rect;
        LONG newLeft = (flags & SWP_NOMOVE) != 0 ? rect.left : x;
        LONG newTop = (flags & SWP_NOMOVE) != 0 ? rect.top : y;
        LONG newWidth = (flags & SWP_NOSIZE) != 0 ? rect.right - rect.left : std::max(width, 0);
        LONG newHeight = (flags & SWP_NOSIZE) != 0 ? rect.bottom - rect.top : std::max(height, 0);
        rect = RECT{newLeft, newTop, newLeft + newWidth, newTop + newHeight};
        if (!record->maximized && !record->minimized) {
            record->normalRect = rect;
        }
        if ((flags & SWP_NOZORDER) == 0) {
            auto& siblings = record->parent != nullptr ? m.find(record->parent)->children : m.topLevel;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
            siblings.insert(siblings.begin(), hwnd);
        }
    }
    moveNative(hwnd);
    sendGeometry(hwnd);
    if ((flags & SWP_SHOWWINDOW) != 0) {
        ShowWindow(hwnd, SW_SHOW);
    }
    invalidate(hwnd);
    return TRUE;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    if (!record) {
        failInvalidWindow();
        return 0;
    }
    switch (index) {
        case GWL_STYLE:
            return static_cast<LONG_PTR>(static_cast<uint32_t>(record->style | (record->visible ? WS_VISIBLE : 0)));
        case GWL_EXSTYLE:
            return static_cast<LONG_PTR>(record->exStyle);
        case GWLP_WNDPROC:
            return reinterpret_cast<LONG_PTR>(record->procedure);
        case GWLP_ID:
            return record->id;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    if (!record) {
        failInvalidWindow();
        return 0;
    }
    LONG_PTR previous;
    switch (index) {
        case GWL_STYLE:
            previous = static_cast<LONG_PTR>(static_cast<uint32_t>(record->style | (record->visible ? WS_VISIBLE : 0)));
            record->style = static_cast<LONG>(value) & ~WS_VISIBLE;
            return previous;
        case GWL_EXSTYLE:
            previous = static_cast<LONG_PTR>(record->exStyle);
            record->exStyle = static_cast<DWORD>(value);
            record->effects.layered = (record->exStyle & WS_EX_LAYERED) != 0;
            return previous;
        case GWLP_WNDPROC:
            previous = reinterpret_cast<LONG_PTR>(record->procedure);
            record->procedure = reinterpret_cast<WNDPROC>(value);
            return previous;
        case GWLP_ID:
            previous = record->id;
            record->id = value;
            return previous;
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
    }
}

BOOL SetWindowTextW(HWND hwnd, const WCHAR* text) {
    if (!IsWindow(hwnd)) {
        failInvalidWindow();
        return FALSE;
    }
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    if (NativeWindowHost* host = nativeHost.load()) {
        host->setNativeWindowTitle(hwnd, text != nullptr ? text : u"");
    }
    return TRUE;
}

int GetWindowTextW(HWND hwnd, WCHAR* text, int maxCount) {
    if (!IsWindow(hwnd)) {
        failInvalidWindow();
        return 0;
    }
    if (text == nullptr || maxCount <= 0) {
        return 0;
    }
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

int GetClassNameW(HWND hwnd, WCHAR* className, int maxCount) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().findAny(hwnd);
    if (!record) {
        failInvalidWindow();
        return 0;
    }
    if (className == nullptr || maxCount <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    size_t count = std::min(record->className.size(), static_cast<size_t>(maxCount - 1));
    std::copy(record->className.begin(), record->className.begin() + static_cast<ptrdiff_t>(count), className);
    className[count] = 0;
    return static_cast<int>(count);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM parameter) {
    if (callback == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Manager& m = manager();
    installBackend();
    std::vector<RemoteWindow> remote = listRemoteWindows();
    std::vector<HWND> handles;
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        handles = m.topLevel;
        // Windows of other processes are kept as stand-ins, refreshed on every walk.
        for (auto it = m.windows.begin(); it != m.windows.end();) {
            it = it->second->foreign ? m.windows.erase(it) : std::next(it);
        }
        for (const RemoteWindow& window : remote) {
            auto record = std::make_shared<WindowRecord>();
            record->handle = reinterpret_cast<HWND>(m.nextHandle);
            m.nextHandle += 2;
            record->foreign = true;
            record->processId = window.processId;
            record->remoteHandle = window.window.handle;
            record->threadId = window.window.threadId;
            record->className = window.window.className;
            record->visible = true;
            m.windows[record->handle] = record;
            handles.push_back(record->handle);
        }
    }
    for (HWND hwnd : handles) {
        if (!callback(hwnd, parameter)) {
            return FALSE;
        }
    }
    return TRUE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().findAny(hwnd);
    if (!record) {
        failInvalidWindow();
        return 0;
    }
    if (processId != nullptr) {
        *processId = record->foreign ? record->processId : static_cast<DWORD>(getpid());
    }
    return record->threadId;
}

// Children only (the system never searches top-level windows this way), in z-order, top
// first; null className or windowName match any.
HWND FindWindowExW(HWND parent, HWND childAfter, const WCHAR* className, const WCHAR* windowName) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto parentRecord = manager().find(parent);
    if (!parentRecord) {
        failInvalidWindow();
        return nullptr;
    }
    const auto& children = parentRecord->children;
    auto next = children.begin();
    if (childAfter != nullptr) {
        next = std::find(children.begin(), children.end(), childAfter);
        if (next == children.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        ++next;
    }
    for (; next != children.end(); ++next) {
        auto record = manager().find(*next);
        if (record && (className == nullptr || record->className == className) &&
            (windowName == nullptr || record->text == windowName)) {
            SetLastError(ERROR_SUCCESS);
            return *next;
        }
    }
    SetLastError(ERROR_SUCCESS);
    return nullptr;
}

HWND GetParent(HWND hwnd) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    return record ? record->parent : nullptr;
}

HWND GetForegroundWindow() {
    std::lock_guard<std::mutex> guard(manager().mutex);
    return manager().foreground;
}

BOOL SetForegroundWindow(HWND hwnd) {
    std::shared_ptr<WindowRecord> record;
    {
        std::lock_guard<std::mutex> guard(manager().mutex);
        record = manager().findAny(hwnd);
    }
    if (!record) {
        failInvalidWindow();
        return FALSE;
    }
    if (record->foreign) {
        int64_t result = 0;
        return remoteCall(*record, WindowRequestKind::Foreground, 0, &result) && result != 0 ? TRUE : FALSE;
    }
    DWORD threadId = 0;
    if (!isOwnThread(hwnd, &threadId)) {
        return static_cast<BOOL>(SendMessageW(hwnd, kCallSetForeground, 0, 0));
    }
    activate(hwnd);
    return TRUE;
}

HWND GetActiveWindow() {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(manager().foreground);
    return record && record->threadId == GetCurrentThreadId() ? record->handle : nullptr;
}

HWND GetLastActivePopup(HWND hwnd) {
    // No owned popups exist in this manager: a window is its own last active popup.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

HWND SetFocus(HWND hwnd) {
    Manager& m = manager();
    HWND previous;
    {
        std::lock_guard<std::mutex> guard(m.mutex);
        if (hwnd != nullptr && !m.find(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        previous = m.focus;
        if (previous == hwnd) {
            return previous;
        }
        m.focus = hwnd;
    }
    if (previous != nullptr && IsWindow(previous)) {
        SendMessageW(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    if (hwnd != nullptr) {
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND GetFocus() {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(manager().focus);
    return record && record->threadId == GetCurrentThreadId() ? record->handle : nullptr;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!IsWindow(hwnd)) {
        failInvalidWindow();
        return FALSE;
    }
    invalidate(hwnd);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    if (!record) {
        failInvalidWindow();
        return FALSE;
    }
    // The update region is one rectangle here: validating any part of it validates all.
    record->needsPaint = false;
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (!IsWindow(hwnd)) {
        failInvalidWindow();
        return FALSE;
    }
    if ((flags & RDW_INVALIDATE) != 0) {
        std::vector<HWND> tree;
        {
            std::lock_guard<std::mutex> guard(manager().mutex);
            if ((flags & RDW_ALLCHILDREN) != 0) {
                collectTree(manager(), hwnd, &tree);
            } else {
                tree.push_back(hwnd);
            }
        }
        for (HWND window : tree) {
            invalidate(window);
        }
    }
    return TRUE;
}

int GetSystemMetrics(int index) {
    switch (index) {
        case SM_CXSCREEN: return kMonitorWidth;
        case SM_CYSCREEN: return kMonitorHeight;
        case SM_CXMINTRACK: return kMinTrackWidth;
        case SM_CYMINTRACK: return kMinTrackHeight;
        case SM_CXMAXTRACK: return kMonitorWidth + 2 * kSizingBorder;
        case SM_CYMAXTRACK: return kMonitorHeight + 2 * kSizingBorder;
        default: return 0;
    }
}

HCURSOR LoadCursorW(HINSTANCE instance, const WCHAR* name) {
    static int arrowCursor;
    return &arrowCursor;
}

BOOL SetLayeredWindowAttributes(HWND hwnd, DWORD key, BYTE alpha, DWORD flags) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    if (!record || (record->exStyle & WS_EX_LAYERED) == 0) {
        SetLastError(record ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if ((flags & LWA_ALPHA) != 0) {
        record->effects.alpha = alpha;
    }
    return TRUE;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int widthEllipse, int heightEllipse) {
    return new RoundRegion{RECT{left, top, right, bottom}, widthEllipse / 2};
}

int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    std::unique_ptr<RoundRegion> owned(static_cast<RoundRegion*>(region));
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    if (!record) {
        failInvalidWindow();
        return 0;
    }
    record->effects.hasRegion = owned != nullptr;
    if (owned) {
        record->effects.region = owned->rect;
        record->effects.regionRadius = owned->radius;
    }
    return 1;
}

int MessageBoxW(HWND hwnd, const WCHAR* text, const WCHAR* caption, UINT type) {
    const std::u16string shownText = text != nullptr ? text : u"";
    const std::u16string shownCaption = caption != nullptr ? caption : u"";
    {
        std::lock_guard<std::mutex> guard(manager().mutex);
        manager().messageBoxes.push_back(RecordedMessageBox{hwnd, shownText, shownCaption, type});
    }
    // Shown without the manager's lock: the box runs the display's events, which reach the
    // program's windows while it is open.
    if (compat::win32::MessageBoxPresenter* presenter = compat::win32::getMessageBoxPresenter()) {
        if (const int answer = presenter->show(hwnd, shownText, shownCaption, type); answer != 0) {
            return answer;
        }
    }
    std::lock_guard<std::mutex> guard(manager().mutex);
    if (!manager().messageBoxAnswers.empty()) {
        const int answer = manager().messageBoxAnswers.front();
        manager().messageBoxAnswers.pop_front();
        return answer;
    }
    return compat::win32::getMessageBoxDefaultButton(type);
}

HANDLE GetCurrentProcess() {
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
}

BOOL SetUserObjectInformationW(HANDLE object, int index, void* information, DWORD length) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    if (manager().userObjectFailure) {
        manager().userObjectFailure = false;
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (information == nullptr || length == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL EnableMouseInPointer(BOOL enable) {
    mouseInPointer.store(enable != FALSE);
    return TRUE;
}

BOOL IsMouseInPointerEnabled() {
    return mouseInPointer.load() ? TRUE : FALSE;
}

namespace compat::win32 {

HICON getWindowClassIcon(HWND hwnd) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    return record ? record->classIcon : nullptr;
}

void setNativeWindowHost(NativeWindowHost* host) {
    nativeHost.store(host);
}

NativeWindowHost* getNativeWindowHost() {
    return nativeHost.load();
}

void notifyClientAreaChanged(HWND hwnd, const RECT& clientRect) {
    {
        std::lock_guard<std::mutex> guard(manager().mutex);
        auto record = manager().find(hwnd);
        if (!record) {
            return;
        }
        RECT insets = frameInsets(record->style);
        POINT origin = parentOrigin(manager(), *record);
        record->rect = RECT{clientRect.left - origin.x - insets.left, clientRect.top - origin.y - insets.top,
                            clientRect.right - origin.x + insets.right, clientRect.bottom - origin.y + insets.bottom};
    }
    sendGeometry(hwnd);
    invalidate(hwnd);
}

void notifyActivated(HWND hwnd, bool active) {
    if (active) {
        activate(hwnd);
    } else {
        deactivate(hwnd);
    }
}

void notifyCloseRequested(HWND hwnd) {
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void injectInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD threadId = manager().getWindowThreadId(hwnd);
    if (threadId != 0) {
        postInputMessage(threadId, makeMessage(hwnd, message, wParam, lParam));
    }
}

void injectKey(HWND hwnd, UINT virtualKey, UINT scanCode, bool extended, bool down, bool repeat,
               char16_t character) {
    setKeyDown(virtualKey, down);
    LPARAM flags = 1 | (static_cast<LPARAM>(scanCode & 0xFF) << 16) | (extended ? (1L << 24) : 0) |
                   (repeat || !down ? (1L << 30) : 0) | (!down ? (1L << 31) : 0);
    bool system = GetKeyState(static_cast<int>(VK_MENU)) < 0 && virtualKey != VK_MENU;
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    injectInputMessage(hwnd, message, virtualKey, flags);
    if (down && character != 0) {
        injectInputMessage(hwnd, WM_CHAR, character, flags);
    }
}

void injectMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys) {
    injectInputMessage(hwnd, message, keys, makePoint(x, y));
}

void injectWheel(HWND hwnd, int delta, int x, int y, WPARAM keys) {
    WPARAM wParam = (static_cast<WPARAM>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16) | (keys & 0xFFFF);
    injectInputMessage(hwnd, WM_MOUSEWHEEL, wParam, makePoint(x, y));
}

std::vector<RecordedMessageBox> takeMessageBoxes() {
    std::lock_guard<std::mutex> guard(manager().mutex);
    return std::move(manager().messageBoxes);
}

void queueMessageBoxAnswer(int answer) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    manager().messageBoxAnswers.push_back(answer);
}

void clearMessageBoxAnswers() {
    std::lock_guard<std::mutex> guard(manager().mutex);
    manager().messageBoxAnswers.clear();
}

void setUserObjectInformationFailure(bool fail) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    manager().userObjectFailure = fail;
}

WindowEffects getWindowEffects(HWND hwnd) {
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    return record ? record->effects : WindowEffects{false, kOpaque, false, RECT{}, 0};
}

HWND invalidWindowForTesting() {
    return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x7FFF0001));
}

std::vector<ListedWindow> listLocalTopLevelWindows() {
    std::lock_guard<std::mutex> guard(manager().mutex);
    std::vector<ListedWindow> result;
    for (HWND hwnd : manager().topLevel) {
        auto record = manager().find(hwnd);
        if (record && !record->destroying) {
            result.push_back(ListedWindow{reinterpret_cast<uint64_t>(hwnd), record->threadId, record->className});
        }
    }
    return result;
}

int64_t handleRemoteRequest(const WindowRequest& request) {
    auto hwnd = reinterpret_cast<HWND>(static_cast<uintptr_t>(request.target));
    {
        std::lock_guard<std::mutex> guard(manager().mutex);
        auto record = manager().find(hwnd);
        if (!record || record->parent != nullptr || record->destroying) {
            return 0;
        }
    }
    switch (request.kind) {
        case WindowRequestKind::CopyData: {
            COPYDATASTRUCT copy{static_cast<ULONG_PTR>(request.dwData), static_cast<DWORD>(request.data.size()),
                                request.data.empty() ? nullptr : const_cast<uint8_t*>(request.data.data())};
            return SendMessageW(hwnd, WM_COPYDATA, static_cast<WPARAM>(request.wParam), reinterpret_cast<LPARAM>(&copy));
        }
        case WindowRequestKind::Show: {
            int command = static_cast<int>(request.wParam);
            if (command != SW_RESTORE && command != SW_SHOW && command != SW_SHOWNORMAL) {
                return 0;
            }
            ShowWindow(hwnd, command);
            return 1;
        }
        case WindowRequestKind::Foreground:
            return SetForegroundWindow(hwnd);
        default:
            return 0;
    }
}

}  // namespace compat::win32

namespace {

// The client area's top-left corner in screen pixels.
bool clientOriginOnScreen(HWND hwnd, POINT* origin) {
    if (hwnd == nullptr) {
        *origin = POINT{0, 0};
        return true;
    }
    std::lock_guard<std::mutex> guard(manager().mutex);
    auto record = manager().find(hwnd);
    if (!record) {
        return false;
    }
    RECT client = clientOf(*record);
    POINT parent = parentOrigin(manager(), *record);
    *origin = POINT{client.left + parent.x, client.top + parent.y};
    return true;
}

}  // namespace

BOOL LogicalToPhysicalPointForPerMonitorDPI(HWND hwnd, POINT* point) {
    return point != nullptr && (hwnd == nullptr || IsWindow(hwnd)) ? TRUE : FALSE;
}

BOOL PhysicalToLogicalPointForPerMonitorDPI(HWND hwnd, POINT* point) {
    return point != nullptr && (hwnd == nullptr || IsWindow(hwnd)) ? TRUE : FALSE;
}

BOOL IsRectEmpty(const RECT* rect) {
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL IntersectRect(RECT* result, const RECT* first, const RECT* second) {
    if (result == nullptr || first == nullptr || second == nullptr) {
        return FALSE;
    }
    RECT intersection{std::max(first->left, second->left), std::max(first->top, second->top),
                      std::min(first->right, second->right), std::min(first->bottom, second->bottom)};
    if (IsRectEmpty(&intersection)) {
        *result = RECT{0, 0, 0, 0};
        return FALSE;
    }
    *result = intersection;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    POINT fromOrigin;
    POINT toOrigin;
    if (!clientOriginOnScreen(from, &fromOrigin) || !clientOriginOnScreen(to, &toOrigin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG dx = fromOrigin.x - toOrigin.x;
    LONG dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return static_cast<int>(static_cast<uint32_t>(static_cast<uint16_t>(dx)) |
                            (static_cast<uint32_t>(static_cast<uint16_t>(dy)) << 16));
}
