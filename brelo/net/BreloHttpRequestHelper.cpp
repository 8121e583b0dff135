#include "brelo/net/BreloHttpRequestHelper.h"

#include "brelo/engine/Exception.h"
#include "brelo/net/HttpRequestHelperTask.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

void BreloHttpRequestHelper::postTask(int kind, std::unique_ptr<HttpRequestHelperTask> task) {
    ThreadManager* manager = ThreadManager::getInstance();
    if (manager == nullptr) {
        throw Exception(kInvalidState, String(U"ThreadManager class is not initialized yet."));
    }
    manager->dispatchMainThreadTaskAndDelete(std::unique_ptr<TaskObject>(task.release()), kind, false);
}

}  // namespace brelo
