#include "compat/win32/Timer.h"

#include "compat/win32/Error.h"
#include "compat/win32/MessageQueue.h"

using namespace compat::win32;

namespace {

// The queue that owns the timers of a window (or of the calling thread for null).
std::shared_ptr<MessageQueue> timerQueue(HWND hwnd) {
    if (hwnd == nullptr) {
        return findMessageQueue(currentMessageQueue().getThreadId());
    }
    WindowBackend* backend = getWindowBackend();
    DWORD threadId = backend != nullptr ? backend->getWindowThreadId(hwnd) : 0;
    return threadId != 0 ? findMessageQueue(threadId) : nullptr;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
    std::shared_ptr<MessageQueue> queue = timerQueue(hwnd);
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return queue->setTimer(hwnd, id, elapse, timerProc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    std::shared_ptr<MessageQueue> queue = timerQueue(hwnd);
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return queue->killTimer(hwnd, id) ? TRUE : FALSE;
}
