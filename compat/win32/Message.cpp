#include "compat/win32/Message.h"

#include "compat/win32/Pointer.h"

#include "compat/win32/Error.h"
#include "compat/win32/MessageQueue.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Time.h"

using namespace compat::win32;

namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

DWORD windowThread(HWND hwnd) {
    WindowBackend* backend = getWindowBackend();
    return backend != nullptr ? backend->getWindowThreadId(hwnd) : 0;
}

// A filter names no window, only thread messages, or a window of the calling thread.
bool isValidFilter(HWND filter) {
    return filter == nullptr || filter == kThreadMessagesOnly || windowThread(filter) == GetCurrentThreadId();
}

}  // namespace

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr) {
        currentMessageQueue().post(compat::win32::makeMessage(nullptr, message, wParam, lParam));
        return TRUE;
    }
    std::shared_ptr<MessageQueue> queue;
    if (DWORD threadId = windowThread(hwnd)) {
        queue = findMessageQueue(threadId);
    }
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    queue->post(compat::win32::makeMessage(hwnd, message, wParam, lParam));
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<MessageQueue> queue = findMessageQueue(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->post(compat::win32::makeMessage(nullptr, message, wParam, lParam));
    return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD threadId = hwnd != nullptr ? windowThread(hwnd) : 0;
    LRESULT foreignResult = 0;
    if (threadId == 0 && hwnd != nullptr && getWindowBackend() != nullptr &&
        getWindowBackend()->sendToForeignWindow(hwnd, message, wParam, lParam, &foreignResult)) {
        return foreignResult;
    }
    if (threadId == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (threadId == GetCurrentThreadId()) {
        return getWindowBackend()->callWindowProcedure(hwnd, message, wParam, lParam);
    }
    std::shared_ptr<MessageQueue> target = findMessageQueue(threadId);
    MessageQueue& own = currentMessageQueue();
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = findMessageQueue(own.getThreadId());
    if (!target || !target->addSentMessage(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Messages sent to this thread meanwhile are handled, so two threads sending to
    // each other do not wait for each other forever.
    while (true) {
        own.resetWake();
        own.handleSentMessages();
        if (sent->done.load()) {
            return sent->result;
        }
        own.waitForWork(kThreadMessagesOnly, WM_NULL, WM_NULL);
    }
}

BOOL GetMessageW(MSG* message, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (!isValidFilter(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    MessageQueue& queue = currentMessageQueue();
    while (true) {
        queue.resetWake();
        queue.handleSentMessages();
        if (queue.take(message, hwnd, filterMin, filterMax, true)) {
            compat::win32::onPointerMessageTaken(message->message, message->wParam);
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        queue.waitForWork(hwnd, filterMin, filterMax);
    }
}

BOOL PeekMessageW(MSG* message, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!isValidFilter(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MessageQueue& queue = currentMessageQueue();
    queue.handleSentMessages();
    bool remove = (removeFlags & PM_REMOVE) != 0;
    if (!queue.take(message, hwnd, filterMin, filterMax, remove)) {
        return FALSE;
    }
    if (remove) {
        compat::win32::onPointerMessageTaken(message->message, message->wParam);
    }
    return TRUE;
}

BOOL TranslateMessage(const MSG* message) {
    // Character messages are made where keyboard input is turned into messages; nothing
    // in the queue itself needs translating.
    return FALSE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    if (message->message == WM_TIMER && message->lParam != 0) {
        auto timerProc = reinterpret_cast<TIMERPROC>(message->lParam);
        timerProc(message->hwnd, WM_TIMER, static_cast<UINT_PTR>(message->wParam), GetTickCount());
        return 0;
    }
    WindowBackend* backend = getWindowBackend();
    if (message->hwnd == nullptr || backend == nullptr) {
        return 0;
    }
    return backend->callWindowProcedure(message->hwnd, message->message, message->wParam, message->lParam);
}

void PostQuitMessage(int exitCode) {
    currentMessageQueue().postQuit(exitCode);
}

LONG GetMessageTime() {
    return currentMessageQueue().getLastMessageTime();
}
