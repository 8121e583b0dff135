#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/winrt/HString.h"

namespace brelo {

// One cookie as the embedded browser describes it: expiry in seconds since 1970 UTC,
// -1 for a session cookie.
struct WebViewCookie {
    static constexpr double kSessionExpiry = -1;

    std::u16string name;
    std::u16string value;
    std::u16string domain;
    std::u16string path;
    double expires = kSessionExpiry;
    bool isSession = true;
    int32_t sameSite = 0;
    bool isSecure = false;
    bool isHttpOnly = false;
};

// Receives the result of one read of the browser's cookies, once, on the UI thread.
class WebViewGetCookiesHandler {
public:
    virtual ~WebViewGetCookiesHandler() = default;
    virtual void onGetCookiesCompleted(HRESULT result, const std::vector<WebViewCookie>* cookies) = 0;
};

// The embedded browser's cookie store, as the cookie mirror talks to it. The browser
// adapter of the platform layer implements it; every call runs on the UI thread and
// answers the platform's result code.
class WebViewCookieStore {
public:
    virtual ~WebViewCookieStore() = default;
    virtual HRESULT addOrUpdateCookie(const WebViewCookie& cookie) = 0;
    virtual HRESULT deleteCookie(const WebViewCookie& cookie) = 0;
    virtual HRESULT deleteAllCookies() = 0;
    // Every cookie of the browser; returns at once and calls the handler later.
    virtual HRESULT getCookies(std::unique_ptr<WebViewGetCookiesHandler> handler) = 0;
};

}  // namespace brelo
