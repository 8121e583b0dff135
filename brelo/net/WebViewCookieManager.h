#pragma once

#include <memory>

#include "brelo/net/CookieManager.h"

namespace brelo {

class WebViewCookieStore;

// A jar that mirrors the embedded browser's cookies: framework changes are pushed into
// the browser, reads replace the jar with the browser's cookies. Cookies that responses
// set never enter it; cookies flow from the browser to requests only.
class WebViewCookieManager : public CookieManager {
public:
    static constexpr uint64_t kInitializeFailed = 0x0001001000000000ULL;
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;

    WebViewCookieManager();
    ~WebViewCookieManager() override;

    void addCookie(std::unique_ptr<Cookie> cookie) override { CookieManager::addCookie(std::move(cookie)); }
    void addCookie(std::unique_ptr<Cookie> cookie, bool notify) override {
        CookieManager::addCookie(std::move(cookie), notify);
    }
    void removeCookie(Cookie* cookie) override { CookieManager::removeCookie(cookie); }
    void removeCookie(Cookie* cookie, bool notify) override { CookieManager::removeCookie(cookie, notify); }
    void onCookieAdded(Cookie* cookie) override;
    void onCookieUpdated(Cookie* oldCookie, Cookie* newCookie) override;
    void onCookieRemoved(Cookie* cookie) override;
    void onAllCookiesRemoved() override;
    void updateCookieFromCookieFileLine(const String& url, const char* line) override {}
    void updateCookieFromSetCookieHeader(const String& url, const String& headerValue) override {}
    void updateCookie(const std::string& url, void* curlHandle) override {}
    void updateCookieFromResponseHeaders(const std::string& url, const std::vector<std::string>& headerLines) override {}

    // Attaches the browser's cookie store (null detaches); called by the browser adapter.
    void setWebView(std::shared_ptr<WebViewCookieStore> webView);
    void synchronizeFromWebView();
    WebViewCookieStore* getWebViewCookieManager() const { return webView.get(); }

private:
    class GetCookiesCompletedHandler;

    std::shared_ptr<WebViewCookieStore> webView;
};

}  // namespace brelo
