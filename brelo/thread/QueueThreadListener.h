#pragma once

#include <memory>

namespace brelo {

class QueueTask;

// The owner of a QueueThread. The queue thread never calls it from two threads at once.
class QueueThreadListener {
public:
    virtual ~QueueThreadListener() = default;
    // On each worker as it starts; the value comes back to onQueueThreadEnd.
    virtual void* onQueueThreadStart(int threadIndex) { return nullptr; }
    virtual void onQueueThreadEnd(int threadIndex, void* threadValue) {}
    // On the main thread, for each task whose run returned true or threw.
    virtual void onQueueTaskFinished(std::unique_ptr<QueueTask> task) = 0;
};

}  // namespace brelo
