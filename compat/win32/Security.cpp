#include "compat/win32/Security.h"

#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <set>

namespace {

struct TokenState {
    std::mutex mutex;
    bool overridden = false;
    bool elevated = false;
    TOKEN_ELEVATION_TYPE type = TokenElevationTypeDefault;
    bool failOpen = false;
    // Tokens are numbers, never addresses: a stale handle cannot reach freed memory.
    uintptr_t lastToken = 0;
    std::set<uintptr_t> open;
};

TokenState& tokenState() {
    static TokenState state;
    return state;
}

}  // namespace

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, HANDLE* token) {
    if (token == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TokenState& state = tokenState();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (state.failOpen) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const uintptr_t handle = ++state.lastToken;
    state.open.insert(handle);
    *token = reinterpret_cast<HANDLE>(handle);
    return TRUE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, void* information,
                         DWORD informationLength, DWORD* returnLength) {
    TokenState& state = tokenState();
    std::lock_guard<std::mutex> guard(state.mutex);
    if (state.open.count(reinterpret_cast<uintptr_t>(token)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const bool root = geteuid() == 0;
    const bool elevated = state.overridden ? state.elevated : root;
    const TOKEN_ELEVATION_TYPE type =
        state.overridden ? state.type : (root ? TokenElevationTypeFull : TokenElevationTypeDefault);
    DWORD needed = 0;
    switch (informationClass) {
        case TokenElevation: needed = sizeof(TOKEN_ELEVATION); break;
        case TokenElevationType: needed = sizeof(TOKEN_ELEVATION_TYPE); break;
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
    if (returnLength != nullptr) {
        *returnLength = needed;
    }
    if (information == nullptr || informationLength < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    if (informationClass == TokenElevation) {
        static_cast<TOKEN_ELEVATION*>(information)->TokenIsElevated = elevated ? 1 : 0;
    } else {
        *static_cast<TOKEN_ELEVATION_TYPE*>(information) = type;
    }
    return TRUE;
}

namespace compat::win32 {

void setTokenForTesting(bool elevated, TOKEN_ELEVATION_TYPE type, bool failOpen) {
    TokenState& state = tokenState();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.overridden = true;
    state.elevated = elevated;
    state.type = type;
    state.failOpen = failOpen;
}

void resetTokenForTesting() {
    TokenState& state = tokenState();
    std::lock_guard<std::mutex> guard(state.mutex);
    state.overridden = false;
    state.failOpen = false;
}

int getOpenTokenCount() {
    TokenState& state = tokenState();
    std::lock_guard<std::mutex> guard(state.mutex);
    return static_cast<int>(state.open.size());
}

bool closeTokenHandle(HANDLE handle) {
    TokenState& state = tokenState();
    std::lock_guard<std::mutex> guard(state.mutex);
    return state.open.erase(reinterpret_cast<uintptr_t>(handle)) != 0;
}

}  // namespace compat::win32
