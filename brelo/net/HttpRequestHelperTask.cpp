#include "brelo/net/HttpRequestHelperTask.h"

#include "brelo/net/HttpRequest.h"
#include "brelo/net/HttpRequestEventListener.h"
#include "brelo/net/HttpRequestHelper.h"

namespace brelo {

void HttpRequestHelperTask::runTask(int what, void* parameter) {
    helper->runTask(this, what);
}

void HttpRequestHelperBodyTask::notifyListener(HttpRequestEventListener& listener) {
    listener.onHttpBodyReceived(getRequest(), status, *headers, *body);
}

void HttpRequestHelperProgressUpdatedTask::notifyListener(HttpRequestEventListener& listener) {
    listener.onHttpProgressUpdated(getRequest(), receivedBytes, contentLength);
}

void HttpRequestHelperProgressTotalTask::notifyListener(HttpRequestEventListener& listener) {
    listener.onHttpProgressTotal(getRequest(), downloadTotal, downloadNow, uploadTotal, uploadNow);
}

void HttpRequestHelperErrorTask::notifyListener(HttpRequestEventListener& listener) {
    listener.onHttpErrorOccurred(getRequest(), errorCode, message);
}

}  // namespace brelo
