#include "brelo/net/CookieManager.h"

#include <curl/curl.h>

#include <unordered_set>

#include "brelo/engine/Exception.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/net/Cookie.h"
#include "brelo/net/Url.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

// libcurl's marker of a cookie to delete.
constexpr double kDeletedCookieExpiry = 1;

}  // namespace

CookieManager::CookieManager() : lock(std::make_unique<Lock>(true, String(U"CookieManagerLock"))) {}

CookieManager::~CookieManager() = default;

String CookieManager::makeCookieKey(const Cookie* cookie) {
    if (cookie == nullptr) {
        return String(U";;");
    }
    String key = cookie->getName();
    key += U';';
    key += cookie->getDomain();
    key += U';';
    key += cookie->getPath();
    return key;
}

String CookieManager::getCookieHost(const Url& url) {
    String host = url.getHost();
    if (host.find(U':') != String::npos) {
        // An IPv6 literal: cookie domains hold it without brackets and zone index.
        if (host.size() >= 2 && host.front() == U'[' && host.back() == U']') {
            host = host.substr(1, host.size() - 2);
        }
        const size_t zone = host.find(U'%');
        if (zone != String::npos) {
            host.erase(zone);
        }
    }
    return host;
}

void CookieManager::addCookie(std::unique_ptr<Cookie> cookie) {
    addCookie(std::move(cookie), true);
}

void CookieManager::addCookie(std::unique_ptr<Cookie> cookie, bool notify) {
    if (!cookie) {
        return;
    }
    LockScope scope(lock.get());
    const String key = makeCookieKey(cookie.get());
    std::shared_ptr<Cookie> added(std::move(cookie));
    auto found = cookies.find(key);
    if (found == cookies.end()) {
        cookies.emplace(key, added);
        if (notify) {
            onCookieAdded(added.get());
        }
        return;
    }
    std::shared_ptr<Cookie> old = found->second;
    found->second = added;
    if (notify && !added->equals(old.get())) {
        onCookieUpdated(old.get(), added.get());
    }
}

void CookieManager::removeCookie(Cookie* cookie) {
    removeCookie(cookie, true);
}

void CookieManager::removeCookie(Cookie* cookie, bool notify) {
    if (cookie == nullptr) {
        return;
    }
    LockScope scope(lock.get());
    auto found = cookies.find(makeCookieKey(cookie));
    if (found == cookies.end()) {
        return;
    }
    if (notify) {
        // The hook may fail; the cookie then stays in the store.
        onCookieRemoved(found->second.get());
    }
    cookies.erase(found);
}

void CookieManager::updateCookieFromCookieFileLine(const String& url, const char* line) {
    if (url.empty() || line == nullptr) {
        return;
    }
    std::unique_ptr<Cookie> cookie = Cookie::parseCookieFileLine(line);
    if (!cookie) {
        return;
    }
    if (cookie->getExpires() == kDeletedCookieExpiry) {
        removeCookie(cookie.get());
        return;
    }
    addCookie(std::move(cookie));
}

CookieManager::CookieList CookieManager::getCookies(const String& host, const String& path, int port, bool secure) {
    CookieList result;
    LockScope scope(lock.get());
    for (const auto& entry : cookies) {
        if (entry.second->matches(host, path, port, secure)) {
            result.push_back(entry.second);
        }
    }
    return result;
}

CookieManager::CookieList CookieManager::getCookies(const String& url) {
    const Url parsed(url);
    return getCookies(getCookieHost(parsed), parsed.getPath(), parsed.getPort(), parsed.isSecure());
}

CookieManager::CookieList CookieManager::getAllCookies() {
    CookieList result;
    LockScope scope(lock.get());
    result.reserve(cookies.size());
    for (const auto& entry : cookies) {
        result.push_back(entry.second);
    }
    return result;
}

String CookieManager::getCookieHeaderValue(const String& url) {
    LockScope scope(lock.get());
    String header;
    for (const std::shared_ptr<Cookie>& cookie : getCookies(url)) {
        if (!cookie->isValid() || (cookie->getExpires() != 0 && cookie->isExpired())) {
            continue;
        }
        if (!cookie->getName().empty()) {
            header += Cookie::isValidName(cookie->getName()) ? cookie->getName()
                                                             : StringUtil::encodeUrl(cookie->getName(), true);
            header += U'=';
        }
        header += Cookie::isValidValue(cookie->getValue()) ? cookie->getValue()
                                                           : StringUtil::encodeUrl(cookie->getValue(), true);
        header += U"; ";
    }
    return header;
}

void CookieManager::updateCookie(const std::string& url, void* curlHandle) {
    if (url.empty() || curlHandle == nullptr) {
        return;
    }
    curl_slist* list = nullptr;
    if (curl_easy_getinfo(static_cast<CURL*>(curlHandle), CURLINFO_COOKIELIST, &list) != CURLE_OK || list == nullptr) {
        return;
    }
    try {
        const String urlText = String::fromUtf8Text(url);
        for (curl_slist* item = list; item != nullptr; item = item->next) {
            updateCookieFromCookieFileLine(urlText, item->data);
        }
    } catch (...) {
        curl_slist_free_all(list);
        throw;
    }
    curl_slist_free_all(list);
}

void CookieManager::updateCookieFromResponseHeaders(const std::string& url, const std::vector<std::string>& headerLines) {
    if (url.empty()) {
        return;
    }
    static const std::string kSetCookie = "set-cookie";
    for (const std::string& raw : headerLines) {
        const std::string line = StringUtil::trimSpaces(raw);
        if (line.empty() || (line[0] != 'S' && line[0] != 's')) {
            continue;
        }
        std::string lower = line;
        StringUtil::toLowerCase(lower);
        if (!StringUtil::startsWith(lower, kSetCookie)) {
            continue;
        }
        const size_t colon = line.find(':');
        const std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        updateCookieFromSetCookieHeader(String::fromUtf8Text(url), String::fromUtf8Text(StringUtil::trimSpaces(value)));
    }
}

void CookieManager::removeCookies(const String& host, const String& path) {
    LockScope scope(lock.get());
    for (auto it = cookies.begin(); it != cookies.end();) {
        if (it->second->matches(host, path)) {
            onCookieRemoved(it->second.get());
            it = cookies.erase(it);
        } else {
            ++it;
        }
    }
}

void CookieManager::removeCookies(const String& url) {
    const Url parsed(url);
    removeCookies(getCookieHost(parsed), parsed.getPath());
}

void CookieManager::removeAllCookies() {
    LockScope scope(lock.get());
    cookies.clear();
    onAllCookiesRemoved();
}

void CookieManager::writeCookies(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    LockScope scope(lock.get());
    std::vector<const Cookie*> persistent;
    for (const auto& entry : cookies) {
        if (entry.second->getExpires() != 0) {
            persistent.push_back(entry.second.get());
        }
    }
    out->writeInt(static_cast<int32_t>(persistent.size()));
    for (const Cookie* cookie : persistent) {
        cookie->write(out);
    }
}

void CookieManager::readCookies(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    const int32_t count = in->readInt();
    LockScope scope(lock.get());
    cookies.clear();
    for (int32_t i = 0; i < count; ++i) {
        auto cookie = std::make_shared<Cookie>();
        cookie->read(in);
        cookies.emplace(makeCookieKey(cookie.get()), std::move(cookie));
    }
}

}  // namespace brelo
