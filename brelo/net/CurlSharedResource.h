#pragma once

#include <memory>
#include <string>

#include "brelo/engine/Weak.h"

namespace brelo {

class BreloCookieManager;
class BreloHttpRequestHelper;
class CookieManager;
class HttpRequestHelper;
class Lock;

// What all requests of the process share: libcurl's global state and share handle, the
// default notification helper and the default cookie jar. Workers hold it while they run.
class CurlSharedResource {
public:
    CurlSharedResource();
    ~CurlSharedResource();
    CurlSharedResource(const CurlSharedResource&) = delete;
    CurlSharedResource& operator=(const CurlSharedResource&) = delete;

    void* getShareHandle() const { return shareHandle; }
    HttpRequestHelper* getRequestHelper() const;
    CookieManager* getCookieManagerObject() const;
    Weak<CookieManager> getCookieManager() const;

    static std::shared_ptr<CurlSharedResource> getInstance();
    static void create();
    static void release();

private:
    void* shareHandle = nullptr;
    std::unique_ptr<Lock> lock;
    std::unique_ptr<BreloHttpRequestHelper> requestHelper;
    std::unique_ptr<BreloCookieManager> cookieManager;
};

}  // namespace brelo
