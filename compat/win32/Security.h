#pragma once

#include "compat/win32/Error.h"
#include "compat/win32/Types.h"

// The process token's elevation. Here elevation means running as root: root has a full
// administrator token, everyone else a default (non-administrator) one.

constexpr DWORD TOKEN_QUERY = 0x0008;

enum TOKEN_INFORMATION_CLASS {
    TokenElevationType = 18,
    TokenElevation = 20,
};

enum TOKEN_ELEVATION_TYPE {
    TokenElevationTypeDefault = 1,
    TokenElevationTypeFull = 2,
    TokenElevationTypeLimited = 3,
};

struct TOKEN_ELEVATION {
    DWORD TokenIsElevated;
};

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token);
// TokenElevation and TokenElevationType only; *returnLength gets the size needed.
BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, void* information,
                         DWORD informationLength, DWORD* returnLength);

namespace compat::win32 {

// Tests: the token reports this elevation and type instead of the process's; failOpen
// makes OpenProcessToken fail. resetTokenForTesting goes back to the process's own.
void setTokenForTesting(bool elevated, TOKEN_ELEVATION_TYPE type, bool failOpen);
void resetTokenForTesting();
// Tokens opened and not yet closed.
int getOpenTokenCount();
// CloseHandle's part for tokens: false when the handle is no open token.
bool closeTokenHandle(HANDLE handle);

}  // namespace compat::win32
