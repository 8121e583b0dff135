#pragma once

#include <memory>
#include <unordered_map>

namespace brelo {

class Lock;
class ThreadHandler;

// Owner of worker threads. Each thread is known by this object and an id chosen by
// whoever starts it, so one object can run several jobs, or several copies of one job.
// A thread's end reaches onThreadFinished on the main thread, never on the worker.
class ThreadObject {
public:
    ThreadObject();
    ThreadObject(const ThreadObject&) = delete;
    ThreadObject& operator=(const ThreadObject&) = delete;

    virtual void* onThread(int threadId, void* parameter) = 0;
    // Runs once, on the thread that asks for the cancellation.
    virtual void onCancelThread(int threadId) {}
    // Runs on the main thread once the thread has been joined; result is null when the
    // body threw.
    virtual void onThreadFinished(int threadId, void* result) {}
    // Owners join or wait for each of their threads before they destroy the object.
    virtual ~ThreadObject();

    // Thread bodies poll this; nothing interrupts a thread.
    bool isThreadCancelled(int threadId);
    bool isThreadRunning(int threadId);
    // Registers the handler for the id (replacing any), or forgets the id for null.
    void setThreadHandler(int threadId, ThreadHandler* handler);

private:
    friend class ThreadHandler;
    // Forgets the id only while it still names this handler: a newer thread of the same
    // id keeps its entry.
    void removeThreadHandler(int threadId, ThreadHandler* handler);

    std::unordered_map<int, ThreadHandler*> threadHandlers;
    std::unique_ptr<Lock> threadHandlerMapLock;
};

}  // namespace brelo
