#include "compat/win32/MessageQueue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <unordered_map>

#include "compat/win32/Thread.h"
#include "compat/win32/Time.h"
#include "compat/win32/WindowManager.h"

namespace compat::win32 {

namespace {

const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));

std::atomic<WindowBackend*> windowBackend{nullptr};

std::mutex registryMutex;
std::unordered_map<DWORD, std::shared_ptr<MessageQueue>>& registry() {
    static std::unordered_map<DWORD, std::shared_ptr<MessageQueue>> queues;
    return queues;
}

// Ids of thread timers, unique in the process so that they never meet a window timer's.
std::atomic<UINT_PTR> lastThreadTimerId{0};

// Owns the thread's queue for the thread's lifetime.
struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;

    ~QueueHolder() {
        if (!queue) {
            return;
        }
        {
            std::lock_guard<std::mutex> guard(registryMutex);
            registry().erase(queue->getThreadId());
        }
        queue->close();
    }
};

thread_local QueueHolder holder;

int createWakeEvent() {
    int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    return fd;
}

bool admitsWindow(HWND filter, HWND hwnd) {
    if (filter == nullptr) {
        return true;
    }
    if (filter == kThreadMessagesOnly) {
        return hwnd == nullptr;
    }
    return filter == hwnd;
}

bool admitsMessage(UINT filterMin, UINT filterMax, UINT message) {
    if (filterMin == 0 && filterMax == 0) {
        return true;
    }
    return message >= filterMin && message <= filterMax;
}

bool takeFrom(std::deque<MSG>& list, MSG* out, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (admitsWindow(filter, it->hwnd) && admitsMessage(filterMin, filterMax, it->message)) {
            *out = *it;
            if (remove) {
                list.erase(it);
            }
            return true;
        }
    }
    return false;
}

}  // namespace

void setWindowBackend(WindowBackend* backend) {
    windowBackend.store(backend);
}

WindowBackend* getWindowBackend() {
    return windowBackend.load();
}

MessageQueue& currentMessageQueue() {
    if (!holder.queue) {
        holder.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        std::lock_guard<std::mutex> guard(registryMutex);
        registry()[holder.queue->getThreadId()] = holder.queue;
    }
    return *holder.queue;
}

std::shared_ptr<MessageQueue> findMessageQueue(DWORD threadId) {
    std::lock_guard<std::mutex> guard(registryMutex);
    auto found = registry().find(threadId);
    return found != registry().end() ? found->second : nullptr;
}

bool postInputMessage(DWORD threadId, const MSG& message) {
    std::shared_ptr<MessageQueue> queue = findMessageQueue(threadId);
    if (!queue) {
        return false;
    }
    queue->postInput(message);
    return true;
}

void wakeThread(DWORD threadId) {
    if (std::shared_ptr<MessageQueue> queue = findMessageQueue(threadId)) {
        queue->wake();
    }
}

void wakeAllThreads() {
    std::vector<std::shared_ptr<MessageQueue>> queues;
    {
        std::lock_guard<std::mutex> guard(registryMutex);
        for (auto& entry : registry()) {
            queues.push_back(entry.second);
        }
    }
    for (const std::shared_ptr<MessageQueue>& queue : queues) {
        queue->wake();
    }
}

MessageQueue::MessageQueue(DWORD threadId) : threadId(threadId), wakeEvent(createWakeEvent()) {}

MessageQueue::~MessageQueue() {
    ::close(wakeEvent);
}

void MessageQueue::post(const MSG& message) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        posted.push_back(message);
    }
    wake();
}

void MessageQueue::postInput(const MSG& message) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        input.push_back(message);
    }
    wake();
}

void MessageQueue::wake() {
    uint64_t one = 1;
    // A full counter already means "woken".
    while (write(wakeEvent, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void MessageQueue::resetWake() {
    uint64_t count;
    while (read(wakeEvent, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

bool MessageQueue::addSentMessage(const std::shared_ptr<SentMessage>& message) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (closed) {
            return false;
        }
        sent.push_back(message);
    }
    wake();
    return true;
}

bool MessageQueue::hasSentMessages() {
    std::lock_guard<std::mutex> guard(mutex);
    return !sent.empty();
}

void MessageQueue::handleSentMessages() {
    while (true) {
        std::shared_ptr<SentMessage> message;
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (sent.empty()) {
                return;
            }
            message = std::move(sent.front());
            sent.pop_front();
        }
        WindowBackend* backend = windowBackend.load();
        message->result = backend != nullptr
                              ? backend->callWindowProcedure(message->hwnd, message->message, message->wParam,
                                                             message->lParam)
                              : 0;
        message->done.store(true);
        message->sender->wake();
    }
}

void MessageQueue::close() {
    std::deque<std::shared_ptr<SentMessage>> unanswered;
    {
        std::lock_guard<std::mutex> guard(mutex);
        closed = true;
        unanswered.swap(sent);
        timers.clear();
    }
    for (const std::shared_ptr<SentMessage>& message : unanswered) {
        message->result = 0;
        message->done.store(true);
        message->sender->wake();
    }
}

void MessageQueue::postQuit(int exitCode) {
    {
        std::lock_guard<std::mutex> guard(mutex);
        quitPosted = true;
        quitCode = exitCode;
    }
    wake();
}

bool MessageQueue::take(MSG* message, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    ULONGLONG now = GetTickCount64();
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (takeFrom(posted, message, filter, filterMin, filterMax, remove) ||
            takeFrom(input, message, filter, filterMin, filterMax, remove)) {
            lastMessageTime = static_cast<LONG>(message->time);
            return true;
        }
        if (quitPosted) {
            *message = makeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
            if (remove) {
                quitPosted = false;
            }
            lastMessageTime = static_cast<LONG>(message->time);
            return true;
        }
    }
    WindowBackend* backend = windowBackend.load();
    if (backend != nullptr && filter != kThreadMessagesOnly && admitsMessage(filterMin, filterMax, WM_PAINT)) {
        // Painting stays due until the window validates itself, so the message is made
        // anew each time rather than queued.
        if (HWND window = backend->findWindowToPaint(threadId, filter)) {
            *message = makeMessage(window, WM_PAINT, 0, 0);
            lastMessageTime = static_cast<LONG>(message->time);
            return true;
        }
    }
    if (!admitsMessage(filterMin, filterMax, WM_TIMER)) {
        return false;
    }
    std::lock_guard<std::mutex> guard(mutex);
    TimerEntry* next = nullptr;
    for (TimerEntry& timer : timers) {
        if (timer.due <= now && admitsWindow(filter, timer.hwnd) && (next == nullptr || timer.due < next->due)) {
            next = &timer;
        }
    }
    if (next == nullptr) {
        return false;
    }
    *message = makeMessage(next->hwnd, WM_TIMER, next->id, reinterpret_cast<LPARAM>(next->timerProc));
    if (remove) {
        next->due = now + next->elapse;
    }
    lastMessageTime = static_cast<LONG>(message->time);
    return true;
}

void MessageQueue::waitForWork(HWND filter, UINT filterMin, UINT filterMax) {
    int timeout = -1;
    if (admitsMessage(filterMin, filterMax, WM_TIMER)) {
        ULONGLONG now = GetTickCount64();
        std::lock_guard<std::mutex> guard(mutex);
        for (const TimerEntry& timer : timers) {
            if (admitsWindow(filter, timer.hwnd)) {
                ULONGLONG wait = timer.due > now ? timer.due - now : 0;
                int milliseconds = static_cast<int>(std::min<ULONGLONG>(wait, INT_MAX));
                timeout = timeout < 0 ? milliseconds : std::min(timeout, milliseconds);
            }
        }
    }
    NativeWindowHost* host = getNativeWindowHost();
    if (host != nullptr && host->getHostThreadId() == threadId) {
        // The display's events are read on this thread: wait in its loop.
        host->waitForWork(wakeEvent, timeout);
        return;
    }
    pollfd entry{wakeEvent, POLLIN, 0};
    while (poll(&entry, 1, timeout) < 0 && errno == EINTR) {
    }
}

void MessageQueue::discardWindow(HWND hwnd) {
    std::lock_guard<std::mutex> guard(mutex);
    auto ofWindow = [hwnd](const MSG& message) { return message.hwnd == hwnd; };
    posted.erase(std::remove_if(posted.begin(), posted.end(), ofWindow), posted.end());
    input.erase(std::remove_if(input.begin(), input.end(), ofWindow), input.end());
    timers.erase(std::remove_if(timers.begin(), timers.end(), [hwnd](const TimerEntry& timer) { return timer.hwnd == hwnd; }),
                 timers.end());
}

UINT_PTR MessageQueue::setTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC timerProc) {
    elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    UINT_PTR result;
    {
        std::lock_guard<std::mutex> guard(mutex);
        auto existing = std::find_if(timers.begin(), timers.end(), [&](const TimerEntry& timer) {
            return timer.hwnd == hwnd && timer.id == id && (hwnd != nullptr || id != 0);
        });
        if (hwnd == nullptr && existing == timers.end()) {
            id = ++lastThreadTimerId;
        }
        TimerEntry entry{hwnd, id, elapse, timerProc, GetTickCount64() + elapse};
        if (existing != timers.end()) {
            *existing = entry;
        } else {
            timers.push_back(entry);
        }
        result = hwnd == nullptr || id != 0 ? id : 1;
    }
    wake();
    return result;
}

bool MessageQueue::killTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard<std::mutex> guard(mutex);
    auto existing = std::find_if(timers.begin(), timers.end(),
                                 [&](const TimerEntry& timer) { return timer.hwnd == hwnd && timer.id == id; });
    if (existing == timers.end()) {
        return false;
    }
    timers.erase(existing);
    return true;
}

MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG result{};
    result.hwnd = hwnd;
    result.message = message;
    result.wParam = wParam;
    result.lParam = lParam;
    result.time = GetTickCount();
    return result;
}

}  // namespace compat::win32
