#include "veskpaint/app/AppHttpRequest.h"

#include <utility>

#include "brelo/engine/FinallyScope.h"
#include "brelo/net/CookieManager.h"
#include "brelo/net/HttpRequest.h"
#include "brelo/net/HttpRequestHelper.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

namespace {

using brelo::String;

constexpr const char* kServiceIdTexts[] = {"twitter", "facebook", "apple", "vesk"};
constexpr char32_t kTransportErrorFormat[] = U"%1$s (%2$d)";

std::string trimSpaceCharacters(const std::string& line) {
    const size_t begin = line.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return std::string();
    }
    return line.substr(begin, line.find_last_not_of(' ') - begin + 1);
}

}  // namespace

AppHttpRequest::AppHttpRequest() : lock(std::make_unique<brelo::Lock>(true, String(kLockName))) {}

AppHttpRequest::~AppHttpRequest() {
    setDestroyed<brelo::HttpRequestEventListener>();
    brelo::LockScope hold(lock.get());
    if (currentRequest != nullptr) {
        currentRequest->setEventListener(brelo::Weak<brelo::HttpRequestEventListener>());
        currentRequest->dispose();
        currentRequest = nullptr;
    }
}

std::unique_ptr<brelo::HttpRequest> AppHttpRequest::createRequest() {
    if (!prepareRequest()) {
        if (errorMessage.empty()) {
            errorMessage = String(kStartFailedText);
        }
        return nullptr;
    }
    const std::string url = getRequestUrl();
    if (url.empty()) {
        if (errorMessage.empty()) {
            errorMessage = String(kNoUrlText);
        }
        return nullptr;
    }
    auto request = std::make_unique<brelo::HttpRequest>(url);
    request->setTimeout(kTimeout);
    request->followRedirects = true;
    request->maxRedirects = kMaxRedirects;
    ApplicationUtil::addServiceHeader(request.get());
    if (requestHelper) {
        request->setRequestHelper(std::move(requestHelper));
    }
    request->setEventListener(getWeak<brelo::HttpRequestEventListener>());
    request->setCookieManager(cookieManager);
    if (!createRequestBody(request.get())) {
        if (errorMessage.empty()) {
            errorMessage = String(kBodyFailedText);
        }
        return nullptr;
    }
    return request;
}

bool AppHttpRequest::prepareRequest() {
    succeeded = false;
    cancelled.store(false);
    errorMessage.clear();
    return true;
}

std::string AppHttpRequest::getErrorPrefix() { return kDefaultErrorPrefix; }

void AppHttpRequest::parseResponse(brelo::HttpRequest* request, int32_t status, const std::string& body) {
    (void)request;
    (void)status;
    size_t begin = 0;
    while (true) {
        // CR and LF each end a line, so CR LF leaves an empty line between them.
        const size_t end = body.find_first_of("\r\n", begin);
        const std::string line = body.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        if (!parseResponseLine(trimSpaceCharacters(line))) {
            return;
        }
        if (end == std::string::npos) {
            return;
        }
        begin = end + 1;
    }
}

bool AppHttpRequest::parseResponseLine(std::string line) {
    if (line.rfind(getSuccessPrefix(), 0) == 0) {
        return onSuccessLine(std::move(line));
    }
    if (line.rfind(getErrorPrefix(), 0) == 0) {
        return onErrorLine(std::move(line));
    }
    return onOtherLine(std::move(line));
}

bool AppHttpRequest::onOtherLine(std::string line) {
    (void)line;
    return true;
}

brelo::Weak<brelo::CookieManager> AppHttpRequest::getCookieManager() { return cookieManager; }

void AppHttpRequest::setCookieManager(brelo::Weak<brelo::CookieManager> manager) { cookieManager = std::move(manager); }

void AppHttpRequest::cancel() {
    if (cancelled.exchange(true)) {
        return;
    }
    brelo::LockScope hold(lock.get());
    if (currentRequest == nullptr) {
        return;
    }
    willCancelRequest();
    currentRequest->cancel();
    // An immediate run reports its cancel itself, in its own thread.
    if (!currentRequest->immediateMode) {
        hold.unlock();
        onRequestCancel();
        finishRequest();
    }
}

void AppHttpRequest::start() {
    brelo::LockScope hold(lock.get());
    if (currentRequest != nullptr) {
        return;
    }
    onRequestStart();
    // A request cancelled before it started never runs.
    if (cancelled.load()) {
        hold.unlock();
        onRequestCancel();
        return;
    }
    std::unique_ptr<brelo::HttpRequest> request = createRequest();
    if (!request) {
        const String message = errorMessage;
        hold.unlock();
        onRequestFail(message, kFailureCode);
        return;
    }
    request->immediateMode = false;
    // From here the request thread owns the platform request and deletes it once disposed.
    brelo::HttpRequest* started = request.release();
    currentRequest = started;
    hold.unlock();
    started->start();
}

bool AppHttpRequest::startImmediate() {
    brelo::LockScope hold(lock.get());
    if (currentRequest != nullptr) {
        return false;
    }
    onRequestStart();
    if (cancelled.load()) {
        hold.unlock();
        onRequestCancel();
        return false;
    }
    immediateRequest = createRequest();
    if (!immediateRequest) {
        const String message = errorMessage;
        hold.unlock();
        onRequestFail(message, kFailureCode);
        return false;
    }
    immediateRequest->immediateMode = true;
    currentRequest = immediateRequest.get();
    brelo::HttpRequest* running = currentRequest;
    hold.unlock();
    auto finish = brelo::makeFinallyScope([this] { finishRequest(); });
    running->startImmediate();
    if (running->wasCancelled()) {
        onRequestCancel();
    }
    return succeeded && !cancelled.load();
}

bool AppHttpRequest::isRequesting() {
    brelo::LockScope hold(lock.get());
    return currentRequest != nullptr && !currentRequest->isCancelled();
}

void AppHttpRequest::finishRequest() {
    brelo::LockScope hold(lock.get());
    if (currentRequest == nullptr) {
        return;
    }
    currentRequest->dispose();
    currentRequest = nullptr;
    immediateRequest.reset();
}

void AppHttpRequest::setRequestHelper(std::unique_ptr<brelo::HttpRequestHelper> helper) {
    requestHelper = std::move(helper);
}

void AppHttpRequest::setParameter(std::unique_ptr<brelo::Object> value) { parameter = std::move(value); }

std::string AppHttpRequest::getServiceIdString(int serviceId) {
    if (serviceId < kServiceTwitter || serviceId > kServiceVesk) {
        return std::string();
    }
    return kServiceIdTexts[serviceId];
}

bool AppHttpRequest::parseServiceIdString(const std::string& text, int* outType) {
    if (outType == nullptr) {
        return false;
    }
    for (int id = kServiceTwitter; id <= kServiceVesk; ++id) {
        if (text == kServiceIdTexts[id]) {
            *outType = id;
            return true;
        }
    }
    return false;
}

bool AppHttpRequest::isCurrentRequest(brelo::HttpRequest* request) {
    brelo::LockScope hold(lock.get());
    return request == currentRequest;
}

void AppHttpRequest::onHttpBodyReceived(brelo::HttpRequest* request, int32_t status,
                                        brelo::ByteArrayOutputStream& headers, brelo::OutputStream& body) {
    (void)headers;
    const bool asynchronous = !request->immediateMode;
    if (asynchronous) {
        brelo::LockScope hold(lock.get());
        if (request != currentRequest) {
            return;
        }
        if (cancelled.load()) {
            finishRequest();
            return;
        }
    }
    std::string text;
    if (auto* bytes = dynamic_cast<brelo::ByteArrayOutputStream*>(&body); bytes != nullptr && bytes->getLength() > 0) {
        text.assign(reinterpret_cast<const char*>(bytes->getBuffer()), static_cast<size_t>(bytes->getLength()));
    }
    if (status >= 200 && status <= 299) {
        parseResponse(request, status, text);
        if (asynchronous) {
            finishRequest();
        }
        onRequestComplete();
        return;
    }
    onErrorResponse(request, status, text);
    std::string reason;
    request->getResponseStatusMessage(&reason);
    // The framework gives the phrase with the space that followed each of its words.
    while (!reason.empty() && (reason.back() == ' ' || reason.back() == '\r' || reason.back() == '\n')) {
        reason.pop_back();
    }
    if (asynchronous) {
        finishRequest();
    }
    if (errorMessage.empty()) {
        errorMessage = String::fromInt(status) + U" " + ApplicationUtil::decodeServiceText(reason);
    }
    onRequestFail(errorMessage, kFailureCode);
}

void AppHttpRequest::onHttpProgressTotal(brelo::HttpRequest* request, int64_t downloadTotal, int64_t downloadNow,
                                         int64_t uploadTotal, int64_t uploadNow) {
    if (!request->immediateMode && !isCurrentRequest(request)) {
        return;
    }
    if (downloadNow > 0) {
        onDownloadProgress(downloadNow, downloadTotal);
    } else if (uploadNow >= 0) {
        onUploadProgress(uploadNow, uploadTotal);
    }
}

void AppHttpRequest::onHttpErrorOccurred(brelo::HttpRequest* request, int errorCode, const std::string& message) {
    if (!request->immediateMode) {
        brelo::LockScope hold(lock.get());
        if (request != currentRequest) {
            return;
        }
        finishRequest();
        if (cancelled.load()) {
            return;
        }
    }
    if (!message.empty()) {
        errorMessage = brelo::StringUtil::format(String(kTransportErrorFormat), message.c_str(), errorCode);
    } else {
        errorMessage = String::fromInt(errorCode);
    }
    onRequestFail(errorMessage, errorCode);
}

}  // namespace veskpaint
