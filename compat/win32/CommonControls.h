#pragma once

#include "compat/win32/Window.h"

// Registration of the common control window classes, and window subclassing: a chain of
// procedures in front of a window's own, the last installed called first, each passing
// messages on with DefSubclassProc.

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

// Fails (FALSE, with the thread's last error) for a structure of another size.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

using SUBCLASSPROC = LRESULT (*)(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR subclassId,
                                 DWORD_PTR referenceData);

// Installing an installed (procedure, id) pair again updates its reference data. FALSE
// with ERROR_INVALID_WINDOW_HANDLE for no window, ERROR_INVALID_PARAMETER for no procedure.
BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR subclassId, DWORD_PTR referenceData);
BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC procedure, UINT_PTR subclassId);
// Inside a subclass procedure: the next procedure of the chain, in the end the window's own.
LRESULT DefSubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

namespace compat::win32 {

// Tests: while error is not 0, SetWindowSubclass fails with it.
void setWindowSubclassError(DWORD error);


// Test control: while error is not 0, InitCommonControlsEx fails with it.
void setInitCommonControlsError(DWORD error);

}  // namespace compat::win32
