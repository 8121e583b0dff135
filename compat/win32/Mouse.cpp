#include "compat/win32/Mouse.h"

#include <mutex>
#include <set>

#include "compat/win32/Error.h"

namespace {

std::mutex mouseMutex;
HWND captureWindow = nullptr;
std::set<HWND> leaveTracked;
int cursorDisplayCount = 0;
POINT cursorPosition{0, 0};

}  // namespace

HWND SetCapture(HWND hwnd) {
    if (IsWindow(hwnd) == FALSE) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND previous;
    {
        std::lock_guard<std::mutex> guard(mouseMutex);
        previous = captureWindow;
        captureWindow = hwnd;
    }
    if (previous != nullptr && previous != hwnd && IsWindow(previous)) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return previous;
}

BOOL ReleaseCapture() {
    HWND previous;
    {
        std::lock_guard<std::mutex> guard(mouseMutex);
        previous = captureWindow;
        captureWindow = nullptr;
    }
    if (previous != nullptr && IsWindow(previous)) {
        SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND GetCapture() {
    std::lock_guard<std::mutex> guard(mouseMutex);
    if (captureWindow != nullptr && IsWindow(captureWindow) == FALSE) {
        captureWindow = nullptr;
    }
    return captureWindow;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (IsWindow(track->hwndTrack) == FALSE) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(mouseMutex);
    if ((track->dwFlags & TME_LEAVE) != 0) {
        if ((track->dwFlags & TME_CANCEL) != 0) {
            leaveTracked.erase(track->hwndTrack);
        } else {
            leaveTracked.insert(track->hwndTrack);
        }
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    POINT mapped = *point;
    MapWindowPoints(nullptr, hwnd, &mapped, 1);
    if (GetLastError() != ERROR_SUCCESS) {
        return FALSE;
    }
    *point = mapped;
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    POINT mapped = *point;
    MapWindowPoints(hwnd, nullptr, &mapped, 1);
    if (GetLastError() != ERROR_SUCCESS) {
        return FALSE;
    }
    *point = mapped;
    return TRUE;
}

int ShowCursor(BOOL show) {
    std::lock_guard<std::mutex> guard(mouseMutex);
    cursorDisplayCount += show != FALSE ? 1 : -1;
    return cursorDisplayCount;
}

BOOL GetCursorInfo(CURSORINFO* info) {
    if (info == nullptr || info->cbSize != sizeof(CURSORINFO)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(mouseMutex);
    info->flags = cursorDisplayCount >= 0 ? CURSOR_SHOWING : 0;
    info->hCursor = nullptr;
    info->ptScreenPos = cursorPosition;
    return TRUE;
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(mouseMutex);
    *point = cursorPosition;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    std::lock_guard<std::mutex> guard(mouseMutex);
    cursorPosition = POINT{x, y};
    return TRUE;
}

namespace compat::win32 {

void notifyCursorMoved(int x, int y) {
    std::lock_guard<std::mutex> guard(mouseMutex);
    cursorPosition = POINT{x, y};
}

void notifyMouseLeft(HWND hwnd) {
    {
        std::lock_guard<std::mutex> guard(mouseMutex);
        if (leaveTracked.erase(hwnd) == 0) {
            return;
        }
    }
    PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0);
}

bool isMouseLeaveTracked(HWND hwnd) {
    std::lock_guard<std::mutex> guard(mouseMutex);
    return leaveTracked.count(hwnd) != 0;
}

}  // namespace compat::win32
