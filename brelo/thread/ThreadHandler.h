#pragma once

#include <memory>
#include <thread>

#include "brelo/engine/String.h"

namespace brelo {

class Lock;
class ThreadManager;
class ThreadObject;

// One started thread of a ThreadObject, owned by the ThreadManager from its start until
// the main thread has reported its end.
class ThreadHandler {
public:
    ThreadHandler(ThreadObject* threadObject, int threadId, const String& name, void* parameter);
    ThreadHandler(const ThreadHandler&) = delete;
    ThreadHandler& operator=(const ThreadHandler&) = delete;
    // Joins a thread that was never joined.
    virtual ~ThreadHandler();

    void start();
    void requestCancel();
    // Waits for the thread to end. Any thread but the one joined may call it, also
    // several at once: the later ones wait for the first.
    void join();
    void cancelAndJoin();
    void notifyFinished();

    bool isRunning();
    bool isCancelRequested();
    bool isFinishNotified();

    ThreadObject* getThreadObject() const { return threadObject; }
    int getThreadId() const { return threadId; }
    const String& getName() const { return name; }

private:
    friend class ThreadManager;

    // The body of the platform thread.
    void run();
    // The owner is being destroyed: its end is never reported to it.
    void forgetThreadObject();

    std::unique_ptr<Lock> lock;
    // Serialises joins, so that two threads never join one platform thread at once.
    std::unique_ptr<Lock> joinLock;
    ThreadManager* manager = nullptr;
    ThreadObject* threadObject;
    String name;
    int threadId;
    void* parameter;
    void* result = nullptr;
    std::thread thread;
    std::thread::id platformThreadId;
    bool started = false;
    bool running = false;
    bool cancelRequested = false;
    bool finishNotified = false;
};

}  // namespace brelo
