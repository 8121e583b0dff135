#include "brelo/net/BreloHttpRequestHelper.h"

#include "brelo/engine/Exception.h"
#include "brelo/net/HttpRequestHelperTask.h"
#include "brelo/thread/ThreadManager.h"

namespace brelo {

void BreloHttpRequestHelper::postTask(int kind, std::unique_ptr<HttpRequestHelperTask> task) {
    // The request's worker is detached: it may post while the manager is being terminated,
    // so it goes through the entry that terminate waits for.
    if (!ThreadManager::postMainThreadTask(std::unique_ptr<TaskObject>(task.release()), kind) &&
        !ThreadManager::isInitialized()) {
        throw Exception(kInvalidState, String(U"ThreadManager class is not initialized yet."));
    }
}

}  // namespace brelo
