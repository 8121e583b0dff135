#pragma once

#include "compat/win32/Error.h"

// Registration of the common control window classes.

using BOOL = int;

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

// Fails (FALSE, with the thread's last error) for a structure of another size.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);

namespace compat::win32 {

// Test control: while error is not 0, InitCommonControlsEx fails with it.
void setInitCommonControlsError(DWORD error);

}  // namespace compat::win32
