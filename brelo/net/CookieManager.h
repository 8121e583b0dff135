#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/net/Cookie.h"

namespace brelo {

class DataInputStream;
class DataOutputStream;
class Lock;
class Url;

// A cookie jar of the HTTP layer, kept in memory. Requests read it on their worker
// threads while the main thread may change it, so every access holds the manager's
// recursive lock; the change hooks run with that lock held.
class CookieManager : public Object, public WeakProvider {
public:
    using CookieList = std::vector<std::shared_ptr<Cookie>>;

    CookieManager();
    ~CookieManager() override;

    virtual void addCookie(std::unique_ptr<Cookie> cookie);
    virtual void addCookie(std::unique_ptr<Cookie> cookie, bool notify);
    virtual void removeCookie(Cookie* cookie);
    virtual void removeCookie(Cookie* cookie, bool notify);
    virtual void onCookieAdded(Cookie* cookie) = 0;
    virtual void onCookieUpdated(Cookie* oldCookie, Cookie* newCookie) = 0;
    virtual void onCookieRemoved(Cookie* cookie) = 0;
    virtual void onAllCookiesRemoved() = 0;
    virtual void updateCookieFromCookieFileLine(const String& url, const char* line);
    virtual void updateCookieFromSetCookieHeader(const String& url, const String& headerValue) = 0;
    virtual CookieList getCookies(const String& host, const String& path, int port, bool secure);
    virtual CookieList getCookies(const String& url);
    virtual CookieList getAllCookies();
    virtual String getCookieHeaderValue(const String& url);
    virtual void updateCookie(const std::string& url, void* curlHandle);
    virtual void updateCookieFromResponseHeaders(const std::string& url, const std::vector<std::string>& headerLines);
    virtual void removeCookies(const String& host, const String& path);
    virtual void removeCookies(const String& url);
    virtual void removeAllCookies();
    // Session cookies stay out of the written store: they end with the session, and the
    // store lands in files where a log-in session must not be readable.
    virtual void writeCookies(DataOutputStream* out);
    virtual void readCookies(DataInputStream* in);

    static String makeCookieKey(const Cookie* cookie);
    static String getCookieHost(const Url& url);

protected:
    Lock* getLock() const { return lock.get(); }
    // Caller holds the lock.
    std::unordered_map<String, std::shared_ptr<Cookie>>& getCookieMap() { return cookies; }

private:
    std::unordered_map<String, std::shared_ptr<Cookie>> cookies;
    std::unique_ptr<Lock> lock;
};

}  // namespace brelo
