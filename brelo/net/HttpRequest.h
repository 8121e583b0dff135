#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"

namespace brelo {

class ByteArrayOutputStream;
class Condition;
class CookieManager;
class CurlSharedResource;
class Exception;
class HttpRequestEventListener;
class HttpRequestHelper;
class OutputStream;

// One HTTP or HTTPS transfer over libcurl. start runs it on a detached worker thread
// that owns the request from then on; startImmediate runs it on the calling thread.
// Certificate and host-name verification are always on.
class HttpRequest {
public:
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;
    static constexpr int32_t kDefaultTimeout = 30000;
    static constexpr int32_t kDefaultMaxRedirects = 10;
    // Bodies collected in memory stop here rather than exhaust the process's memory.
    static constexpr int64_t kDefaultMaxMemoryBodyLength = 256LL * 1024 * 1024;
    static constexpr char kJsonContentType[] = "application/json; charset=utf-8";

    explicit HttpRequest(const std::string& url);
    HttpRequest(const std::string& url, Weak<HttpRequestEventListener> listener);
    explicit HttpRequest(const String& url);
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    virtual ~HttpRequest();

    virtual Weak<HttpRequestEventListener> getEventListener();

    void setTimeout(int milliseconds) { timeout = milliseconds; }
    void setRequestHeader(const std::string& name, const std::string& value);
    void setReferer(const std::string& url);
    void setEventListener(Weak<HttpRequestEventListener> listener);
    void setCookieManager(Weak<CookieManager> manager);
    void setRequestHelper(std::unique_ptr<HttpRequestHelper> helper);
    void setOutputStream(std::unique_ptr<OutputStream> stream);
    void setPostParameter(const std::string& name, std::string value);
    void setUploadFile(String path);
    int addFormField(const std::string& name, const std::string& value);
    void addFormField(const String& name, const String& value);
    // The data is not copied: it stays valid until the transfer has ended.
    int addFormBuffer(const std::string& name, const void* data, int length, const std::string& fileName);
    int addFormFile(const std::string& name, const std::string& path);
    // A body collected in memory that grows past this fails the request.
    void setMaxMemoryBodyLength(int64_t bytes) { maxMemoryBodyLength = bytes; }

    void start();
    void startImmediate();
    void cancel();
    void dispose();

    const std::string& getUrl() const { return url; }
    int32_t getResponseCode() const { return responseCode; }
    bool wasCancelled() const { return endedByCancel.load(); }
    bool isCancelled() const { return cancelled.load(); }
    OutputStream* getOutputStream() const { return outputStream.get(); }
    std::vector<std::string> getResponseHeaderLines() const;

    bool findResponseHeader(const std::string& name, std::vector<std::string>* values,
                            std::map<std::string, std::string>* parameters) const;
    bool getResponseHeaderParameter(const std::string& headerName, const std::string& parameterName,
                                    std::string* out, bool ignoreCase) const;
    bool getResponseContentType(std::string* out) const;
    bool getResponseStatusMessage(std::string* out) const;
    bool getResponseLocation(std::string* out) const;
    bool getResponseFileName(String* out) const;

    static std::string createQueryString(const std::unordered_map<std::string, std::string>& parameters,
                                         bool lowerCaseHex);
    static void parseQueryString(const std::string& query, std::unordered_map<std::string, std::string>* out);

    static Weak<CookieManager> getSharedCookieManager();
    static void createSharedResource();
    static void releaseSharedResource();
    // Tests trust a certificate authority of their own; empty restores the system's store.
    static void setCertificateAuthorityFileForTesting(const std::string& path);

    // Set directly by the owner before the start.
    bool immediateMode = false;
    bool progressUpdatedEnabled = false;
    bool progressTotalEnabled = false;
    bool followRedirects = false;
    int32_t maxRedirects = kDefaultMaxRedirects;
    std::optional<std::string> jsonBody;
    std::optional<std::string> postBody;

private:
    struct FormParts;
    struct Transfer;

    void startInternal();
    void runWorker();
    HttpRequestHelper* getHelperInUse(CurlSharedResource* shared) const;
    CookieManager* lockCookieManager(WeakLock<CookieManager>* locked, CurlSharedResource* shared) const;
    void reportBody(CurlSharedResource* shared);
    void reportError(CurlSharedResource* shared, int code);
    void handleCallbackException(const Exception& exception, bool fromNotification);

    static size_t writeCallback(char* data, size_t size, size_t count, void* user);
    static size_t headerCallback(char* data, size_t size, size_t count, void* user);
    static int progressCallback(void* user, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal,
                                int64_t uploadNow);

    std::string url;
    std::unique_ptr<HttpRequestHelper> requestHelper;
    Weak<CookieManager> cookieManager;
    // Cleared by cancel and dispose from any thread while the worker reads it.
    mutable std::mutex listenerMutex;
    Weak<HttpRequestEventListener> eventListener;
    void* curlHandle = nullptr;
    std::map<std::string, std::string> requestHeaders;
    std::atomic<bool> cancelled{false};
    std::unique_ptr<Condition> cancelCondition;
    std::atomic<bool> endedByCancel{false};
    std::atomic<bool> disposed{false};
    std::unique_ptr<ByteArrayOutputStream> responseHeaders;
    std::unique_ptr<OutputStream> outputStream;
    int32_t contentLength = -1;
    int64_t receivedLength = 0;
    int32_t timeout = kDefaultTimeout;
    std::unique_ptr<Exception> pendingException;
    std::optional<std::string> errorMessage;
    std::unordered_map<std::string, std::string> postParameters;
    std::optional<String> uploadFile;
    std::unique_ptr<FormParts> formParts;
    int32_t responseCode = -1;
    int64_t maxMemoryBodyLength = kDefaultMaxMemoryBodyLength;
    // The latest response's status and whether it names a redirect target: the bodies
    // of redirects that are followed are not the caller's.
    int32_t currentStatus = 0;
    bool currentHasLocation = false;
};

}  // namespace brelo
