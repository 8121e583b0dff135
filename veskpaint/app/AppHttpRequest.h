#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/net/HttpRequestEventListener.h"

namespace brelo {
class CookieManager;
class HttpRequest;
class HttpRequestHelper;
class Lock;
}  // namespace brelo

namespace veskpaint {

// The base of every request to the application's online service and the other web services
// it talks to. One platform request per run, started on the framework's request thread
// (start) or in the calling thread (startImmediate); its notifications become the four of
// this class: start, complete, fail and cancel. Concrete requests supply the address, the
// body and the reading of the answer; by default the answer is read line by line.
//
// A concrete request calls setDestroyed<brelo::HttpRequestEventListener>() first in its
// destructor, so that no notification reaches it while it is torn down.
class AppHttpRequest : public brelo::Object, public brelo::WeakProvider, public brelo::HttpRequestEventListener {
public:
    static constexpr char32_t kLockName[] = U"AppHttpRequestLock";
    // The code of every failure that is not the transport's own.
    static constexpr int kFailureCode = 97;
    static constexpr int32_t kTimeout = 30000;
    static constexpr int32_t kUploadTimeout = 300000;
    static constexpr int32_t kMaxRedirects = 10;
    static constexpr char32_t kStartFailedText[] = U"Failed to start the request.";
    static constexpr char32_t kNoUrlText[] = U"There is no request URI.";
    static constexpr char32_t kBodyFailedText[] = U"Failed to create the request body.";
    static constexpr char kDefaultErrorPrefix[] = "Error=";

    // The outside account services by number.
    static constexpr int kServiceTwitter = 0;
    static constexpr int kServiceFacebook = 1;
    static constexpr int kServiceApple = 2;
    static constexpr int kServiceVesk = 3;

    AppHttpRequest();
    ~AppHttpRequest() override;
    AppHttpRequest(const AppHttpRequest&) = delete;
    AppHttpRequest& operator=(const AppHttpRequest&) = delete;

    // Builds the platform request, null on failure (errorMessage says why); runs with the
    // lock held and sends no notification.
    virtual std::unique_ptr<brelo::HttpRequest> createRequest();
    virtual std::string getRequestUrl() = 0;
    // Method, fields, headers, body, time-out and progress of the platform request; false refuses.
    virtual bool createRequestBody(brelo::HttpRequest* request) = 0;
    // Clears the outcome of the last run; overrides check their parameters after calling it.
    virtual bool prepareRequest();
    virtual void willCancelRequest() {}
    virtual void onUploadProgress(long long uploaded, long long total) {}
    virtual void onDownloadProgress(long long downloaded, long long total) {}
    virtual std::string getSuccessPrefix() = 0;
    virtual std::string getErrorPrefix();
    // The answer of a 2xx status: split at every CR and every LF, each line trimmed of spaces.
    virtual void parseResponse(brelo::HttpRequest* request, int32_t status, const std::string& body);
    virtual bool parseResponseLine(std::string line);
    virtual bool onSuccessLine(std::string line) = 0;
    virtual bool onErrorLine(std::string line) = 0;
    virtual bool onOtherLine(std::string line);
    // An answer outside 2xx, before the failure is reported; may set errorMessage.
    virtual void onErrorResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) {}
    virtual void onRequestStart() = 0;
    virtual void onRequestComplete() = 0;
    virtual void onRequestFail(brelo::String message, int code) = 0;
    virtual void onRequestCancel() = 0;
    virtual brelo::Weak<brelo::CookieManager> getCookieManager();
    virtual void setCookieManager(brelo::Weak<brelo::CookieManager> manager);
    // From any thread, any number of times; acts once.
    virtual void cancel();

    // Does nothing while a run is in progress.
    void start();
    // True when the run completed successfully and was not cancelled; false at once while a
    // run is in progress.
    bool startImmediate();
    bool isRequesting();
    bool isCancelled() const { return cancelled.load(); }
    bool getSucceeded() const { return succeeded; }
    const brelo::String& getErrorMessage() const { return errorMessage; }
    void finishRequest();
    void setRequestHelper(std::unique_ptr<brelo::HttpRequestHelper> helper);
    void setParameter(std::unique_ptr<brelo::Object> value);
    brelo::Object* getParameter() const { return parameter.get(); }

    static std::string getServiceIdString(int serviceId);
    static bool parseServiceIdString(const std::string& text, int* outType);

    void onHttpBodyReceived(brelo::HttpRequest* request, int32_t status, brelo::ByteArrayOutputStream& headers,
                            brelo::OutputStream& body) override;
    void onHttpProgressTotal(brelo::HttpRequest* request, int64_t downloadTotal, int64_t downloadNow,
                             int64_t uploadTotal, int64_t uploadNow) override;
    void onHttpErrorOccurred(brelo::HttpRequest* request, int errorCode, const std::string& message) override;

protected:
    // Whether a notification of this platform request belongs to the run in progress; an
    // asynchronous run's notification of another (finished or cancelled) run is dropped.
    bool isCurrentRequest(brelo::HttpRequest* request);

    // Not owned in asynchronous runs; equal to immediateRequest in immediate ones.
    brelo::HttpRequest* currentRequest = nullptr;
    std::unique_ptr<brelo::HttpRequest> immediateRequest;
    std::unique_ptr<brelo::Lock> lock;
    std::unique_ptr<brelo::HttpRequestHelper> requestHelper;
    brelo::Weak<brelo::CookieManager> cookieManager;
    bool succeeded = false;
    std::atomic<bool> cancelled{false};
    brelo::String errorMessage;
    std::unique_ptr<brelo::Object> parameter;
};

}  // namespace veskpaint
