#pragma once

#include <cstdint>
#include <string>

#include "brelo/engine/Object.h"
#include "brelo/thread/TaskObject.h"

namespace brelo {

class ByteArrayOutputStream;
class HttpRequest;
class HttpRequestEventListener;
class HttpRequestHelper;
class OutputStream;

// One notification of a request on its way to the receiving thread.
class HttpRequestHelperTask : public Object, public TaskObject {
public:
    HttpRequestHelperTask(HttpRequestHelper* helper, HttpRequest* request) : helper(helper), request(request) {}

    // The listener call of this kind of notification.
    virtual void notifyListener(HttpRequestEventListener& listener) = 0;
    void runTask(int what, void* parameter) override;

    HttpRequest* getRequest() const { return request; }

private:
    HttpRequestHelper* helper;
    HttpRequest* request;
};

class HttpRequestHelperBodyTask : public HttpRequestHelperTask {
public:
    HttpRequestHelperBodyTask(HttpRequestHelper* helper, HttpRequest* request, int32_t status,
                              ByteArrayOutputStream* headers, OutputStream* body)
        : HttpRequestHelperTask(helper, request), status(status), headers(headers), body(body) {}
    void notifyListener(HttpRequestEventListener& listener) override;

private:
    int32_t status;
    ByteArrayOutputStream* headers;
    OutputStream* body;
};

class HttpRequestHelperProgressUpdatedTask : public HttpRequestHelperTask {
public:
    HttpRequestHelperProgressUpdatedTask(HttpRequestHelper* helper, HttpRequest* request, int32_t receivedBytes,
                                         int32_t contentLength)
        : HttpRequestHelperTask(helper, request), receivedBytes(receivedBytes), contentLength(contentLength) {}
    void notifyListener(HttpRequestEventListener& listener) override;

private:
    int32_t receivedBytes;
    int32_t contentLength;
};

class HttpRequestHelperProgressTotalTask : public HttpRequestHelperTask {
public:
    HttpRequestHelperProgressTotalTask(HttpRequestHelper* helper, HttpRequest* request, int64_t downloadTotal,
                                       int64_t downloadNow, int64_t uploadTotal, int64_t uploadNow)
        : HttpRequestHelperTask(helper, request),
          downloadTotal(downloadTotal),
          downloadNow(downloadNow),
          uploadTotal(uploadTotal),
          uploadNow(uploadNow) {}
    void notifyListener(HttpRequestEventListener& listener) override;

private:
    int64_t downloadTotal;
    int64_t downloadNow;
    int64_t uploadTotal;
    int64_t uploadNow;
};

class HttpRequestHelperErrorTask : public HttpRequestHelperTask {
public:
    HttpRequestHelperErrorTask(HttpRequestHelper* helper, HttpRequest* request, int32_t errorCode,
                               std::string message)
        : HttpRequestHelperTask(helper, request), errorCode(errorCode), message(std::move(message)) {}
    void notifyListener(HttpRequestEventListener& listener) override;

private:
    int32_t errorCode;
    std::string message;
};

}  // namespace brelo
