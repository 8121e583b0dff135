#include "brelo/net/HttpRequestHelper.h"

#include <algorithm>

#include "brelo/engine/Weak.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/HttpRequestEventListener.h"
#include "brelo/net/HttpRequestHelperTask.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"

namespace brelo {

HttpRequestHelper::HttpRequestHelper() : lock(std::make_unique<Lock>(String(U"HttpRequestHelperLock"))) {}

HttpRequestHelper::~HttpRequestHelper() = default;

void HttpRequestHelper::post(int kind, std::unique_ptr<HttpRequestHelperTask> task) {
    registerTask(task->getRequest(), task.get());
    postTask(kind, std::move(task));
}

void HttpRequestHelper::postBodyReceived(HttpRequest* request, int status, ByteArrayOutputStream* headers,
                                         OutputStream* body) {
    post(kBodyTask, std::make_unique<HttpRequestHelperBodyTask>(this, request, status, headers, body));
}

void HttpRequestHelper::postProgressUpdated(HttpRequest* request, int receivedBytes, int contentLength) {
    post(kProgressUpdatedTask,
         std::make_unique<HttpRequestHelperProgressUpdatedTask>(this, request, receivedBytes, contentLength));
}

void HttpRequestHelper::postProgressTotal(HttpRequest* request, int64_t downloadTotal, int64_t downloadNow,
                                          int64_t uploadTotal, int64_t uploadNow) {
    post(kProgressTotalTask, std::make_unique<HttpRequestHelperProgressTotalTask>(this, request, downloadTotal,
                                                                                  downloadNow, uploadTotal, uploadNow));
}

void HttpRequestHelper::postErrorOccurred(HttpRequest* request, int errorCode, const std::string* message) {
    post(kErrorTask, std::make_unique<HttpRequestHelperErrorTask>(this, request, errorCode,
                                                                  message != nullptr ? *message : std::string()));
}

void HttpRequestHelper::registerTask(HttpRequest* request, HttpRequestHelperTask* task) {
    if (task == nullptr) {
        return;
    }
    LockScope scope(lock.get());
    pendingTasks[request].push_back(task);
}

void HttpRequestHelper::removeRequest(HttpRequest* request) {
    LockScope scope(lock.get());
    pendingTasks.erase(request);
}

void HttpRequestHelper::runTask(HttpRequestHelperTask* task, int kind) {
    // Held through the listener call: the worker cannot delete the request meanwhile.
    LockScope scope(lock.get());
    auto entry = pendingTasks.find(task->getRequest());
    if (entry == pendingTasks.end()) {
        return;
    }
    std::vector<const HttpRequestHelperTask*>& tasks = entry->second;
    auto position = std::find(tasks.begin(), tasks.end(), task);
    if (position == tasks.end()) {
        return;
    }
    tasks.erase(position);
    if (tasks.empty()) {
        pendingTasks.erase(entry);
    }
    HttpRequest* request = task->getRequest();
    if (request->isCancelled()) {
        return;
    }
    WeakLock<HttpRequestEventListener> listener = request->getEventListener().lock();
    if (listener) {
        task->notifyListener(*listener);
    }
}

}  // namespace brelo
