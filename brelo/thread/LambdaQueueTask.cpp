#include "brelo/thread/LambdaQueueTask.h"

#include "brelo/engine/Exception.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

namespace {
constexpr int kRunCallable = 1;
}

LambdaQueueTask::LambdaQueueTask(std::function<void()> callable, bool runOnMainThread)
    : callable(std::move(callable)), runOnMainThread(runOnMainThread) {}

LambdaQueueTask::~LambdaQueueTask() = default;

bool LambdaQueueTask::run(int threadIndex) {
    if (runOnMainThread && !ThreadManager::isMainThread()) {
        ThreadManager::getInstance()->dispatchMainThreadTask(this, kRunCallable, nullptr, true, false);
    } else {
        callable();
    }
    return true;
}

std::unique_ptr<Exception>* LambdaQueueTask::getExceptionHolder() {
    return &exceptionHolder;
}

void LambdaQueueTask::runTask(int what, void* parameter) {
    callable();
}

}  // namespace brelo
