#include "compat/win32/Gesture.h"

BOOL SetGestureConfig(HWND hwnd, DWORD reserved, UINT count, const GESTURECONFIG* configs, UINT size) {
    if (IsWindow(hwnd) == FALSE) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (reserved != 0 || count == 0 || configs == nullptr || size != sizeof(GESTURECONFIG)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
