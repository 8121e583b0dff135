#include "brelo/net/WebViewCookieManager.h"

#include <unordered_set>

#include "brelo/engine/Exception.h"
#include "brelo/engine/Weak.h"
#include "brelo/net/Cookie.h"
#include "brelo/net/WebViewCookieStore.h"
#include "brelo/thread/LockScope.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {

bool isFailure(HRESULT result) {
    return result < 0;
}

void throwIfFailed(HRESULT result, uint64_t code, const char32_t* prefix) {
    if (isFailure(result)) {
        throw Exception::fromHresultError(winrt::hresult_error(result), code, String(prefix));
    }
}

}  // namespace

// Holds the manager weakly: a read that completes after the manager is gone does nothing.
class WebViewCookieManager::GetCookiesCompletedHandler : public WebViewGetCookiesHandler {
public:
    explicit GetCookiesCompletedHandler(Weak<WebViewCookieManager> manager) : manager(std::move(manager)) {}

    void onGetCookiesCompleted(HRESULT result, const std::vector<WebViewCookie>* list) override {
        if (list == nullptr) {
            return;
        }
        WeakLock<WebViewCookieManager> locked = manager.lock();
        if (!locked) {
            return;
        }
        LockScope scope(locked->getLock());
        std::unordered_set<String> stale;
        for (const auto& entry : locked->getCookieMap()) {
            stale.insert(entry.first);
        }
        for (const WebViewCookie& source : *list) {
            std::unique_ptr<Cookie> cookie;
            try {
                cookie = std::make_unique<Cookie>(source);
            } catch (const Exception&) {
                // A cookie the framework cannot represent is skipped; the rest still mirror.
                continue;
            }
            stale.erase(makeCookieKey(cookie.get()));
            locked->addCookie(std::move(cookie), false);
        }
        for (const String& key : stale) {
            locked->getCookieMap().erase(key);
        }
    }

private:
    Weak<WebViewCookieManager> manager;
};

WebViewCookieManager::WebViewCookieManager() {
    synchronizeFromWebView();
}

WebViewCookieManager::~WebViewCookieManager() {
    setDestroyed<WebViewCookieManager>();
    setDestroyed<CookieManager>();
}

void WebViewCookieManager::setWebView(std::shared_ptr<WebViewCookieStore> newWebView) {
    if (newWebView == webView) {
        return;
    }
    webView = std::move(newWebView);
    if (webView) {
        synchronizeFromWebView();
    }
}

void WebViewCookieManager::synchronizeFromWebView() {
    if (!webView) {
        return;
    }
    webView->getCookies(std::make_unique<GetCookiesCompletedHandler>(getWeak<WebViewCookieManager>()));
}

void WebViewCookieManager::onCookieAdded(Cookie* cookie) {
    if (cookie == nullptr || !webView) {
        return;
    }
    throwIfFailed(webView->addOrUpdateCookie(cookie->toWebViewCookie()), kInvalidState,
                  U"Failed to add the cookie of the web view: ");
}

void WebViewCookieManager::onCookieUpdated(Cookie* oldCookie, Cookie* newCookie) {
    if (oldCookie == nullptr || newCookie == nullptr || !webView) {
        return;
    }
    throwIfFailed(webView->addOrUpdateCookie(newCookie->toWebViewCookie()), kInvalidState,
                  U"Failed to update the cookie of the web view: ");
}

void WebViewCookieManager::onCookieRemoved(Cookie* cookie) {
    if (cookie == nullptr || !webView) {
        return;
    }
    throwIfFailed(webView->deleteCookie(cookie->toWebViewCookie()), kInvalidState,
                  U"Failed to remove the cookie of the web view: ");
}

void WebViewCookieManager::onAllCookiesRemoved() {
    if (!webView) {
        return;
    }
    throwIfFailed(webView->deleteAllCookies(), kInvalidState, U"Failed to remove all cookies of the web view: ");
}

}  // namespace brelo
