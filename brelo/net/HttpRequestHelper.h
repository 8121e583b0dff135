#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Object.h"

namespace brelo {

class ByteArrayOutputStream;
class HttpRequest;
class HttpRequestHelperTask;
class Lock;
class OutputStream;

// Carries a request's notifications from its worker thread to the thread that must hear
// them, and drops those of a request whose owner has let it go.
class HttpRequestHelper : public Object {
public:
    static constexpr int kBodyTask = 1;
    static constexpr int kProgressUpdatedTask = 2;
    static constexpr int kProgressTotalTask = 3;
    static constexpr int kErrorTask = 4;

    HttpRequestHelper();
    ~HttpRequestHelper() override;

    // The carrier owns the task from here on.
    virtual void postTask(int kind, std::unique_ptr<HttpRequestHelperTask> task) = 0;

    void postBodyReceived(HttpRequest* request, int status, ByteArrayOutputStream* headers, OutputStream* body);
    void postProgressUpdated(HttpRequest* request, int receivedBytes, int contentLength);
    void postProgressTotal(HttpRequest* request, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal,
                           int64_t uploadNow);
    void postErrorOccurred(HttpRequest* request, int errorCode, const std::string* message);
    void registerTask(HttpRequest* request, HttpRequestHelperTask* task);
    void removeRequest(HttpRequest* request);

    // On the receiving thread: the task's listener call, when its request is still wanted.
    void runTask(HttpRequestHelperTask* task, int kind);

private:
    void post(int kind, std::unique_ptr<HttpRequestHelperTask> task);

    // The addresses only find entries; they are never followed.
    std::unordered_map<const HttpRequest*, std::vector<const HttpRequestHelperTask*>> pendingTasks;
    std::unique_ptr<Lock> lock;
};

}  // namespace brelo
