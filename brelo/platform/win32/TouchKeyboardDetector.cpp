#include "brelo/platform/win32/TouchKeyboardDetector.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/TouchKeyboardListener.h"
#include "brelo/platform/win32/Win32Window.h"
#include "compat/win32/InputPane.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {

HWND topLevelOf(HWND hwnd) {
    HWND parent;
    while (hwnd != nullptr && (parent = GetParent(hwnd)) != nullptr) {
        hwnd = parent;
    }
    return hwnd;
}

Exception hresultFailure(HRESULT result, uint64_t code, const char32_t* text) {
    const winrt::hresult_error error(result);
    return Exception::fromHresultError(error, code, String(text) + ErrorUtil::getStringFromHresultError(error));
}

// Exact comparison of the stored and the new keyboard; a NaN counts as different.
bool sameRectangle(const Rectangle& a, const Rectangle& b) {
    return a.state == b.state && a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

Rectangle movedBelow(const Rectangle& rectangle, float viewHeight) {
    Rectangle result(rectangle.x, viewHeight, rectangle.width, rectangle.height);
    return result;
}

Rectangle inUnits(const Rectangle& rectangle, bool inPixels, float scale) {
    if (inPixels || rectangle.state != Rectangle::kStateNormal) {
        return rectangle;
    }
    return Rectangle(rectangle.x / scale, rectangle.y / scale, rectangle.width / scale, rectangle.height / scale);
}

}  // namespace

class TouchKeyboardDetector::InputPaneHandler final : public IFrameworkInputPaneHandler {
public:
    explicit InputPaneHandler(TouchKeyboardDetector* detector) : detector(detector) {}
    HRESULT Showing(RECT* screenLocation, BOOL) override {
        detector->onPaneShowing(screenLocation != nullptr ? *screenLocation : RECT{});
        return S_OK;
    }
    HRESULT Hiding(BOOL) override {
        detector->onPaneHiding();
        return S_OK;
    }

private:
    TouchKeyboardDetector* detector;
};

TouchKeyboardDetector::TouchKeyboardDetector(Win32Window* view) : view(view) {
    HRESULT result = CreateFrameworkInputPane(&inputPane);
    if (result < 0) {
        throw hresultFailure(result, kErrorFailedInitialize, U"Failed to initialize the handler of the input pane: ");
    }
    paneHandler = std::make_unique<InputPaneHandler>(this);
}

TouchKeyboardDetector::~TouchKeyboardDetector() {
    withdrawRegistration();
}

void TouchKeyboardDetector::addListener(TouchKeyboardListener* listener, bool inPixels) {
    if (listener == nullptr || std::any_of(listeners.begin(), listeners.end(),
                                           [listener](const ListenerEntry& e) { return e.listener == listener; })) {
        return;
    }
    listeners.push_back(ListenerEntry{listener, inPixels});
}

void TouchKeyboardDetector::removeListener(TouchKeyboardListener* listener) {
    auto found = std::find_if(listeners.begin(), listeners.end(),
                              [listener](const ListenerEntry& e) { return e.listener == listener; });
    if (listener != nullptr && found != listeners.end()) {
        listeners.erase(found);
    }
}

void TouchKeyboardDetector::startDetection() {
    if (adviseCookie != 0 || !inputPane) {
        return;
    }
    refreshLocation();
    DWORD cookie = 0;
    if (inputPane->AdviseWithHWND(topLevelOf(view->getWindow()), paneHandler.get(), &cookie) >= 0) {
        adviseCookie = cookie;
    }
}

void TouchKeyboardDetector::withdrawRegistration() {
    if (adviseCookie == 0) {
        return;
    }
    std::unordered_map<int, void*> removed;
    view->removeMessages(this, removed);
    for (auto& [id, parameter] : removed) {
        delete static_cast<RECT*>(parameter);
    }
    inputPane->Unadvise(adviseCookie);
    adviseCookie = 0;
}

void TouchKeyboardDetector::stopDetection() {
    if (adviseCookie == 0) {
        return;
    }
    withdrawRegistration();
    updateTouchKeyboard(false, RECT{});
}

void TouchKeyboardDetector::refreshLocation() {
    if (!inputPane) {
        return;
    }
    RECT location{};
    HRESULT result = inputPane->Location(&location);
    if (result < 0) {
        throw hresultFailure(result, kErrorInvalidState, U"Failed to get the rectangle the input pane: ");
    }
    updateTouchKeyboard(!IsRectEmpty(&location), location);
}

bool TouchKeyboardDetector::isOnViewThread() const {
    HWND top = topLevelOf(view->getWindow());
    return top != nullptr && GetWindowThreadProcessId(top, nullptr) == GetCurrentThreadId();
}

void TouchKeyboardDetector::onPaneShowing(const RECT& screenLocation) {
    if (isOnViewThread()) {
        updateTouchKeyboard(!IsRectEmpty(&screenLocation), screenLocation);
        return;
    }
    auto rect = std::make_unique<RECT>(screenLocation);
    if (view->postMessage(this, rect.get()) != 0) {
        rect.release();
    }
}

void TouchKeyboardDetector::onPaneHiding() {
    if (isOnViewThread()) {
        updateTouchKeyboard(false, RECT{});
        return;
    }
    auto rect = std::make_unique<RECT>();
    if (view->postMessage(this, rect.get()) != 0) {
        rect.release();
    }
}

bool TouchKeyboardDetector::onWindowProcedureReceiveMessage(Win32Window*, int, void* parameter) {
    std::unique_ptr<RECT> rect(static_cast<RECT*>(parameter));
    if (rect) {
        updateTouchKeyboard(!IsRectEmpty(rect.get()), *rect);
    }
    return true;
}

void TouchKeyboardDetector::updateTouchKeyboard(bool visible, const RECT& screenRect) {
    HWND viewWindow = view->getWindow();
    HWND top = topLevelOf(viewWindow);
    RECT windowRect{};
    if (top == nullptr || !GetWindowRect(top, &windowRect)) {
        return;
    }
    POINT windowCorners[2] = {{windowRect.left, windowRect.top}, {windowRect.right, windowRect.bottom}};
    if (!LogicalToPhysicalPointForPerMonitorDPI(top, &windowCorners[0]) ||
        !LogicalToPhysicalPointForPerMonitorDPI(top, &windowCorners[1])) {
        return;
    }
    windowRect = RECT{windowCorners[0].x, windowCorners[0].y, windowCorners[1].x, windowCorners[1].y};
    Vector viewSize = view->getClientSize();
    Rectangle keyboard;
    RECT intersection{};
    if (!IntersectRect(&intersection, &windowRect, &screenRect)) {
        visible = false;
    } else {
        POINT corners[2] = {{intersection.left, intersection.top}, {intersection.right, intersection.bottom}};
        if (!PhysicalToLogicalPointForPerMonitorDPI(top, &corners[0]) ||
            !PhysicalToLogicalPointForPerMonitorDPI(top, &corners[1])) {
            return;
        }
        SetLastError(ERROR_SUCCESS);
        if (MapWindowPoints(nullptr, viewWindow, corners, 2) == 0 && GetLastError() != ERROR_SUCCESS) {
            return;
        }
        LONG left = corners[0].x;
        LONG topEdge = corners[0].y;
        LONG right = corners[1].x;
        LONG bottom = corners[1].y;
        if (right < 0 || bottom < 0 || left > static_cast<LONG>(viewSize.x) || topEdge > static_cast<LONG>(viewSize.y)) {
            visible = false;
        } else {
            keyboard = Rectangle(static_cast<float>(std::min(left, right)), static_cast<float>(std::min(topEdge, bottom)),
                                 static_cast<float>(std::abs(right - left)), static_cast<float>(std::abs(bottom - topEdge)));
            bool docked = false;
            SetLastError(ERROR_SUCCESS);
            HMONITOR monitor = MonitorFromWindow(top, MONITOR_DEFAULTTONULL);
            MONITORINFO info{};
            info.cbSize = sizeof info;
            if (monitor != nullptr && GetLastError() == ERROR_SUCCESS && GetMonitorInfoW(monitor, &info)) {
                POINT monitorCorners[2] = {{info.rcMonitor.left, info.rcMonitor.top},
                                           {info.rcMonitor.right, info.rcMonitor.bottom}};
                if (LogicalToPhysicalPointForPerMonitorDPI(nullptr, &monitorCorners[0]) &&
                    LogicalToPhysicalPointForPerMonitorDPI(nullptr, &monitorCorners[1])) {
                    docked = screenRect.left <= monitorCorners[0].x && screenRect.right >= monitorCorners[1].x &&
                             screenRect.bottom >= monitorCorners[1].y;
                }
            }
            if (!docked) {
                // A floating keyboard is still reported, but covers nothing.
                keyboard = Rectangle(keyboard.x, keyboard.y, 0.0f, 0.0f);
            }
        }
    }
    Rectangle viewRect(0.0f, 0.0f, viewSize.x, viewSize.y);
    if (!shown && visible) {
        Rectangle to = keyboard.getIntersection(viewRect);
        notify(Change::Show, movedBelow(to, viewSize.y), to);
    } else if (shown && !visible) {
        Rectangle from = keyboardRect.getIntersection(viewRect);
        notify(Change::Hide, from, movedBelow(from, viewSize.y));
    } else if (shown && visible) {
        bool sizeChanged = !(viewSize.x == lastViewSize.x) || !(viewSize.y == lastViewSize.y);
        if (!sameRectangle(keyboard, keyboardRect) || sizeChanged) {
            notify(Change::Change, keyboardRect.getIntersection(viewRect), keyboard.getIntersection(viewRect));
        }
    }
    shown = visible;
    keyboardRect = keyboard;
    lastViewSize = viewSize;
}

void TouchKeyboardDetector::notify(Change change, const Rectangle& from, const Rectangle& to) {
    float scale = view->getScaleFactor();
    auto* frame = dynamic_cast<BreloWindow*>(Win32Window::fromHandle(topLevelOf(view->getWindow())));
    // Listeners added during the walk wait for the next notification.
    size_t count = listeners.size();
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
        ListenerEntry entry = listeners[i];
        Rectangle fromUnits = inUnits(from, entry.inPixels, scale);
        Rectangle toUnits = inUnits(to, entry.inPixels, scale);
        try {
            switch (change) {
                case Change::Show: entry.listener->onTouchKeyboardShow(fromUnits, toUnits); break;
                case Change::Hide: entry.listener->onTouchKeyboardHide(fromUnits, toUnits); break;
                case Change::Change: entry.listener->onTouchKeyboardChange(fromUnits, toUnits); break;
            }
        } catch (const Exception& exception) {
            if (frame != nullptr) {
                frame->handleException(exception);
            }
        } catch (const std::bad_alloc& error) {
            if (frame != nullptr) {
                frame->handleBadAlloc(error);
            }
        }
    }
}

}  // namespace brelo
