#include "brelo/thread/ThreadManager.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "brelo/engine/Exception.h"
#include "brelo/thread/Condition.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/thread/ThreadHandler.h"
#include "brelo/thread/ThreadObject.h"
#include "compat/win32/Thread.h"

namespace brelo {

namespace {

std::atomic<ThreadManager*> instance{nullptr};
std::atomic<DWORD> mainThreadId{0};
std::atomic<ThreadManager::FallbackExceptionHandler> fallbackExceptionHandler{nullptr};

template <typename List, typename Item>
void eraseItem(List& list, const Item& item) {
    auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) {
        list.erase(found);
    }
}

bool isUnstarted(const MainThreadTaskRecord& record) {
    return !record.running && !record.done && !record.cancelled;
}

// Calls that may come from threads the manager neither started nor joins (detached
// request workers) and are inside the manager; terminate waits for them to leave. A
// worker once posted its call, the main thread ran it and terminated, and the worker then
// read the callback of the freed manager.
std::mutex visitMutex;
std::condition_variable visitsEnded;
int visits = 0;
bool terminating = false;

class VisitScope {
public:
    VisitScope() {
        std::lock_guard<std::mutex> guard(visitMutex);
        closing = terminating;
        if (!closing) {
            manager = instance.load();
            if (manager != nullptr) {
                ++visits;
            }
        }
    }
    ~VisitScope() {
        if (manager != nullptr) {
            std::lock_guard<std::mutex> guard(visitMutex);
            if (--visits == 0) {
                visitsEnded.notify_all();
            }
        }
    }
    VisitScope(const VisitScope&) = delete;
    VisitScope& operator=(const VisitScope&) = delete;

    // Null while no manager exists or while it is being terminated.
    ThreadManager* get() const { return manager; }
    bool isClosing() const { return closing; }

private:
    ThreadManager* manager = nullptr;
    bool closing = false;
};

}  // namespace

thread_local const String* ThreadManager::currentThreadName = nullptr;

MainThreadTaskRecord::MainThreadTaskRecord() = default;
MainThreadTaskRecord::~MainThreadTaskRecord() = default;

ThreadManager::ThreadManager()
    : threadCondition(std::make_unique<Condition>(false, U"ThreadCondition")),
      threadListLock(std::make_unique<Lock>(U"ThreadListLock")),
      taskListLock(std::make_unique<Lock>(U"TaskListLock")) {}

ThreadManager::~ThreadManager() {
    {
        LockScope listScope(threadListLock.get());
        while (!runningThreads.empty()) {
            std::shared_ptr<ThreadHandler> handler = runningThreads.front();
            listScope.unlock();
            try {
                cancelAndJoin(handler);
            } catch (const Exception&) {
                // The handler no longer owns a platform thread either way.
            }
            listScope.lock();
            // A handler whose thread never came to run leaves the list here.
            if (!runningThreads.empty() && runningThreads.front() == handler && !handler->isRunning()) {
                runningThreads.erase(runningThreads.begin());
            }
        }
    }
    if (isMainThread()) {
        processFinishedThreads();
    }
    // From here on, task objects that die with their records must not come back here.
    instance.store(nullptr);

    HandlerList handlers;
    RecordList records;
    {
        LockScope conditionScope(threadCondition.get());
        LockScope listScope(threadListLock.get());
        LockScope taskScope(taskListLock.get());
        handlers.swap(finishedThreads);
        records.swap(pendingTasks);
        for (const RecordPointer& record : executingTasks) {
            record->executing = false;
            records.push_back(record);
        }
        executingTasks.clear();
        queuedCounts.clear();
    }
    handlers.clear();
    for (const RecordPointer& record : records) {
        if (record->noWait) {
            record->cancelled = true;
            disposeRecord(record);
        } else {
            // Its waiting thread disposes of it.
            LockScope recordScope(record->condition.get());
            record->cancelled = true;
            record->condition->notify();
        }
    }
}

void ThreadManager::initialize(Callback* callback) {
    ThreadManager* manager = instance.load();
    if (manager == nullptr) {
        manager = new ThreadManager();
        instance.store(manager);
    }
    manager->callback.store(callback);
}

bool ThreadManager::hasMainThread() { return mainThreadId.load() != 0; }

void ThreadManager::setMainThread() {
    mainThreadId.store(GetCurrentThreadId());
}

ThreadManager* ThreadManager::getInstance() {
    ThreadManager* manager = instance.load();
    if (manager == nullptr) {
        throw Exception(kInvalidState, U"ThreadManager class is not initialized yet.");
    }
    return manager;
}

bool ThreadManager::isInitialized() {
    return instance.load() != nullptr;
}

bool ThreadManager::isMainThread() {
    return mainThreadId.load() == GetCurrentThreadId();
}

void ThreadManager::terminate() {
    ThreadManager* manager = instance.load();
    if (manager == nullptr) {
        return;
    }
    manager->callback.store(nullptr);
    {
        std::unique_lock<std::mutex> guard(visitMutex);
        terminating = true;
        visitsEnded.wait(guard, [] { return visits == 0; });
    }
    delete manager;
    instance.store(nullptr);
    std::lock_guard<std::mutex> guard(visitMutex);
    terminating = false;
}

std::shared_ptr<ThreadHandler> ThreadManager::findHandler(const HandlerList& list, ThreadObject* threadObject,
                                                          int threadId) const {
    for (const std::shared_ptr<ThreadHandler>& handler : list) {
        if (handler->threadObject == threadObject && handler->threadId == threadId) {
            return handler;
        }
    }
    return nullptr;
}

bool ThreadManager::isInList(const HandlerList& list, const ThreadHandler* handler) const {
    for (const std::shared_ptr<ThreadHandler>& entry : list) {
        if (entry.get() == handler) {
            return true;
        }
    }
    return false;
}

void ThreadManager::startThread(ThreadObject* threadObject, int threadId, const String& name, void* parameter) {
    ThreadManager* manager = getInstance();
    std::shared_ptr<ThreadHandler> handler;
    {
        LockScope listScope(manager->threadListLock.get());
        if (manager->findHandler(manager->runningThreads, threadObject, threadId)) {
            return;
        }
        handler = std::make_shared<ThreadHandler>(threadObject, threadId, name, parameter);
        handler->manager = manager;
        manager->runningThreads.push_back(handler);
    }
    try {
        handler->start();
    } catch (...) {
        // No list may keep a handler whose thread will never run.
        LockScope listScope(manager->threadListLock.get());
        eraseItem(manager->runningThreads, handler);
        throw;
    }
}

bool ThreadManager::isThreadRunning(ThreadObject* threadObject, int threadId) {
    LockScope listScope(threadListLock.get());
    std::shared_ptr<ThreadHandler> handler = findHandler(runningThreads, threadObject, threadId);
    return handler && handler->isRunning();
}

void ThreadManager::cancelThread(ThreadObject* threadObject, int threadId) {
    ThreadManager* manager = getInstance();
    std::shared_ptr<ThreadHandler> handler;
    {
        LockScope listScope(manager->threadListLock.get());
        handler = manager->findHandler(manager->runningThreads, threadObject, threadId);
    }
    if (handler) {
        handler->requestCancel();
    }
}

void ThreadManager::joinRunningThread(ThreadObject* threadObject, int threadId) {
    ThreadManager* manager = getInstance();
    std::shared_ptr<ThreadHandler> handler;
    {
        LockScope listScope(manager->threadListLock.get());
        handler = manager->findHandler(manager->runningThreads, threadObject, threadId);
    }
    if (handler) {
        handler->join();
    }
}

void ThreadManager::waitThread(ThreadObject* threadObject, int threadId, bool cancel) {
    bool onMainThread = isMainThread();
    LockScope conditionScope(threadCondition.get());
    auto findRunning = [&] {
        LockScope listScope(threadListLock.get());
        std::shared_ptr<ThreadHandler> handler = findHandler(runningThreads, threadObject, threadId);
        return handler && handler->isRunning() ? handler : nullptr;
    };
    std::shared_ptr<ThreadHandler> handler = findRunning();
    if (handler) {
        if (cancel && !handler->isCancelRequested()) {
            conditionScope.unlock();
            handler->requestCancel();
            conditionScope.lock();
        }
        while (findRunning()) {
            bool work = false;
            if (onMainThread) {
                LockScope listScope(threadListLock.get());
                LockScope taskScope(taskListLock.get());
                work = hasUnprocessedFinishedThreads() || hasRunnableTasks(false);
            }
            if (work) {
                conditionScope.unlock();
                processFinishedThreads();
                executeMainThreadTasks();
                conditionScope.lock();
            } else {
                threadCondition->wait();
            }
        }
    }
    while (true) {
        {
            LockScope listScope(threadListLock.get());
            if (!findHandler(finishedThreads, threadObject, threadId)) {
                return;
            }
        }
        if (onMainThread) {
            conditionScope.unlock();
            processFinishedThreads();
            return;
        }
        threadCondition->wait();
    }
}

void ThreadManager::cancelAndJoin(const std::shared_ptr<ThreadHandler>& handler) {
    if (!isMainThread()) {
        handler->cancelAndJoin();
        return;
    }
    if (!handler->isRunning()) {
        return;
    }
    handler->requestCancel();
    {
        LockScope conditionScope(threadCondition.get());
        while (true) {
            bool work = false;
            {
                LockScope listScope(threadListLock.get());
                if (!isInList(runningThreads, handler.get()) || !handler->isRunning()) {
                    break;
                }
                LockScope taskScope(taskListLock.get());
                work = hasRunnableTasks(true);
            }
            if (work) {
                conditionScope.unlock();
                runTaskPass(true);
                conditionScope.lock();
            } else {
                threadCondition->wait();
            }
        }
    }
    handler->join();
}

void ThreadManager::joinThread(ThreadObject* threadObject, int threadId) {
    ThreadManager* manager = getInstance();
    std::shared_ptr<ThreadHandler> handler;
    {
        LockScope listScope(manager->threadListLock.get());
        handler = manager->findHandler(manager->runningThreads, threadObject, threadId);
    }
    if (handler) {
        manager->cancelAndJoin(handler);
    }
    if (!isMainThread()) {
        return;
    }
    {
        LockScope listScope(manager->threadListLock.get());
        handler = handler ? (manager->isInList(manager->finishedThreads, handler.get()) ? handler : nullptr)
                          : manager->findHandler(manager->finishedThreads, threadObject, threadId);
        if (!handler || handler->isFinishNotified()) {
            return;
        }
    }
    try {
        handler->join();
    } catch (const Exception&) {
        // The thread has ended; a failed join only means it could not be waited for.
    }
    std::exception_ptr failure;
    try {
        handler->notifyFinished();
    } catch (const Exception&) {
        failure = std::current_exception();
    } catch (const std::bad_alloc&) {
        failure = std::current_exception();
    }
    manager->removeFinished(handler);
    handler.reset();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

void ThreadManager::removeFinished(const std::shared_ptr<ThreadHandler>& handler) {
    LockScope conditionScope(threadCondition.get());
    LockScope listScope(threadListLock.get());
    eraseItem(finishedThreads, handler);
    threadCondition->notifyAll();
}

void ThreadManager::joinAllThreads() {
    LockScope listScope(threadListLock.get());
    while (!runningThreads.empty()) {
        std::shared_ptr<ThreadHandler> handler = runningThreads.front();
        listScope.unlock();
        cancelAndJoin(handler);
        listScope.lock();
    }
    listScope.unlock();
    if (isMainThread()) {
        processFinishedThreads();
    }
}

void ThreadManager::forgetThreadObject(ThreadObject* threadObject) {
    if (!isInitialized()) {
        return;
    }
    ThreadManager* manager = getInstance();
    std::vector<std::shared_ptr<ThreadHandler>> ended;
    {
        LockScope listScope(manager->threadListLock.get());
        for (const std::shared_ptr<ThreadHandler>& handler : manager->finishedThreads) {
            if (handler->threadObject == threadObject && !handler->isFinishNotified()) {
                ended.push_back(handler);
            }
        }
    }
    for (const std::shared_ptr<ThreadHandler>& handler : ended) {
        try {
            handler->join();
        } catch (const Exception&) {
            // The thread has ended; only the wait failed.
        }
        handler->forgetThreadObject();
        manager->removeFinished(handler);
    }
}

void ThreadManager::onThreadEnded(ThreadHandler* handler) {
    {
        LockScope conditionScope(threadCondition.get());
        {
            LockScope listScope(threadListLock.get());
            for (auto it = runningThreads.begin(); it != runningThreads.end(); ++it) {
                if (it->get() == handler) {
                    finishedThreads.push_back(std::move(*it));
                    runningThreads.erase(it);
                    break;
                }
            }
        }
        threadCondition->notifyAll();
    }
    if (Callback* current = callback.load()) {
        current->requestMainThreadWork();
    }
}

bool ThreadManager::hasUnprocessedFinishedThreads() const {
    for (const std::shared_ptr<ThreadHandler>& handler : finishedThreads) {
        if (!handler->isFinishNotified()) {
            return true;
        }
    }
    return false;
}

void ThreadManager::processFinishedThreads() {
    if (!isMainThread()) {
        return;
    }
    while (true) {
        std::shared_ptr<ThreadHandler> handler;
        {
            LockScope listScope(threadListLock.get());
            // Handlers already being reported by an outer call on this thread are skipped.
            for (const std::shared_ptr<ThreadHandler>& entry : finishedThreads) {
                if (!entry->isFinishNotified()) {
                    handler = entry;
                    break;
                }
            }
        }
        if (!handler) {
            return;
        }
        try {
            handler->join();
        } catch (const Exception&) {
            // The thread has ended; a failed join only means it could not be waited for.
        }
        try {
            handler->notifyFinished();
        } catch (const Exception& exception) {
            reportThreadException(exception, handler->threadObject, handler->threadId);
        } catch (const std::exception& error) {
            reportThreadException(Exception(error), handler->threadObject, handler->threadId);
        }
        removeFinished(handler);
    }
}

void ThreadManager::reportThreadException(const Exception& exception, ThreadObject* threadObject, int threadId) {
    Callback* current = callback.load();
    if (current == nullptr) {
        return;
    }
    try {
        current->onThreadException(exception, threadObject, threadId);
    } catch (...) {
        // The reporter itself failed: there is nobody left to tell.
    }
}

void ThreadManager::executeMainThreadWork() {
    processFinishedThreads();
    executeMainThreadTasks();
}

bool ThreadManager::hasMainThreadWork() {
    LockScope listScope(threadListLock.get());
    LockScope taskScope(taskListLock.get());
    return hasUnprocessedFinishedThreads() || hasRunnableTasks(false);
}

String ThreadManager::getCurrentThreadName() {
    return currentThreadName != nullptr ? *currentThreadName : String();
}

void ThreadManager::reportException(const Exception& exception) {
    if (Callback* current = callback.load()) {
        current->onException(exception);
    }
}

void ThreadManager::handleException(const Exception& exception) {
    VisitScope visit;
    if (ThreadManager* manager = visit.get()) {
        manager->reportException(exception);
    } else if (visit.isClosing()) {
        // Nobody is left to show it: the application is shutting down.
    } else if (FallbackExceptionHandler handler = fallbackExceptionHandler.load()) {
        handler(exception);
    }
}

void ThreadManager::handleException(const std::bad_alloc& error) {
    handleException(Exception(error));
}

void ThreadManager::setFallbackExceptionHandler(FallbackExceptionHandler handler) {
    fallbackExceptionHandler.store(handler);
}

bool ThreadManager::dispatchMainThreadTask(TaskObject* task, int what, void* parameter, bool wait,
                                           bool deleteAfterRun) {
    // A task handed over is deleted here if it never gets queued.
    std::unique_ptr<TaskObject> handedOver(deleteAfterRun ? task : nullptr);
    auto record = std::make_shared<MainThreadTaskRecord>();
    record->taskObject = task;
    record->what = what;
    record->parameter = parameter;
    record->noWait = !wait;
    record->deleteAfterRun = deleteAfterRun;
    if (wait) {
        record->condition = std::make_unique<Condition>(false, U"TaskCondition");
        // A waited call that nothing would ever run is refused before it is queued.
        if (callback.load() == nullptr) {
            throw Exception(kInvalidState, U"Callback is not set");
        }
    }
    {
        LockScope conditionScope(threadCondition.get());
        {
            LockScope taskScope(taskListLock.get());
            pendingTasks.push_back(record);
            countQueued(record, 1);
            handedOver.release();
        }
        threadCondition->notifyAll();
    }
    Callback* current = callback.load();
    if (current == nullptr) {
        throw Exception(kInvalidState, U"Callback is not set");
    }
    current->requestMainThreadWork();
    if (!wait) {
        return true;
    }

    if (isMainThread()) {
        // Nothing else would run the call: run the queue here until it has been done.
        while (!record->done && !record->cancelled) {
            executeMainThreadTasks();
        }
    } else {
        LockScope recordScope(record->condition.get());
        while (!record->cancelled && !record->done) {
            record->condition->wait();
        }
    }
    bool executed = !record->cancelled;
    std::unique_ptr<Exception> exception;
    std::unique_ptr<std::bad_alloc> outOfMemory;
    {
        LockScope recordScope(record->condition.get());
        exception = std::move(record->exception);
        outOfMemory = std::move(record->outOfMemory);
    }
    if (record->deleteAfterRun) {
        delete record->taskObject;
    }
    record.reset();
    if (exception) {
        throw Exception(*exception);
    }
    if (outOfMemory) {
        throw std::bad_alloc(*outOfMemory);
    }
    return executed;
}

bool ThreadManager::dispatchMainThreadTaskAndDelete(std::unique_ptr<TaskObject> task, int what, bool wait) {
    return dispatchMainThreadTask(task.release(), what, nullptr, wait, true);
}

bool ThreadManager::postMainThreadTask(std::unique_ptr<TaskObject> task, int what) {
    VisitScope visit;
    ThreadManager* manager = visit.get();
    if (manager == nullptr) {
        return false;
    }
    return manager->dispatchMainThreadTaskAndDelete(std::move(task), what, false);
}

void ThreadManager::cancelMainThreadTasks(TaskObject* task, int what) {
    auto matches = [task, what](const RecordPointer& record) {
        return record->taskObject == task && (what == 0 || record->what == what);
    };
    bool onMainThread = isMainThread();
    RecordList withdrawn;
    {
        LockScope conditionScope(threadCondition.get());
        {
            LockScope taskScope(taskListLock.get());
            if (!hasQueued(task)) {
                // Nothing queued, nothing running: no list needs a walk.
                return;
            }
            for (auto it = pendingTasks.begin(); it != pendingTasks.end();) {
                if (matches(*it)) {
                    withdrawn.push_back(*it);
                    countQueued(*it, -1);
                    it = pendingTasks.erase(it);
                } else {
                    ++it;
                }
            }
            if (!onMainThread) {
                // Calls that an outer pass of the main thread has taken but not started
                // are withdrawn as well: the pass checks the list before it starts one,
                // and waiting for it could wait for a main thread that waits for us.
                for (auto it = executingTasks.begin(); it != executingTasks.end();) {
                    if (matches(*it) && isUnstarted(**it)) {
                        (*it)->executing = false;
                        withdrawn.push_back(*it);
                        countQueued(*it, -1);
                        it = executingTasks.erase(it);
                    } else {
                        ++it;
                    }
                }
            }
        }
        if (!withdrawn.empty()) {
            conditionScope.unlock();
            for (const RecordPointer& record : withdrawn) {
                if (!record->noWait) {
                    LockScope recordScope(record->condition.get());
                    record->cancelled = true;
                    record->condition->notify();
                } else {
                    record->cancelled = true;
                }
            }
            conditionScope.lock();
            threadCondition->notifyAll();
        }
    }
    // Disposed of without any lock held: a task object deleted here withdraws its own
    // calls from its destructor.
    for (const RecordPointer& record : withdrawn) {
        if (record->noWait) {
            disposeRecord(record);
        }
    }

    if (onMainThread) {
        LockScope taskScope(taskListLock.get());
        for (const RecordPointer& record : executingTasks) {
            if (matches(record)) {
                record->skip = true;
            }
        }
        return;
    }
    LockScope conditionScope(threadCondition.get());
    LockScope taskScope(taskListLock.get());
    auto busy = [&] {
        auto unfinished = [&](const RecordPointer& record) {
            return matches(record) && !record->done && !record->cancelled;
        };
        return std::any_of(pendingTasks.begin(), pendingTasks.end(), unfinished) ||
               std::any_of(executingTasks.begin(), executingTasks.end(), unfinished);
    };
    while (busy()) {
        taskScope.unlock();
        threadCondition->wait();
        taskScope.lock();
    }
}

void ThreadManager::cancelAllMainThreadTasks(TaskObject* task) {
    cancelMainThreadTasks(task, 0);
}

void ThreadManager::clearDeleteAfterRun(TaskObject* task) {
    LockScope conditionScope(threadCondition.get());
    LockScope taskScope(taskListLock.get());
    if (!hasQueued(task)) {
        return;
    }
    for (const RecordPointer& record : pendingTasks) {
        if (record->taskObject == task) {
            record->deleteAfterRun = false;
        }
    }
    for (const RecordPointer& record : executingTasks) {
        if (record->taskObject == task) {
            record->deleteAfterRun = false;
        }
    }
}

void ThreadManager::executeMainThreadTasks() {
    if (isMainThread()) {
        runTaskPass(false);
    }
}

bool ThreadManager::hasRunnableTasks(bool waitingOnly) const {
    auto runnable = [waitingOnly](const RecordPointer& record) {
        return isUnstarted(*record) && !(waitingOnly && record->noWait);
    };
    return std::any_of(pendingTasks.begin(), pendingTasks.end(), runnable) ||
           std::any_of(executingTasks.begin(), executingTasks.end(), runnable);
}

void ThreadManager::addExecuting(const RecordPointer& record) {
    record->executingPosition = executingTasks.insert(executingTasks.end(), record);
    record->executing = true;
}

void ThreadManager::removeExecuting(const RecordPointer& record) {
    if (record->executing) {
        executingTasks.erase(record->executingPosition);
        record->executing = false;
        countQueued(record, -1);
    }
}

void ThreadManager::countQueued(const RecordPointer& record, int change) {
    int& count = queuedCounts[record->taskObject];
    count += change;
    if (count == 0) {
        queuedCounts.erase(record->taskObject);
    }
}

bool ThreadManager::hasQueued(TaskObject* task) const {
    return queuedCounts.find(task) != queuedCounts.end();
}

void ThreadManager::runTaskPass(bool waitingOnly) {
    RecordList snapshot;
    RecordList toDispose;
    LockScope conditionScope(threadCondition.get());
    LockScope taskScope(taskListLock.get());
    if (waitingOnly) {
        // Fire-and-forget calls stay queued for the next full pass.
        for (auto it = pendingTasks.begin(); it != pendingTasks.end();) {
            if (!(*it)->noWait) {
                addExecuting(*it);
                it = pendingTasks.erase(it);
            } else {
                ++it;
            }
        }
    } else {
        for (const RecordPointer& record : pendingTasks) {
            addExecuting(record);
        }
        pendingTasks.clear();
    }
    // Calls that an outer pass has taken but not come to yet run here too, in order.
    snapshot.assign(executingTasks.begin(), executingTasks.end());

    for (const RecordPointer& record : snapshot) {
        if (!record->executing || !isUnstarted(*record) || (waitingOnly && record->noWait)) {
            continue;
        }
        taskScope.unlock();
        conditionScope.unlock();
        record->running = true;
        if (!record->noWait) {
            LockScope recordScope(record->condition.get());
            if (!record->skip) {
                try {
                    record->taskObject->runTask(record->what, record->parameter);
                } catch (const Exception& exception) {
                    record->exception = std::make_unique<Exception>(exception);
                } catch (const std::bad_alloc& error) {
                    record->outOfMemory = std::make_unique<std::bad_alloc>(error);
                } catch (const std::exception& error) {
                    record->exception = std::make_unique<Exception>(error);
                }
            }
            {
                LockScope innerCondition(threadCondition.get());
                LockScope innerTasks(taskListLock.get());
                removeExecuting(record);
            }
            record->running = false;
            record->done = true;
            // Once its condition is released the waiting thread owns the record.
            record->condition->notify();
        } else {
            if (!record->skip) {
                std::unique_ptr<Exception> failure;
                try {
                    record->taskObject->runTask(record->what, record->parameter);
                } catch (const Exception& exception) {
                    failure = std::make_unique<Exception>(exception);
                } catch (const std::exception& error) {
                    failure = std::make_unique<Exception>(error);
                }
                Callback* current = callback.load();
                if (failure && current != nullptr) {
                    try {
                        current->onTaskException(*failure, record->taskObject, record->what);
                    } catch (...) {
                        // The reporter itself failed: there is nobody left to tell.
                    }
                }
            }
            LockScope innerCondition(threadCondition.get());
            LockScope innerTasks(taskListLock.get());
            record->running = false;
            record->done = true;
            removeExecuting(record);
            toDispose.push_back(record);
        }
        conditionScope.lock();
        taskScope.lock();
        threadCondition->notifyAll();
    }
    // Also when nothing ran: a pass always wakes the waiters.
    threadCondition->notifyAll();
    taskScope.unlock();
    conditionScope.unlock();
    for (const RecordPointer& record : toDispose) {
        disposeRecord(record);
    }
}

void ThreadManager::disposeRecord(const RecordPointer& record) {
    record->exception.reset();
    record->outOfMemory.reset();
    if (record->deleteAfterRun.exchange(false)) {
        delete record->taskObject;
    }
}

}  // namespace brelo
