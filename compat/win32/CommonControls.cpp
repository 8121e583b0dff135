#include "compat/win32/CommonControls.h"

#include <atomic>

namespace {

std::atomic<DWORD> injectedError{ERROR_SUCCESS};

}  // namespace

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
    if (init == nullptr || init->dwSize != sizeof(INITCOMMONCONTROLSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const DWORD error = injectedError;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return 0;
    }
    return 1;
}

namespace compat::win32 {

void setInitCommonControlsError(DWORD error) {
    injectedError = error;
}

}  // namespace compat::win32
