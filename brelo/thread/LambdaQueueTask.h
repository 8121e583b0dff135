#pragma once

#include <functional>
#include <memory>

#include "brelo/thread/QueueTask.h"
#include "brelo/thread/TaskObject.h"

namespace brelo {

// A queue task made of a callable; with runOnMainThread the worker hands the call to
// the main thread and waits for it.
class LambdaQueueTask : public QueueTask, public TaskObject {
public:
    LambdaQueueTask(std::function<void()> callable, bool runOnMainThread);
    ~LambdaQueueTask() override;

    bool run(int threadIndex) override;
    std::unique_ptr<Exception>* getExceptionHolder() override;
    void runTask(int what, void* parameter) override;

private:
    std::unique_ptr<Exception> exceptionHolder;
    std::function<void()> callable;
    bool runOnMainThread;
};

}  // namespace brelo
