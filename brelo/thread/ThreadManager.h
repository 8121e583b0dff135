#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"

namespace brelo {

class Condition;
class Exception;
class Lock;
class TaskObject;
class ThreadHandler;
class ThreadObject;

// One queued call of TaskObject::runTask. A fire-and-forget record belongs to the
// manager; a waiting one to the thread that waits for it once it leaves the lists.
// The flags are read by threads that hold different locks, hence atomic.
struct MainThreadTaskRecord {
    TaskObject* taskObject = nullptr;
    int what = 0;
    void* parameter = nullptr;
    std::atomic<bool> running{false};
    std::atomic<bool> done{false};
    std::atomic<bool> skip{false};
    std::atomic<bool> cancelled{false};
    bool noWait = true;
    // Only for a waiting call.
    std::unique_ptr<Condition> condition;
    std::unique_ptr<Exception> exception;
    std::unique_ptr<std::bad_alloc> outOfMemory;
    std::atomic<bool> deleteAfterRun{false};
    // Where the record stands in executingTasks, so that long queues are not searched;
    // guarded by taskListLock.
    bool executing = false;
    std::list<std::shared_ptr<MainThreadTaskRecord>>::iterator executingPosition;

    MainThreadTaskRecord();
    ~MainThreadTaskRecord();
};

// Starts, tracks, cancels and joins every worker thread of the process and carries the
// queue of calls for the main thread. Ends of threads and queued calls both reach the
// main thread through executeMainThreadWork, which the platform layer calls around
// every window message after the callback asked it to.
class ThreadManager {
public:
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;

    // Implemented by the engine.
    class Callback {
    public:
        virtual ~Callback() = default;
        // Asks the platform to run executeMainThreadWork on the main thread soon.
        virtual void requestMainThreadWork() = 0;
        virtual void onException(const Exception& exception) = 0;
        // An exception that escaped a thread body or an onThreadFinished.
        virtual void onThreadException(const Exception& exception, ThreadObject* threadObject, int threadId) = 0;
        // An exception that escaped a fire-and-forget main-thread call.
        virtual void onTaskException(const Exception& exception, TaskObject* taskObject, int what) = 0;
    };

    // Where handleException sends exceptions while no manager exists: the error display
    // of the application's main window, set by the platform layer.
    using FallbackExceptionHandler = void (*)(const Exception& exception);

    ThreadManager(const ThreadManager&) = delete;
    ThreadManager& operator=(const ThreadManager&) = delete;

    static void initialize(Callback* callback);
    static void setMainThread();
    static ThreadManager* getInstance();
    static bool isInitialized();
    static bool isMainThread();
    // Whether setMainThread has run; before it, callers that split work by thread kind
    // take every thread for the main one.
    static bool hasMainThread();
    // Waits for calls from other threads that are inside the manager (postMainThreadTask,
    // handleException) to leave it, then deletes it.
    static void terminate();

    // Starts nothing when (threadObject, threadId) still runs.
    static void startThread(ThreadObject* threadObject, int threadId, const String& name, void* parameter);
    bool isThreadRunning(ThreadObject* threadObject, int threadId);
    // Sets the flag and returns; does not wait.
    static void cancelThread(ThreadObject* threadObject, int threadId);
    // Waits for the thread's end without cancelling it and without reporting the end.
    static void joinRunningThread(ThreadObject* threadObject, int threadId);
    // On return the thread has ended and its onThreadFinished has been called. The main
    // thread keeps doing its own work while it waits.
    void waitThread(ThreadObject* threadObject, int threadId, bool cancel);
    // Cancels and joins; on the main thread also reports the end at once and rethrows
    // what onThreadFinished threw.
    static void joinThread(ThreadObject* threadObject, int threadId);
    void joinAllThreads();
    // Called as a thread object is destroyed: threads of it that have ended but whose end
    // was not yet reported are joined and dropped, so that no report reaches a dead owner.
    static void forgetThreadObject(ThreadObject* threadObject);

    void executeMainThreadWork();
    bool hasMainThreadWork();
    void processFinishedThreads();

    // Empty on the main thread and on threads the manager did not start.
    static String getCurrentThreadName();
    void reportException(const Exception& exception);
    static void handleException(const Exception& exception);
    static void handleException(const std::bad_alloc& error);
    static void setFallbackExceptionHandler(FallbackExceptionHandler handler);

    // With wait, blocks until the main thread ran the call (true) or it was withdrawn
    // (false), and rethrows what runTask threw.
    bool dispatchMainThreadTask(TaskObject* task, int what, void* parameter, bool wait, bool deleteAfterRun);
    bool dispatchMainThreadTaskAndDelete(std::unique_ptr<TaskObject> task, int what, bool wait);
    // A fire-and-forget call that the main thread runs and then deletes, from any thread,
    // also one the manager did not start: terminate waits until the call has left the
    // manager. False, with the task deleted, while no manager exists or it is terminating.
    static bool postMainThreadTask(std::unique_ptr<TaskObject> task, int what);
    // what 0 withdraws every call of the object. On return from a thread other than the
    // main thread, no call of the object runs or will run.
    void cancelMainThreadTasks(TaskObject* task, int what);
    void cancelAllMainThreadTasks(TaskObject* task);
    void executeMainThreadTasks();
    // The object is being destroyed: its records must not delete it.
    void clearDeleteAfterRun(TaskObject* task);

    // The end of a thread body, on that thread.
    void onThreadEnded(ThreadHandler* handler);
    Callback* getCallback() const { return callback.load(); }

private:
    friend class ThreadHandler;
    using HandlerList = std::vector<std::shared_ptr<ThreadHandler>>;
    using RecordPointer = std::shared_ptr<MainThreadTaskRecord>;
    using RecordList = std::vector<RecordPointer>;
    using ExecutingList = std::list<RecordPointer>;

    ThreadManager();
    ~ThreadManager();

    std::shared_ptr<ThreadHandler> findHandler(const HandlerList& list, ThreadObject* threadObject,
                                               int threadId) const;
    bool isInList(const HandlerList& list, const ThreadHandler* handler) const;
    void removeFinished(const std::shared_ptr<ThreadHandler>& handler);
    void reportThreadException(const Exception& exception, ThreadObject* threadObject, int threadId);
    // Cancels and joins; on the main thread, calls that workers wait for still run
    // meanwhile, so a worker blocked on such a call can end.
    void cancelAndJoin(const std::shared_ptr<ThreadHandler>& handler);

    // Callers hold taskListLock.
    bool hasRunnableTasks(bool waitingOnly) const;
    bool hasUnprocessedFinishedThreads() const;
    // One pass over the queued calls; with waitingOnly only calls that a thread waits for.
    void runTaskPass(bool waitingOnly);
    static void disposeRecord(const RecordPointer& record);
    // Callers hold taskListLock.
    void addExecuting(const RecordPointer& record);
    void removeExecuting(const RecordPointer& record);
    void countQueued(const RecordPointer& record, int change);
    bool hasQueued(TaskObject* task) const;

    std::unique_ptr<Condition> threadCondition;
    HandlerList runningThreads;
    HandlerList finishedThreads;
    std::unique_ptr<Lock> threadListLock;
    RecordList pendingTasks;
    ExecutingList executingTasks;
    std::unique_ptr<Lock> taskListLock;
    // Records in either list per object, so that objects without calls (most of them)
    // are destroyed without walking long queues.
    std::unordered_map<TaskObject*, int> queuedCounts;
    std::atomic<Callback*> callback{nullptr};

    // Set by a thread body while it runs, so that the name can be read without the
    // thread-list lock, which the thread building an exception may hold.
    static thread_local const String* currentThreadName;
};

}  // namespace brelo
