#pragma once

#include "brelo/net/WebViewCookieStore.h"
#include "compat/webview2/ComObject.h"
#include "compat/webview2/WebView2.h"

namespace brelo {

// The browser's cookie manager as the framework's cookie mirror talks to it.
class WebView2CookieStore final : public WebViewCookieStore {
public:
    explicit WebView2CookieStore(ICoreWebView2CookieManager* manager) : manager(manager) {}

    HRESULT addOrUpdateCookie(const WebViewCookie& cookie) override;
    HRESULT deleteCookie(const WebViewCookie& cookie) override;
    HRESULT deleteAllCookies() override;
    HRESULT getCookies(std::unique_ptr<WebViewGetCookiesHandler> handler) override;

private:
    class CompletedHandler;

    HRESULT makeCookie(const WebViewCookie& cookie, compat::ComPtr<ICoreWebView2Cookie>* made);

    compat::ComPtr<ICoreWebView2CookieManager> manager;
};

}  // namespace brelo
