#include "brelo/platform/win32/Win32ControlDrawer.h"

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "compat/win32/CommonControls.h"
#include "compat/win32/Mouse.h"
#include "compat/win32/Theme.h"

namespace brelo {

namespace {

Exception drawerWin32Failure(uint64_t code, const char32_t* text) {
    const DWORD error = GetLastError();
    return Exception::fromWin32Error(error, code, String(text) + ErrorUtil::getStringFromWin32Error(error));
}

// The sizes Windows expects in these structures' size fields.
constexpr DWORD kTrackMouseEventSize = 24;
constexpr DWORD kAnimationParamsSize = 16;

}  // namespace

Win32ControlDrawer::Win32ControlDrawer(HWND control, int partId, int initialStateId, String themeClassList)
    : control(control), themeClassList(std::move(themeClassList)), partId(partId), stateId(initialStateId) {
    enabled = (GetWindowLongPtrW(control, GWL_STYLE) & WS_DISABLED) == 0;
    openTheme();
}

Win32ControlDrawer::~Win32ControlDrawer() {
    closeTheme();
}

void Win32ControlDrawer::openTheme() {
    if (themeClassList.empty() || theme != nullptr) {
        return;
    }
    theme = OpenThemeData(control, themeClassList.toWString().c_str());
}

void Win32ControlDrawer::closeTheme() {
    if (theme != nullptr) {
        CloseThemeData(theme);
        theme = nullptr;
    }
}

void Win32ControlDrawer::installSubclassProcedure(UINT_PTR subclassId) {
    if (control == nullptr || !IsWindow(control)) {
        return;
    }
    if (!SetWindowSubclass(control, &Win32ControlDrawer::subclassProcedure, subclassId,
                           reinterpret_cast<DWORD_PTR>(this))) {
        throw drawerWin32Failure(kErrorFailedInitialize, U"Failed to install the sub class procedure: ");
    }
}

void Win32ControlDrawer::removeSubclassProcedure(UINT_PTR subclassId) {
    if (control == nullptr || !IsWindow(control)) {
        return;
    }
    RemoveWindowSubclass(control, &Win32ControlDrawer::subclassProcedure, subclassId);
}

LRESULT Win32ControlDrawer::subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR subclassId, DWORD_PTR referenceData) {
    auto* drawer = reinterpret_cast<Win32ControlDrawer*>(referenceData);
    return drawer->handleMessage(subclassId, hwnd, message, wParam, lParam);
}

LRESULT Win32ControlDrawer::handleMessage(UINT_PTR, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    using Handler = bool (Win32ControlDrawer::*)(HWND, WPARAM, LPARAM, LRESULT*);
    Handler handler = nullptr;
    switch (message) {
        case WM_SIZE: handler = &Win32ControlDrawer::handleMessageSize; break;
        case WM_ENABLE: handler = &Win32ControlDrawer::handleMessageEnable; break;
        case WM_PAINT: handler = &Win32ControlDrawer::handleMessagePaint; break;
        case WM_MOUSEMOVE: handler = &Win32ControlDrawer::handleMessageMouseMove; break;
        case WM_MOUSELEAVE: handler = &Win32ControlDrawer::handleMessageMouseLeave; break;
        case WM_THEMECHANGED: handler = &Win32ControlDrawer::handleMessageThemeChanged; break;
        default: return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    LRESULT result = 0;
    if ((this->*handler)(hwnd, wParam, lParam, &result)) {
        return result;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool Win32ControlDrawer::handleMessageMouseMove(HWND, WPARAM, LPARAM, LRESULT*) {
    if (hot) {
        return false;
    }
    TRACKMOUSEEVENT track{};
    track.cbSize = kTrackMouseEventSize;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = control;
    if (!TrackMouseEvent(&track)) {
        throw drawerWin32Failure(kErrorInvalidState, U"Failed to track the mouse event: ");
    }
    hot = true;
    InvalidateRect(control, nullptr, FALSE);
    return false;
}

bool Win32ControlDrawer::handleMessageMouseLeave(HWND, WPARAM, LPARAM, LRESULT*) {
    hot = false;
    InvalidateRect(control, nullptr, FALSE);
    return false;
}

bool Win32ControlDrawer::handleMessageEnable(HWND, WPARAM wParam, LPARAM, LRESULT*) {
    enabled = wParam == 1;
    if (control != nullptr) {
        BufferedPaintStopAllAnimations(control);
        InvalidateRect(control, nullptr, TRUE);
    }
    return false;
}

bool Win32ControlDrawer::handleMessageThemeChanged(HWND, WPARAM, LPARAM, LRESULT*) {
    closeTheme();
    openTheme();
    if (control != nullptr) {
        BufferedPaintStopAllAnimations(control);
        InvalidateRect(control, nullptr, TRUE);
    }
    return false;
}

bool Win32ControlDrawer::handleMessageSize(HWND, WPARAM, LPARAM, LRESULT*) {
    if (control != nullptr) {
        BufferedPaintStopAllAnimations(control);
    }
    return false;
}

bool Win32ControlDrawer::handleMessagePaint(HWND hwnd, WPARAM, LPARAM, LRESULT* result) {
    PAINTSTRUCT paint{};
    HDC hdc = BeginPaint(hwnd, &paint);
    FinallyScope endPaint([&] { EndPaint(hwnd, &paint); });
    if (!BufferedPaintRenderAnimation(hwnd, hdc)) {
        int newState = getStateId();
        if (newState == stateId) {
            draw(hdc, paint.rcPaint, newState);
        } else {
            BP_ANIMATIONPARAMS parameters{};
            parameters.cbSize = kAnimationParamsSize;
            parameters.dwFlags = 0;
            parameters.style = BPAS_LINEAR;
            parameters.dwDuration = 0;
            if (theme != nullptr) {
                GetThemeTransitionDuration(theme, partId, stateId, newState, TMT_TRANSITIONDURATIONS,
                                           &parameters.dwDuration);
            }
            HDC from = nullptr;
            HDC to = nullptr;
            HANIMATIONBUFFER buffer = BeginBufferedAnimation(hwnd, hdc, &paint.rcPaint, BPBF_COMPATIBLEBITMAP, nullptr,
                                                             &parameters, &from, &to);
            if (buffer != nullptr) {
                if (from != nullptr) {
                    draw(from, paint.rcPaint, stateId);
                }
                if (to != nullptr) {
                    draw(to, paint.rcPaint, newState);
                }
                EndBufferedAnimation(buffer, TRUE);
            } else {
                draw(hdc, paint.rcPaint, newState);
            }
            stateId = newState;
        }
    }
    *result = 0;
    return true;
}

}  // namespace brelo
