#include "brelo/platform/win32/BreloWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/io/File.h"
#include "brelo/io/FileUtil.h"
#include "brelo/platform/win32/FrameEngine.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/FrameWaitScope.h"
#include "brelo/platform/win32/ScreenWindow.h"
#include "brelo/platform/win32/ScreenWindowListener.h"
#include "brelo/platform/win32/Win32ShareDialog.h"
#include "brelo/util/LocalizedStringTable.h"
#include "compat/win32/Message.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Window.h"
#include "compat/winrt/UIViewSettings.h"

namespace brelo {

namespace {

constexpr char32_t kErrorCaptionKey[] = U"Error";
constexpr LONG kResizableStyles = WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int kHighHalfShift = 32;
constexpr UINT kDroppedFileCount = 0xFFFFFFFF;

String& frameWindowClassName() {
    static String name;
    return name;
}

Exception win32Failure(uint64_t code, const char32_t* text) {
    const DWORD error = GetLastError();
    return Exception::fromWin32Error(error, code, String(text) + ErrorUtil::getStringFromWin32Error(error));
}

int exitCodeOf(const Exception& exception) {
    return static_cast<int>(static_cast<uint32_t>(exception.getCode() >> kHighHalfShift));
}

bool setsNoLimit(const Vector& limit) {
    return std::isnan(limit.x) || std::isnan(limit.y) || (std::isinf(limit.x) && std::isinf(limit.y));
}

bool isValidLimit(const Vector& limit) {
    return !(std::isfinite(limit.x) && std::isfinite(limit.y) && limit.y < limit.x);
}

bool sameMember(float a, float b) {
    return a == b || (std::isinf(a) && std::isinf(b));
}

bool sameLimit(const Vector& a, const Vector& b) {
    bool aNaN = std::isnan(a.x) || std::isnan(a.y);
    bool bNaN = std::isnan(b.x) || std::isnan(b.y);
    if (aNaN || bNaN) {
        return aNaN && bNaN;
    }
    return sameMember(a.x, b.x) && sameMember(a.y, b.y);
}

float clampToLimit(float value, const Vector& limit) {
    if (setsNoLimit(limit)) {
        return value;
    }
    if (std::isfinite(limit.x) && value < limit.x) {
        value = limit.x;
    }
    if (std::isfinite(limit.y) && value > limit.y) {
        value = limit.y;
    }
    return value;
}

String errorCaption() {
    String caption;
    if (LocalizedStringTable::isLanguageReady() &&
        LocalizedStringTable::getLanguageTable().lookup(String(kErrorCaptionKey), &caption)) {
        return caption;
    }
    return String(kErrorCaptionKey);
}

struct EnumerationContext {
    DWORD processId;
    std::vector<BreloWindow*>* ownWindows;
    std::vector<HWND>* allWindows;
    String errorMessage;
    DWORD errorCode = 0;
};

BOOL collectFrameWindow(HWND hwnd, LPARAM parameter) {
    auto* context = reinterpret_cast<EnumerationContext*>(parameter);
    WCHAR className[BreloWindow::kClassNameCapacity] = {};
    if (GetClassNameW(hwnd, className, BreloWindow::kClassNameCapacity) == 0) {
        DWORD error = GetLastError();
        if (error == ERROR_INVALID_WINDOW_HANDLE) {
            return TRUE;
        }
        context->errorCode = error;
        context->errorMessage =
            String(U"Failed to get the class name of the window: ") + ErrorUtil::getStringFromWin32Error(error);
        return FALSE;
    }
    if (String(className) != BreloWindow::getWindowClassName()) {
        return TRUE;
    }
    DWORD processId = 0;
    SetLastError(ERROR_SUCCESS);
    GetWindowThreadProcessId(hwnd, &processId);
    if (DWORD error = GetLastError(); error != ERROR_SUCCESS) {
        if (error == ERROR_INVALID_WINDOW_HANDLE) {
            return TRUE;
        }
        context->errorCode = error;
        context->errorMessage =
            String(U"Failed to get the process id of the window: ") + ErrorUtil::getStringFromWin32Error(error);
        return FALSE;
    }
    if (context->allWindows != nullptr) {
        context->allWindows->push_back(hwnd);
    }
    if (processId == context->processId && context->ownWindows != nullptr) {
        Win32Window* object = Win32Window::fromHandle(hwnd);
        if (object != nullptr && object->getWindow() == hwnd) {
            if (auto* frame = dynamic_cast<BreloWindow*>(object)) {
                context->ownWindows->push_back(frame);
            }
        }
    }
    return TRUE;
}

}  // namespace

BreloWindow::BreloWindow(void* module)
    : Win32Window(module, frameWindowClassName()),
      clientWidthLimit(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()),
      clientHeightLimit(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()) {}

BreloWindow::~BreloWindow() {
    if (view && view->getWindow() != nullptr) {
        view->destroy();
    }
    waitIndicatorScope.reset();
    shareResults.clear();
    if (shareDialog) {
        shareDialog->setListener(nullptr);
        shareDialog.reset();
    }
    closedScreenWindows.clear();
    currentScreenWindow = nullptr;
    screenWindows.clear();
    engine.reset();
    view.reset();
}

void BreloWindow::setWindowClassName(const String& name) {
    frameWindowClassName() = name;
}

const String& BreloWindow::getWindowClassName() {
    return frameWindowClassName();
}

void BreloWindow::enumerateWindows(std::vector<BreloWindow*>* ownWindows, std::vector<HWND>* allWindows) {
    if (frameWindowClassName().empty()) {
        return;
    }
    SetLastError(ERROR_SUCCESS);
    DWORD processId = GetCurrentProcessId();
    if (DWORD error = GetLastError(); error != ERROR_SUCCESS) {
        throw Exception::fromWin32Error(
            error, kErrorDiscovery,
            String(U"Failed to get the process id of this app: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    EnumerationContext context{processId, ownWindows, allWindows, String(), 0};
    if (!EnumWindows(collectFrameWindow, reinterpret_cast<LPARAM>(&context)) && context.errorCode != 0) {
        throw Exception::fromWin32Error(context.errorCode, kErrorDiscovery, context.errorMessage);
    }
}

BreloWindow* BreloWindow::getActiveWindow() {
    if (frameWindowClassName().empty()) {
        return nullptr;
    }
    std::vector<BreloWindow*> windows;
    enumerateWindows(&windows, nullptr);
    if (windows.empty()) {
        return nullptr;
    }
    if (windows.size() == 1) {
        return windows.front();
    }
    SetLastError(ERROR_SUCCESS);
    HWND foreground = GetForegroundWindow();
    if (DWORD error = GetLastError(); error != ERROR_SUCCESS) {
        throw Exception::fromWin32Error(
            error, kErrorDiscovery,
            String(U"Failed to get the foreground window: ") + ErrorUtil::getStringFromWin32Error(error));
    }
    for (BreloWindow* window : windows) {
        if (window->getWindow() == foreground) {
            return window;
        }
    }
    return windows.front();
}

bool BreloWindow::sendCopyData(HWND target, WPARAM sender, int kind, const void* data, DWORD size) {
    if (target == nullptr || data == nullptr) {
        return false;
    }
    COPYDATASTRUCT copy{static_cast<ULONG_PTR>(static_cast<intptr_t>(kind)), size, const_cast<void*>(data)};
    return SendMessageW(target, WM_COPYDATA, sender, reinterpret_cast<LPARAM>(&copy)) != 0;
}

void BreloWindow::initialize() {
    mainThreadId = GetCurrentThreadId();
    registerWindowClass();
    String title = getWindowTitle();
    String language = LocalizedStringTable::detectLanguage();
    rightToLeft = language.startsWith(String(U"ar")) || language.startsWith(String(U"he"));
    createWindow(title, static_cast<DWORD>(WS_OVERLAPPEDWINDOW), rightToLeft ? WS_EX_RTLREADING : 0, nullptr,
                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
    updateScaleFactor();
    createView();
    if (view) {
        view->create();
    }
    createEngine();
    if (view) {
        view->setEngine(engine.get());
    }
    RegisterDragDrop(getWindow(), this);
    if (engine) {
        engine->initialize(nullptr);
    }
    using winrt::Windows::UI::ViewManagement::UIViewSettings;
    using winrt::Windows::UI::ViewManagement::UserInteractionMode;
    tabletMode = UIViewSettings::GetForCurrentView().UserInteractionMode() == UserInteractionMode::Touch;
}

int BreloWindow::run() {
    try {
        initialize();
        ShowWindow(getWindow(), SW_SHOW);
    } catch (const Exception& exception) {
        handleException(exception);
        return exitCodeOf(exception);
    } catch (const std::bad_alloc& error) {
        handleBadAlloc(error);
        return exitCodeOf(Exception(error));
    }
    BOOL suppress = FALSE;
    if (!SetUserObjectInformationW(GetCurrentProcess(), UOI_TIMERPROC_EXCEPTION_SUPPRESSION, &suppress,
                                   sizeof suppress)) {
        Exception failure = win32Failure(kErrorInvalidState, U"Failed to set the information: ");
        showFatalError(failure);
        throw failure;
    }
    UINT_PTR timer = SetTimer(nullptr, 0, kLoopWakeUpMilliseconds, nullptr);
    if (timer == 0) {
        Exception failure = win32Failure(kErrorInvalidState, U"Failed to make the timer: ");
        showFatalError(failure);
        throw failure;
    }
    MSG message{};
    int exitCode = 0;
    while (true) {
        BOOL result = GetMessageW(&message, nullptr, 0, 0);
        if (result == 0) {
            exitCode = static_cast<int>(static_cast<uint32_t>(message.wParam));
            break;
        }
        if (result == -1) {
            Exception failure = win32Failure(kErrorInvalidState, U"Failed to get the message: ");
            showFatalError(failure);
            exitCode = exitCodeOf(failure);
            break;
        }
        if (preTranslateMessage(&message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
        if (view) {
            view->onMessageDispatched();
        }
        purgeClosedScreenWindows(true);
        purgeShareResults(true);
    }
    KillTimer(nullptr, timer);
    terminate();
    return exitCode;
}

void BreloWindow::terminate() {
    purgeClosedScreenWindows(false);
    purgeShareResults(false);
    destroyEngine();
    if (view) {
        view->destroy();
    }
    destroyView();
    releaseResources();
    destroyWindow();
    unregisterWindowClass();
    mainThreadId = 0;
}

void BreloWindow::destroyView() {
    if (engine) {
        engine->setView(nullptr);
    }
    view.reset();
}

void BreloWindow::destroyEngine() {
    if (!engine) {
        return;
    }
    if (engine->isInitialized()) {
        try {
            engine->terminate();
        } catch (const Exception&) {
            // The engine goes away all the same; its own log has the failure.
        } catch (const std::bad_alloc&) {
        }
    }
    if (view) {
        view->setEngine(nullptr);
    }
    engine.reset();
}

void BreloWindow::showFatalError(const Exception& exception) {
    if (mainThreadId != 0 && GetCurrentThreadId() != mainThreadId) {
        auto copy = std::make_unique<Exception>(exception);
        if (PostMessageW(getWindow(), kMessageFatalError, 0, reinterpret_cast<LPARAM>(copy.get()))) {
            copy.release();
        }
        return;
    }
    if (errorShown) {
        return;
    }
    errorShown = true;
    String text = getErrorMessage(exception);
    MessageBoxW(getWindow(), text.toWString().c_str(), errorCaption().toWString().c_str(), MB_ICONERROR);
    PostQuitMessage(exitCodeOf(exception));
}

void BreloWindow::handleException(const Exception& exception) {
    showFatalError(exception);
}

void BreloWindow::handleBadAlloc(const std::bad_alloc& error) {
    showFatalError(Exception(error));
}

LRESULT BreloWindow::handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        using Handler = bool (BreloWindow::*)(HWND, WPARAM, LPARAM, LRESULT*);
        Handler handler = nullptr;
        switch (message) {
            case WM_ACTIVATE: handler = &BreloWindow::handleMessageActivate; break;
            case WM_ACTIVATEAPP: handler = &BreloWindow::handleMessageActivateApp; break;
            case WM_GETMINMAXINFO: handler = &BreloWindow::handleMessageGetMinMaxInfo; break;
            case WM_COPYDATA: handler = &BreloWindow::handleMessageCopyData; break;
            case WM_NCLBUTTONDBLCLK: handler = &BreloWindow::handleMessageNcLButtonDblClk; break;
            case WM_KEYDOWN: handler = &BreloWindow::handleMessageKeyDown; break;
            case WM_SYSKEYDOWN: handler = &BreloWindow::handleMessageSysKeyDown; break;
            case WM_KEYUP: handler = &BreloWindow::handleMessageKeyUp; break;
            case WM_SYSKEYUP: handler = &BreloWindow::handleMessageSysKeyUp; break;
            case WM_SYSCOMMAND: handler = &BreloWindow::handleMessageSysCommand; break;
            case kMessageFatalError: handler = &BreloWindow::handleMessageFatalError; break;
            case kMessageScreenWindowResult: handler = &BreloWindow::handleMessageScreenWindowResult; break;
            case kMessageShareResult: handler = &BreloWindow::handleMessageShareResult; break;
            default: break;
        }
        if (handler != nullptr) {
            LRESULT result = 0;
            if ((this->*handler)(hwnd, wParam, lParam, &result)) {
                return result;
            }
        }
        return Win32Window::handleMessage(hwnd, message, wParam, lParam);
    } catch (const Exception& exception) {
        handleException(exception);
    } catch (const std::bad_alloc& error) {
        handleBadAlloc(error);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

bool BreloWindow::handleMessageActivate(HWND, WPARAM wParam, LPARAM, LRESULT*) {
    WORD state = static_cast<WORD>(wParam & 0xFFFF);
    WORD minimizedFlag = static_cast<WORD>((wParam >> 16) & 0xFFFF);
    if ((state == WA_ACTIVE || state == WA_CLICKACTIVE) && minimizedFlag == 0 && !active) {
        active = true;
        onWindowActivated();
    } else if (state == WA_INACTIVE && active) {
        active = false;
        onWindowDeactivated();
    }
    return false;
}

bool BreloWindow::handleMessageActivateApp(HWND, WPARAM wParam, LPARAM, LRESULT*) {
    if (wParam == 1) {
        onApplicationActivated();
    } else {
        onApplicationDeactivated();
    }
    return false;
}

bool BreloWindow::handleMessageSysCommand(HWND, WPARAM wParam, LPARAM, LRESULT*) {
    if (wParam == SC_MAXIMIZE) {
        setMaximizedState();
    } else if (wParam == SC_MINIMIZE) {
        setMinimizedState();
    } else if (wParam == SC_RESTORE) {
        setRestoredState();
    }
    return false;
}

bool BreloWindow::handleMessageKeyDown(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    return view != nullptr && view->onFrameKeyDown(wParam, lParam);
}

bool BreloWindow::handleMessageSysKeyDown(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    return view != nullptr && view->onFrameSysKeyDown(wParam, lParam);
}

bool BreloWindow::handleMessageKeyUp(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    return view != nullptr && view->onFrameKeyUp(wParam, lParam);
}

bool BreloWindow::handleMessageSysKeyUp(HWND, WPARAM wParam, LPARAM lParam, LRESULT*) {
    return view != nullptr && view->onFrameSysKeyUp(wParam, lParam);
}

bool BreloWindow::handleMessageNcLButtonDblClk(HWND, WPARAM, LPARAM lParam, LRESULT*) {
    LRESULT hitTest = SendMessageW(getWindow(), WM_NCHITTEST, 0, lParam);
    if (view) {
        view->onFrameNonClientDoubleClick(hitTest);
    }
    return false;
}

bool BreloWindow::handleMessageCopyData(HWND, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    const auto* copy = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (copy == nullptr) {
        return false;
    }
    if (onCopyData(reinterpret_cast<HWND>(wParam), static_cast<int>(copy->dwData), copy->lpData, copy->cbData)) {
        *result = 1;
        return true;
    }
    return false;
}

bool BreloWindow::handleMessageFatalError(HWND, WPARAM, LPARAM lParam, LRESULT*) {
    std::unique_ptr<Exception> exception(reinterpret_cast<Exception*>(lParam));
    if (exception) {
        showFatalError(*exception);
    }
    return true;
}

bool BreloWindow::outerWidthFor(float clientWidth, LONG* outer) {
    Vector size;
    if (!calculateWindowSize(Vector(clientWidth, getClientSize().y), &size)) {
        return false;
    }
    *outer = static_cast<LONG>(size.x);
    return true;
}

bool BreloWindow::outerHeightFor(float clientHeight, LONG* outer) {
    Vector size;
    if (!calculateWindowSize(Vector(getClientSize().x, clientHeight), &size)) {
        return false;
    }
    *outer = static_cast<LONG>(size.y);
    return true;
}

bool BreloWindow::handleMessageGetMinMaxInfo(HWND, WPARAM, LPARAM lParam, LRESULT*) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info == nullptr) {
        return false;
    }
    float scale = getScaleFactor();
    auto metric = [](int index, LONG* value) {
        SetLastError(ERROR_SUCCESS);
        *value = GetSystemMetrics(index);
        return GetLastError() == ERROR_SUCCESS;
    };
    POINT minimum{};
    POINT maximum{};
    bool noWidth = setsNoLimit(clientWidthLimit);
    bool noHeight = setsNoLimit(clientHeightLimit);
    bool ok = (noWidth || std::isinf(clientWidthLimit.x))
                  ? metric(SM_CXMINTRACK, &minimum.x)
                  : outerWidthFor(std::ceil(clientWidthLimit.x * scale), &minimum.x);
    ok = ok && ((noWidth || std::isinf(clientWidthLimit.y))
                    ? metric(SM_CXMAXTRACK, &maximum.x)
                    : outerWidthFor(std::floor(clientWidthLimit.y * scale), &maximum.x));
    ok = ok && ((noHeight || std::isinf(clientHeightLimit.x))
                    ? metric(SM_CYMINTRACK, &minimum.y)
                    : outerHeightFor(std::ceil(clientHeightLimit.x * scale), &minimum.y));
    ok = ok && ((noHeight || std::isinf(clientHeightLimit.y))
                    ? metric(SM_CYMAXTRACK, &maximum.y)
                    : outerHeightFor(std::floor(clientHeightLimit.y * scale), &maximum.y));
    if (!ok) {
        return false;
    }
    info->ptMinTrackSize = minimum;
    info->ptMaxTrackSize = maximum;
    return true;
}

bool BreloWindow::handleMessageClose(HWND, WPARAM, LPARAM, LRESULT* result) {
    // true refuses the close (handled, result 0); false lets the default destroy it.
    *result = 0;
    if (hasScreenWindow() && !closeAllScreenWindows()) {
        return true;
    }
    return !onWindowClosing();
}

bool BreloWindow::handleMessageDestroy(HWND hwnd, WPARAM, LPARAM, LRESULT*) {
    RevokeDragDrop(hwnd);
    PostQuitMessage(0);
    return false;
}

bool BreloWindow::handleMessageShowWindow(HWND, WPARAM wParam, LPARAM, LRESULT*) {
    updateVisibility(wParam == 1);
    return false;
}

void BreloWindow::updateVisibility(bool shown) {
    if (shown && !visible) {
        visible = true;
        onWindowShown();
    } else if (!shown && visible) {
        visible = false;
        onWindowHidden();
    }
}

bool BreloWindow::handleMessageSize(HWND hwnd, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (wParam == SIZE_MAXIMIZED) {
        setMaximizedState();
    } else if (wParam == SIZE_MINIMIZED) {
        setMinimizedState();
    } else if (wParam == SIZE_RESTORED) {
        setRestoredState();
    }
    // In tablet mode a window is shown and hidden without WM_SHOWWINDOW.
    if (tabletMode) {
        updateVisibility(IsWindowVisible(hwnd) != FALSE);
    }
    return Win32Window::handleMessageSize(hwnd, wParam, lParam, result);
}

bool BreloWindow::handleMessageSetFocus(HWND, WPARAM, LPARAM, LRESULT*) {
    if (view) {
        view->onFrameFocusGained();
    }
    return false;
}

bool BreloWindow::handleMessageKillFocus(HWND, WPARAM, LPARAM, LRESULT*) {
    if (view) {
        view->onFrameFocusLost();
    }
    return false;
}

void BreloWindow::onPositionChanged(const Vector&, const Vector&) {
    if (view) {
        view->onWindowMoved();
    }
}

void BreloWindow::onClientSizeChanged(const Vector& newSize, const Vector&) {
    if (view && view->getWindow() != nullptr) {
        if (!MoveWindow(view->getWindow(), 0, 0, static_cast<int>(newSize.x), static_cast<int>(newSize.y), TRUE)) {
            throw win32Failure(kErrorInvalidState, U"Failed to change the size of the child window: ");
        }
    }
    for (auto it = screenWindows.rbegin(); it != screenWindows.rend(); ++it) {
        (*it)->setSize(newSize);
    }
}

void BreloWindow::onScaleFactorChanged(float, float) {
    for (auto it = screenWindows.rbegin(); it != screenWindows.rend(); ++it) {
        (*it)->updateScaleFactor();
    }
    if (view) {
        view->updateScaleFactor();
    }
}

bool BreloWindow::preTranslateMessage(const MSG* message) {
    if (message == nullptr) {
        return false;
    }
    return (currentScreenWindow != nullptr && currentScreenWindow->preTranslateMessage(message)) ||
           Win32Window::preTranslateMessage(message) || (view != nullptr && view->preTranslateMessage(message));
}

void BreloWindow::setMaximizedState() {
    if (maximized) {
        return;
    }
    maximized = true;
    if (minimized) {
        minimized = false;
        onWindowRestored();
    }
    onWindowMaximized();
}

void BreloWindow::setMinimizedState() {
    if (minimized) {
        return;
    }
    maximized = false;
    minimized = true;
    onWindowMinimized();
}

void BreloWindow::setRestoredState() {
    if (maximized || minimized) {
        maximized = false;
        minimized = false;
        onWindowRestored();
    }
}

void BreloWindow::onWindowShown() {
    if (view) {
        view->onWindowShown();
    }
    postPendingResults();
}

void BreloWindow::onWindowHidden() {
    if (view) {
        view->onWindowHidden();
    }
}

bool BreloWindow::onWindowClosing() {
    if (view) {
        view->onWindowClosing();
    }
    return true;
}

void BreloWindow::onApplicationActivated() {
    if (view) {
        view->onApplicationActivated();
    }
}

void BreloWindow::onApplicationDeactivated() {
    if (view) {
        view->onApplicationDeactivated();
    }
}

void BreloWindow::onWindowActivated() {
    if (view) {
        view->onWindowActivated();
    }
    if (shareDialog) {
        shareDialog->onOwnerWindowActivated();
    }
    postPendingResults();
}

void BreloWindow::onWindowDeactivated() {
    if (view) {
        view->onWindowDeactivated();
    }
}

void BreloWindow::onWindowMaximized() {
    if (view) {
        view->onWindowMaximized();
    }
}

void BreloWindow::onWindowMinimized() {
    if (view) {
        view->onWindowMinimized();
    }
}

void BreloWindow::onWindowRestored() {
    if (view) {
        view->onWindowRestored();
    }
    postPendingResults();
}

bool BreloWindow::setLimit(Vector* stored, const Vector& limit) {
    if (sameLimit(*stored, limit) || !isValidLimit(limit)) {
        return false;
    }
    *stored = limit;
    return true;
}

void BreloWindow::setClientWidthLimit(const Vector& limit) {
    if (setLimit(&clientWidthLimit, limit)) {
        applySizeLimits();
    }
}

void BreloWindow::setClientHeightLimit(const Vector& limit) {
    if (setLimit(&clientHeightLimit, limit)) {
        applySizeLimits();
    }
}

void BreloWindow::applySizeLimits() {
    if ((setsNoLimit(clientWidthLimit) && setsNoLimit(clientHeightLimit)) || getWindow() == nullptr) {
        return;
    }
    float scale = getScaleFactor();
    Vector current(getClientSize().x / scale, getClientSize().y / scale);
    Vector clamped(clampToLimit(current.x, clientWidthLimit), clampToLimit(current.y, clientHeightLimit));
    if (clamped.x == current.x && clamped.y == current.y) {
        return;
    }
    Vector outer;
    if (!calculateWindowSize(Vector(clamped.x * scale, clamped.y * scale), &outer)) {
        return;
    }
    SetWindowPos(getWindow(), nullptr, 0, 0, static_cast<int>(outer.x), static_cast<int>(outer.y),
                 SWP_NOZORDER | SWP_NOMOVE);
}

void BreloWindow::updateWindowTitle() {
    if (getWindow() != nullptr) {
        SetWindowTextW(getWindow(), getWindowTitle().toWString().c_str());
    }
}

void BreloWindow::setResizable(bool resizable) {
    HWND hwnd = getWindow();
    if (hwnd == nullptr) {
        return;
    }
    LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    style = resizable ? (style | kResizableStyles) : (style & ~static_cast<LONG_PTR>(kResizableStyles));
    SetWindowLongPtrW(hwnd, GWL_STYLE, style);
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
}

HWND BreloWindow::getLastActivePopup() const {
    return getWindow() != nullptr ? GetLastActivePopup(getWindow()) : nullptr;
}

bool BreloWindow::canStartUserInteraction() const {
    HWND hwnd = getWindow();
    return hwnd != nullptr && IsWindowVisible(hwnd) && GetLastActivePopup(hwnd) == hwnd && !hasScreenWindow() &&
           !hasShareDialog();
}

HRESULT BreloWindow::QueryInterface(const IID& iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown || iid == IID_IDropTarget) {
        AddRef();
        *object = static_cast<IDropTarget*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t BreloWindow::AddRef() {
    return static_cast<uint32_t>(++dropTargetReferences);
}

uint32_t BreloWindow::Release() {
    int32_t left = --dropTargetReferences;
    if (left == 0) {
        delete this;
    }
    return static_cast<uint32_t>(left);
}

bool BreloWindow::readDroppedFiles(IDataObject* data, std::vector<File>* files) {
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (data == nullptr || data->GetData(&format, &medium) < 0) {
        return false;
    }
    auto drop = static_cast<HDROP>(GlobalLock(medium.hGlobal));
    if (drop == nullptr) {
        ReleaseStgMedium(&medium);
        return false;
    }
    UINT count = DragQueryFileW(drop, kDroppedFileCount, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::u16string name(length + 1, u'\0');
        DragQueryFileW(drop, i, name.data(), length + 1);
        name.resize(length);
        files->emplace_back(FileUtil::fromPlatformPath(name));
    }
    GlobalUnlock(medium.hGlobal);
    ReleaseStgMedium(&medium);
    return true;
}

HRESULT BreloWindow::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DROPEFFECT* effect) {
    dropAccepted = canAcceptDrop(data, keyState, point);
    if (dropAccepted) {
        std::vector<File> files;
        dropAccepted = readDroppedFiles(data, &files) && !filterDropFiles(files).empty();
    }
    return DragOver(keyState, point, effect);
}

HRESULT BreloWindow::DragOver(DWORD, POINTL, DROPEFFECT* effect) {
    if (effect != nullptr) {
        *effect = dropAccepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    }
    return S_OK;
}

HRESULT BreloWindow::DragLeave() {
    dropAccepted = false;
    return S_OK;
}

HRESULT BreloWindow::Drop(IDataObject* data, DWORD keyState, POINTL point, DROPEFFECT* effect) {
    dropAccepted = false;
    std::vector<File> files;
    if (!canAcceptDrop(data, keyState, point) || !readDroppedFiles(data, &files)) {
        if (effect != nullptr) {
            *effect = DROPEFFECT_NONE;
        }
        return E_FAIL;
    }
    std::vector<File> accepted = filterDropFiles(files);
    DROPEFFECT result = accepted.empty() ? DROPEFFECT_NONE : DROPEFFECT_COPY;
    if (effect != nullptr) {
        *effect = result;
    }
    if (result == DROPEFFECT_COPY && engine) {
        engine->onDropFiles(accepted);
        return S_OK;
    }
    return E_FAIL;
}

// ---- Share of a file for the engine ----

std::unique_ptr<Win32ShareDialog> BreloWindow::createShareDialog(int, const String&, const String&, void*) {
    return std::make_unique<Win32ShareDialog>(this);
}

void BreloWindow::showShareDialog(int requestId, const String& filePath, const String& auxiliaryText,
                                  std::shared_ptr<void> data) {
    closeShareDialog();
    waitIndicatorScope = engine ? engine->createWaitScope() : nullptr;
    shareDialog = createShareDialog(requestId, filePath, auxiliaryText, data.get());
    if (!shareDialog) {
        return;
    }
    shareDialog->setListener(this);
    shareDialog->setRequestId(requestId);
    shareDialog->setFilePath(filePath);
    shareDialog->setAuxiliaryText(auxiliaryText);
    shareDialog->show();
}

void BreloWindow::closeShareDialog() {
    if (!shareDialog) {
        return;
    }
    shareDialog->setListener(nullptr);
    shareDialog->close();
    shareDialog.reset();
    waitIndicatorScope.reset();
}

void BreloWindow::onShareDialogCompleted(Win32ShareDialog* dialog, int32_t requestId, const String& filePath,
                                         const String& targetName) {
    if (dialog != shareDialog.get()) {
        return;
    }
    finishShare(dialog, false, false, targetName, createShareResult(dialog, requestId, filePath, targetName));
}

void BreloWindow::onShareDialogFailed(Win32ShareDialog* dialog, int32_t, const String&, const String& message) {
    if (dialog == shareDialog.get()) {
        finishShare(dialog, true, false, message, nullptr);
    }
}

void BreloWindow::onShareDialogCancelled(Win32ShareDialog* dialog, int32_t, const String&) {
    if (dialog == shareDialog.get()) {
        finishShare(dialog, false, true, String(), nullptr);
    }
}

void BreloWindow::finishShare(Win32ShareDialog* dialog, bool failed, bool cancelled, const String& message,
                              void* result) {
    if (engine) {
        waitIndicatorScope.reset();
    }
    auto record = std::make_unique<ShareResult>();
    record->dialog = std::move(shareDialog);
    record->failed = failed;
    record->cancelled = cancelled;
    record->message = message;
    record->result = result;
    shareResults.push_back(std::move(record));
    if (isInteractive()) {
        PostMessageW(getWindow(), kMessageShareResult, 0, reinterpret_cast<LPARAM>(dialog));
    }
}

BreloWindow::ShareResult* BreloWindow::findShareResult(const Win32ShareDialog* dialog) {
    for (const auto& record : shareResults) {
        if (record->dialog.get() == dialog) {
            return record.get();
        }
    }
    return nullptr;
}

bool BreloWindow::handleMessageShareResult(HWND, WPARAM, LPARAM lParam, LRESULT* result) {
    *result = 0;
    ShareResult* record = findShareResult(reinterpret_cast<const Win32ShareDialog*>(lParam));
    if (record == nullptr) {
        return true;
    }
    if (!engine) {
        record->delivered = true;
        return true;
    }
    if (!isInteractive()) {
        return true;
    }
    try {
        if (!engine->canReceiveShareResult()) {
            startRetry(&record->timerId);
            return true;
        }
        record->delivered = true;
        const int requestId = record->dialog->getRequestId();
        const String& filePath = record->dialog->getFilePath();
        if (record->failed) {
            engine->onFileShareDialogFailed(requestId, filePath, record->message);
        } else if (record->cancelled) {
            engine->onFileShareDialogCancelled(requestId, filePath);
        } else {
            engine->onFileShareDialogCompleted(requestId, filePath, record->message, record->result);
        }
    } catch (const Exception& exception) {
        handleException(exception);
    } catch (const std::bad_alloc& error) {
        handleBadAlloc(error);
    }
    return true;
}

void BreloWindow::onTimer(int parameter) {
    for (const auto& record : closedScreenWindows) {
        if (!record->delivered && record->timerId == parameter) {
            record->timerId = 0;
            if (isInteractive()) {
                PostMessageW(getWindow(), kMessageScreenWindowResult, 0,
                             reinterpret_cast<LPARAM>(record->window.get()));
            }
            return;
        }
    }
    for (const auto& record : shareResults) {
        if (!record->delivered && record->timerId == parameter) {
            record->timerId = 0;
            if (isInteractive()) {
                PostMessageW(getWindow(), kMessageShareResult, 0, reinterpret_cast<LPARAM>(record->dialog.get()));
            }
            return;
        }
    }
}

void BreloWindow::postPendingResults() {
    if (!isInteractive()) {
        return;
    }
    for (const auto& record : closedScreenWindows) {
        if (record->window->isResultNotificationEnabled() && !record->delivered && record->timerId == 0) {
            PostMessageW(getWindow(), kMessageScreenWindowResult, 0, reinterpret_cast<LPARAM>(record->window.get()));
        }
    }
    for (const auto& record : shareResults) {
        if (!record->delivered && record->timerId == 0) {
            PostMessageW(getWindow(), kMessageShareResult, 0, reinterpret_cast<LPARAM>(record->dialog.get()));
        }
    }
}

void BreloWindow::purgeShareResults(bool onlyDelivered) {
    for (auto it = shareResults.begin(); it != shareResults.end();) {
        if (onlyDelivered && !(*it)->delivered) {
            ++it;
            continue;
        }
        if ((*it)->result != nullptr) {
            releaseShareResult((*it)->dialog->getRequestId(), (*it)->result);
        }
        it = shareResults.erase(it);
    }
}

// ---- Screen windows over the frame ----

std::vector<ScreenWindow*> BreloWindow::getScreenWindows() const {
    std::vector<ScreenWindow*> windows;
    windows.reserve(screenWindows.size());
    for (const auto& window : screenWindows) {
        windows.push_back(window.get());
    }
    return windows;
}

bool BreloWindow::canCloseCurrentScreenWindow() {
    return currentScreenWindow != nullptr && currentScreenWindow->canClose();
}

bool BreloWindow::closeCurrentScreenWindow() {
    return hasScreenWindow() && closeScreenWindow(currentScreenWindow);
}

bool BreloWindow::closeScreenWindow(ScreenWindow* window) {
    auto found = std::find_if(screenWindows.begin(), screenWindows.end(),
                              [window](const auto& entry) { return entry.get() == window; });
    if (found == screenWindows.end() || !window->canClose()) {
        return false;
    }
    window->close();
    return true;
}

bool BreloWindow::canCloseAllScreenWindows() {
    if (screenWindows.empty()) {
        return false;
    }
    for (auto it = screenWindows.rbegin(); it != screenWindows.rend(); ++it) {
        if (!(*it)->canClose()) {
            return false;
        }
    }
    return true;
}

bool BreloWindow::closeAllScreenWindows() {
    if (screenWindows.empty()) {
        return false;
    }
    while (!screenWindows.empty()) {
        ScreenWindow* top = screenWindows.back().get();
        if (!top->canClose()) {
            return false;
        }
        top->close();
        // A window that agreed but stayed (it was never shown) would repeat forever.
        if (!screenWindows.empty() && screenWindows.back().get() == top) {
            return false;
        }
    }
    return true;
}

bool BreloWindow::openScreenWindow(int type, const Object* parameter, bool notifyOnClose) {
    if (hasScreenWindow()) {
        return false;
    }
    std::unique_ptr<ScreenWindow> window = createScreenWindow(type, parameter);
    if (!window) {
        return false;
    }
    showScreenWindow(std::move(window), notifyOnClose);
    return true;
}

void BreloWindow::showScreenWindow(std::unique_ptr<ScreenWindow> window, bool notifyOnClose) {
    if (!window) {
        return;
    }
    const bool covered = currentScreenWindow != nullptr;
    if (currentScreenWindow != nullptr && currentScreenWindow->getWindow() != nullptr) {
        ShowWindow(currentScreenWindow->getWindow(), SW_HIDE);
    }
    ScreenWindow* shown = window.get();
    screenWindows.push_back(std::move(window));
    currentScreenWindow = shown;
    shown->setResultNotificationEnabled(notifyOnClose);
    shown->show();
    if (!covered && view) {
        view->onCoveredByScreenWindow();
    }
    if (shown->getWindow() != nullptr) {
        SetWindowPos(shown->getWindow(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetFocus(shown->getWindow());
    }
}

void BreloWindow::onScreenWindowClosed(ScreenWindow* window) {
    auto found = std::find_if(screenWindows.begin(), screenWindows.end(),
                              [window](const auto& entry) { return entry.get() == window; });
    // A screen window shown outside the stack belongs to the code that showed it: keeping a
    // record of it here would outlive or delete what is not this window's.
    if (found == screenWindows.end()) {
        return;
    }
    void* result = nullptr;
    takeScreenWindowResult(window, &result);
    const bool notify = window->isResultNotificationEnabled();
    auto record = std::make_unique<ClosedScreenWindow>();
    record->window = std::move(*found);
    record->result = result;
    screenWindows.erase(found);
    closedScreenWindows.push_back(std::move(record));
    if (window == currentScreenWindow) {
        currentScreenWindow = nullptr;
        if (!screenWindows.empty()) {
            currentScreenWindow = screenWindows.back().get();
            if (HWND top = currentScreenWindow->getWindow()) {
                SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
                SetFocus(top);
            }
        }
    }
    if (notify && isInteractive()) {
        PostMessageW(getWindow(), kMessageScreenWindowResult, 0, reinterpret_cast<LPARAM>(window));
    }
    if (screenWindows.empty() && view) {
        view->onUncoveredByScreenWindow();
    }
}

BreloWindow::ClosedScreenWindow* BreloWindow::findClosedScreenWindow(const ScreenWindow* window) {
    for (const auto& record : closedScreenWindows) {
        if (record->window.get() == window) {
            return record.get();
        }
    }
    return nullptr;
}

void BreloWindow::startRetry(int* timerId) {
    *timerId = newTimerId();
    startTimer(nullptr, *timerId, kResultRetrySeconds, false);
}

bool BreloWindow::handleMessageScreenWindowResult(HWND, WPARAM, LPARAM lParam, LRESULT* result) {
    *result = 0;
    ClosedScreenWindow* record = findClosedScreenWindow(reinterpret_cast<const ScreenWindow*>(lParam));
    if (record == nullptr) {
        return true;
    }
    if (!engine) {
        record->delivered = true;
        return true;
    }
    if (!isInteractive()) {
        return true;
    }
    try {
        ScreenWindow* window = record->window.get();
        if (ScreenWindowListener* listener = window->getListener()) {
            if (listener->onScreenWindowClose(window)) {
                record->delivered = true;
            } else {
                startRetry(&record->timerId);
            }
        } else if (engine->canReceiveScreenResult()) {
            record->delivered = true;
            engine->onScreenWindowClosed(window->getScreenType(), window->getRequestCode(), record->result);
        } else {
            startRetry(&record->timerId);
        }
    } catch (const Exception& exception) {
        handleException(exception);
    } catch (const std::bad_alloc& error) {
        handleBadAlloc(error);
    }
    return true;
}

void BreloWindow::purgeClosedScreenWindows(bool onlyDelivered) {
    auto it = closedScreenWindows.begin();
    for (; it != closedScreenWindows.end(); ++it) {
        ClosedScreenWindow& record = **it;
        // A result still waiting holds back every later record, so results reach the engine in order.
        if (onlyDelivered && record.window->isResultNotificationEnabled() && !record.delivered) {
            break;
        }
        if (record.result != nullptr) {
            releaseScreenWindowResult(record.window->getScreenType(), record.result);
            record.result = nullptr;
        }
    }
    closedScreenWindows.erase(closedScreenWindows.begin(), it);
}

}  // namespace brelo
