#pragma once

#include <cstdint>
#include <string>

namespace brelo {

class ByteArrayOutputStream;
class HttpRequest;
class OutputStream;

// Hears one request's progress, result or failure. Requests hold it weakly, so an
// implementer is also a WeakProvider.
class HttpRequestEventListener {
public:
    virtual ~HttpRequestEventListener() = default;
    virtual void onHttpBodyReceived(HttpRequest* request, int32_t status, ByteArrayOutputStream& headers,
                                    OutputStream& body) {}
    virtual void onHttpProgressUpdated(HttpRequest* request, int receivedBytes, int contentLength) {}
    virtual void onHttpProgressTotal(HttpRequest* request, int64_t downloadTotal, int64_t downloadNow,
                                     int64_t uploadTotal, int64_t uploadNow) {}
    // errorCode is a libcurl result code.
    virtual void onHttpErrorOccurred(HttpRequest* request, int errorCode, const std::string& message) {}
};

}  // namespace brelo
