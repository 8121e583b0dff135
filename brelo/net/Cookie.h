#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace brelo {

class DataInputStream;
class DataOutputStream;
struct WebViewCookie;

// Same-site kinds, numbered as the browser numbers them.
enum CookieSameSiteType : int32_t {
    kCookieSameSiteNone = 0,
    kCookieSameSiteLax = 1,
    kCookieSameSiteStrict = 2,
};

// One HTTP cookie.
class Cookie : public Object {
public:
    // A stored record whose port count cannot be real: the record is damaged.
    static constexpr uint64_t kMalformedRecord = 0x2001001100000000ULL;
    static constexpr int32_t kMaxPortCount = 1024;
    static constexpr int32_t kFieldCount = 7;

    Cookie() = default;
    // From a browser cookie (see WebViewCookieStore).
    explicit Cookie(const WebViewCookie& source);

    void setName(const String& text);
    void setSecure(bool value);
    void setValue(const String& text) { value = text; }
    void setDomain(const String& text) { domain = text; }
    void setPath(const String& text) { path = text; }
    void setExpires(double seconds) { expires = seconds; }
    void setSameSite(int32_t kind) { sameSite = kind; }
    void setHttpOnly(bool flag) { httpOnly = flag; }
    void setPorts(std::vector<int32_t> list) { ports = std::move(list); }
    void setVersion(int32_t number) { version = number; }
    void setComment(const String& text) { comment = text; }
    void setCommentUrl(const String& text) { commentUrl = text; }

    const String& getName() const { return name; }
    const String& getValue() const { return value; }
    const String& getDomain() const { return domain; }
    const String& getPath() const { return path; }
    const std::vector<int32_t>& getPorts() const { return ports; }
    int32_t getVersion() const { return version; }
    const String& getComment() const { return comment; }
    const String& getCommentUrl() const { return commentUrl; }
    double getExpires() const { return expires; }
    int32_t getSameSite() const { return sameSite; }
    bool isSecure() const { return secure; }
    bool isHttpOnly() const { return httpOnly; }

    bool equals(const Object* other) const override;

    static bool isValidDomain(const String& text);
    static bool isValidPath(const String& text);
    static bool isValidName(const String& text);
    static bool isValidValue(const String& text);
    bool isValid() const;
    bool isExpired() const;

    bool matches(const String& host, const String& requestPath) const;
    bool matches(const String& host, const String& requestPath, int port, bool secureRequest) const;

    // Null for a line that is not a cookie-file line.
    static std::unique_ptr<Cookie> parseCookieFileLine(const char* line);
    void write(DataOutputStream* out) const;
    void read(DataInputStream* in);

    // For the browser (see WebViewCookieStore).
    WebViewCookie toWebViewCookie() const;

private:
    String name;
    String value;
    String domain;
    String path;
    std::vector<int32_t> ports;
    int32_t version = 1;
    String comment;
    String commentUrl;
    double expires = 0;
    int32_t sameSite = kCookieSameSiteLax;
    bool secure = false;
    bool httpOnly = false;
};

}  // namespace brelo
