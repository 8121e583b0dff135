#pragma once

#include "brelo/net/CookieManager.h"

namespace brelo {

// The plain in-memory jar: no hooks, and response cookies arrive only from libcurl's
// cookie engine.
class BreloCookieManager : public CookieManager {
public:
    BreloCookieManager() = default;
    ~BreloCookieManager() override;

    void onCookieAdded(Cookie* cookie) override {}
    void onCookieUpdated(Cookie* oldCookie, Cookie* newCookie) override {}
    void onCookieRemoved(Cookie* cookie) override {}
    void onAllCookiesRemoved() override {}
    void updateCookieFromSetCookieHeader(const String& url, const String& headerValue) override {}
    void updateCookieFromResponseHeaders(const std::string& url, const std::vector<std::string>& headerLines) override {}
};

}  // namespace brelo
