#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"

// The per-thread message queues behind Message.h and Timer.h, and the seam through which
// the window manager tells them about windows, paint and input.

namespace compat::win32 {

// Implemented by the window manager, which makes the creating thread's queue
// (currentMessageQueue) when it creates a window. Until one is set no handle is a window.
class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // The thread that owns the window; 0 when hwnd is not a window.
    virtual DWORD getWindowThreadId(HWND hwnd) = 0;
    // On the window's thread.
    virtual LRESULT callWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // A window of the thread whose update region is not empty and that the filter admits
    // (a null filter admits every window); null when there is none.
    virtual HWND findWindowToPaint(DWORD threadId, HWND filter) = 0;
    // A window of another process: the message is delivered there (true, with its result);
    // false when hwnd is no such window.
    virtual bool sendToForeignWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
        return false;
    }
};

void setWindowBackend(WindowBackend* backend);
WindowBackend* getWindowBackend();

class MessageQueue;

// The calling thread's queue, created on first use and closed when the thread ends.
MessageQueue& currentMessageQueue();
// Null when the thread has no queue (it never used one, or it has ended).
std::shared_ptr<MessageQueue> findMessageQueue(DWORD threadId);
// Device input joins the thread's input messages, behind its posted messages.
bool postInputMessage(DWORD threadId, const MSG& message);
// Makes the thread look at its queue again (a window of it needs painting).
void wakeThread(DWORD threadId);
void wakeAllThreads();

// A message another thread sent and waits for.
struct SentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    std::atomic<bool> done{false};
    std::shared_ptr<MessageQueue> sender;
};

class MessageQueue {
public:
    explicit MessageQueue(DWORD threadId);
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    DWORD getThreadId() const { return threadId; }

    // Any thread.
    void post(const MSG& message);
    void postInput(const MSG& message);
    void wake();
    // Queues a sent message for this queue's thread; the sender waits for its done flag.
    // False when the thread has ended.
    bool addSentMessage(const std::shared_ptr<SentMessage>& sent);
    bool hasSentMessages();
    UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc);
    bool killTimer(HWND hwnd, UINT_PTR id);
    // The window is gone: its queued messages and its timers go with it.
    void discardWindow(HWND hwnd);

    // The queue's own thread.
    void postQuit(int exitCode);
    // Clears the pending wake-up; call before looking at the queue, then wait.
    void resetWake();
    void handleSentMessages();
    bool take(MSG* message, HWND filter, UINT filterMin, UINT filterMax, bool remove);
    // Sleeps until the queue is woken or the next timer the filter admits is due.
    void waitForWork(HWND filter, UINT filterMin, UINT filterMax);
    LONG getLastMessageTime() const { return lastMessageTime; }

    // The thread ends: senders still waiting get 0.
    void close();

private:
    struct TimerEntry {
        HWND hwnd;
        UINT_PTR id;
        UINT elapse;
        TIMERPROC timerProc;
        ULONGLONG due;
    };

    const DWORD threadId;
    const int wakeEvent;
    std::mutex mutex;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<TimerEntry> timers;
    bool quitPosted = false;
    int quitCode = 0;
    bool closed = false;
    LONG lastMessageTime = 0;
};

// A message stamped with the current message time.
MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace compat::win32
