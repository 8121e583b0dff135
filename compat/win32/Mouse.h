#pragma once

#include "compat/win32/Window.h"

// Mouse capture and leave tracking. One window of the process holds the capture at a
// time; taking or releasing it sends WM_CAPTURECHANGED to the window that loses it (lParam
// the new holder). Leave tracking is armed per window by TrackMouseEvent(TME_LEAVE) and
// fires once: the display back end (or a test) reports the cursor leaving through
// compat::win32::notifyMouseLeft, which posts WM_MOUSELEAVE to an armed window.

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};

struct CURSORINFO {
    DWORD cbSize;
    DWORD flags;
    HCURSOR hCursor;
    POINT ptScreenPos;
};

constexpr DWORD CURSOR_SHOWING = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;

// The previous holder, or null.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// FALSE with ERROR_INVALID_WINDOW_HANDLE or ERROR_INVALID_PARAMETER.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
// FALSE (with the last error) when the window is not one of this process.
BOOL ScreenToClient(HWND hwnd, POINT* point);
// The cursor's display count: shown while it is 0 or more (it starts at 0).
int ShowCursor(BOOL show);
BOOL GetCursorInfo(CURSORINFO* info);
// The last position the display back end reported or a program set; setting it moves no
// native pointer.
BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL ClientToScreen(HWND hwnd, POINT* point);

namespace compat::win32 {

// The cursor left the window: WM_MOUSELEAVE when leave tracking is armed for it.
void notifyMouseLeft(HWND hwnd);
// The display back end reports where the cursor is (screen pixels).
void notifyCursorMoved(int x, int y);
// Leave tracking is armed for the window.
bool isMouseLeaveTracked(HWND hwnd);

}  // namespace compat::win32
