#pragma once

#include "compat/win32/Error.h"

namespace compat::win32 {

// The Win32 error that the platform's file, folder and volume functions report for the
// condition a Linux errno value names (the functions standing in for them fail with errno).
DWORD win32ErrorFromErrno(int linuxErrno);

}  // namespace compat::win32
