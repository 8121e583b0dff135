#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/thread/ThreadObject.h"

namespace brelo {

class Condition;
class Lock;
class QueueTask;
class QueueThreadListener;

// A pool of workers that share one queue of tasks and hand the finished ones back to
// the listener on the main thread.
class QueueThread : public TaskObject, public ThreadObject {
public:
    static constexpr int kDeliverTasks = 1;

    // No thread runs before start.
    QueueThread(int threadCount, QueueThreadListener* listener, const String& name);
    // Stops and joins the workers; queued and undelivered tasks are deleted unrun and
    // undelivered.
    ~QueueThread() override;

    void start();
    void addTask(std::unique_ptr<QueueTask> task);
    // The task runs before the ones waiting.
    void addTaskToFront(std::unique_ptr<QueueTask> task);
    // Paused workers finish their current task and take no other until unpaused.
    void setPaused(bool paused);
    bool isPaused();
    // For owners that still want the workers' ends delivered before they destroy this.
    void cancelAndWaitThreads();

    void* onThread(int threadIndex, void* parameter) override;
    void onCancelThread(int threadIndex) override;
    void runTask(int what, void* parameter) override;

private:
    void runLoop(int threadIndex);

    int threadCount;
    String name;
    std::deque<std::unique_ptr<QueueTask>> queue;
    std::unique_ptr<Condition> queueCondition;
    bool paused = false;
    std::vector<std::unique_ptr<QueueTask>> finishedTasks;
    std::unique_ptr<Lock> finishedLock;
    QueueThreadListener* listener = nullptr;
    std::unique_ptr<Lock> listenerLock;
};

}  // namespace brelo
