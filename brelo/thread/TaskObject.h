#pragma once

namespace brelo {

// Receiver of calls that must run on the main thread (queued through the ThreadManager).
// Destroying it withdraws its queued calls, so no call reaches a destroyed object.
class TaskObject {
public:
    TaskObject() = default;
    TaskObject(const TaskObject&) = delete;
    TaskObject& operator=(const TaskObject&) = delete;
    virtual ~TaskObject();
    // what is the subclass's own code; parameter is opaque to the framework.
    virtual void runTask(int what, void* parameter) = 0;
};

}  // namespace brelo
