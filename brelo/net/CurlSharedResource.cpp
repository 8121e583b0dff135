#include "brelo/net/CurlSharedResource.h"

#include <curl/curl.h>

#include <mutex>

#include "brelo/net/BreloCookieManager.h"
#include "brelo/net/BreloHttpRequestHelper.h"
#include "brelo/thread/Lock.h"

namespace brelo {

namespace {

std::mutex sharedResourceMutex;
std::shared_ptr<CurlSharedResource> sharedResource;

void lockShare(CURL*, curl_lock_data, curl_lock_access, void* userData) {
    static_cast<Lock*>(userData)->lock();
}

void unlockShare(CURL*, curl_lock_data, void* userData) {
    static_cast<Lock*>(userData)->unlock();
}

// The process-wide resource exists from static initialisation to process exit.
struct SharedResourceLifetime {
    SharedResourceLifetime() { CurlSharedResource::create(); }
    ~SharedResourceLifetime() { CurlSharedResource::release(); }
};
const SharedResourceLifetime sharedResourceLifetime;

}  // namespace

CurlSharedResource::CurlSharedResource() {
    curl_global_init(CURL_GLOBAL_ALL);
    CURLSH* share = curl_share_init();
    shareHandle = share;
    lock = std::make_unique<Lock>(String(U"HttpRequestSharedLock"));
    if (share != nullptr && curl_share_setopt(share, CURLSHOPT_LOCKFUNC, lockShare) == CURLSHE_OK &&
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, unlockShare) == CURLSHE_OK) {
        curl_share_setopt(share, CURLSHOPT_USERDATA, lock.get());
    }
    requestHelper = std::make_unique<BreloHttpRequestHelper>();
    cookieManager = std::make_unique<BreloCookieManager>();
}

CurlSharedResource::~CurlSharedResource() {
    curl_share_cleanup(static_cast<CURLSH*>(shareHandle));
    curl_global_cleanup();
    cookieManager.reset();
    requestHelper.reset();
    lock.reset();
}

HttpRequestHelper* CurlSharedResource::getRequestHelper() const {
    return requestHelper.get();
}

CookieManager* CurlSharedResource::getCookieManagerObject() const {
    return cookieManager.get();
}

Weak<CookieManager> CurlSharedResource::getCookieManager() const {
    return cookieManager->getWeak<CookieManager>();
}

std::shared_ptr<CurlSharedResource> CurlSharedResource::getInstance() {
    std::lock_guard<std::mutex> guard(sharedResourceMutex);
    return sharedResource;
}

void CurlSharedResource::create() {
    std::lock_guard<std::mutex> guard(sharedResourceMutex);
    if (!sharedResource) {
        sharedResource = std::make_shared<CurlSharedResource>();
    }
}

void CurlSharedResource::release() {
    std::shared_ptr<CurlSharedResource> released;
    {
        std::lock_guard<std::mutex> guard(sharedResourceMutex);
        released = std::move(sharedResource);
    }
}

}  // namespace brelo
