#include "compat/win32/Power.h"

#include <atomic>

namespace {

std::atomic<DWORD> executionState{ES_CONTINUOUS};

}  // namespace

DWORD SetThreadExecutionState(DWORD flags) {
    if ((flags & ~(ES_SYSTEM_REQUIRED | ES_DISPLAY_REQUIRED | ES_CONTINUOUS)) != 0) {
        return 0;
    }
    DWORD previous = executionState.load();
    if ((flags & ES_CONTINUOUS) != 0) {
        executionState.store(flags);
    }
    return previous;
}

namespace compat::win32 {

DWORD getExecutionState() {
    return executionState.load();
}

}  // namespace compat::win32
