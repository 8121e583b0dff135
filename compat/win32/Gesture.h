#pragma once

#include "compat/win32/Window.h"

// The system's gesture recognition for touch. The stand-in recognises no gestures at all,
// so a window only hears pointer messages whatever it configures; the call still checks
// its arguments as Windows does.

struct GESTURECONFIG {
    DWORD dwID;
    DWORD dwWant;
    DWORD dwBlock;
};

constexpr DWORD GID_ZOOM = 3;
constexpr DWORD GID_PAN = 4;
constexpr DWORD GID_ROTATE = 5;
constexpr DWORD GID_TWOFINGERTAP = 6;
constexpr DWORD GID_PRESSANDTAP = 7;
constexpr DWORD GC_ALLGESTURES = 0x00000001;

// FALSE with ERROR_INVALID_WINDOW_HANDLE or ERROR_INVALID_PARAMETER.
BOOL SetGestureConfig(HWND hwnd, DWORD reserved, UINT count, const GESTURECONFIG* configs, UINT size);
