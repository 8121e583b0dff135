#include "brelo/net/Cookie.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/net/Url.h"
#include "brelo/net/WebViewCookieStore.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

constexpr char32_t kSecurePrefix[] = U"__Secure-";
constexpr char32_t kHostPrefix[] = U"__Host-";
constexpr char kHttpOnlyPrefix[] = "#HttpOnly_";

bool isAsciiAlphanumeric(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

char32_t toLowerAscii(char32_t c) {
    return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
}

// Host names compare without regard to case.
bool equalsIgnoringCase(const String& a, size_t aStart, const String& b) {
    if (a.size() - aStart != b.size()) {
        return false;
    }
    for (size_t i = 0; i < b.size(); ++i) {
        if (toLowerAscii(a[aStart + i]) != toLowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

double currentTimeSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

void Cookie::setName(const String& text) {
    name = text;
    if (name.startsWith(kSecurePrefix)) {
        setSecure(true);
    }
}

void Cookie::setSecure(bool flag) {
    if (!flag && name.startsWith(kSecurePrefix)) {
        return;
    }
    secure = flag;
}

bool Cookie::equals(const Object* other) const {
    const auto* cookie = dynamic_cast<const Cookie*>(other);
    if (cookie == nullptr) {
        return false;
    }
    return name == cookie->name && value == cookie->value && domain == cookie->domain && path == cookie->path &&
           ports == cookie->ports && version == cookie->version && comment == cookie->comment &&
           commentUrl == cookie->commentUrl && expires == cookie->expires && sameSite == cookie->sameSite &&
           secure == cookie->secure && httpOnly == cookie->httpOnly;
}

bool Cookie::isValidDomain(const String& text) {
    if (text.empty() || text.back() == U'.') {
        return false;
    }
    for (char32_t c : text) {
        if (!isAsciiAlphanumeric(c) && c != U'-' && c != U'.' && c != U':') {
            return false;
        }
    }
    return true;
}

bool Cookie::isValidPath(const String& text) {
    if (text.empty() || text[0] != U'/') {
        return false;
    }
    for (char32_t c : text) {
        if (c < 0x20 || c > 0x7E || c == U';') {
            return false;
        }
    }
    return true;
}

bool Cookie::isValidName(const String& text) {
    for (char32_t c : text) {
        if (c < 0x21 || c > 0x7E || c == U',' || c == U';' || c == U'=') {
            return false;
        }
    }
    return true;
}

bool Cookie::isValidValue(const String& text) {
    for (char32_t c : text) {
        if (c < 0x21 || c > 0x7E || c == U',' || c == U';') {
            return false;
        }
    }
    return true;
}

bool Cookie::isValid() const {
    if (!isValidDomain(domain) || !isValidPath(path)) {
        return false;
    }
    if (name.startsWith(kHostPrefix)) {
        return domain[0] != U'.' && path == U"/" && secure;
    }
    return true;
}

bool Cookie::isExpired() const {
    if (expires == 0) {
        return false;
    }
    return expires < std::floor(currentTimeSeconds());
}

bool Cookie::matches(const String& host, const String& requestPath) const {
    if (host.empty() || requestPath.empty() || !isValid()) {
        return false;
    }
    if (domain[0] == U'.') {
        // "." + host must end with the domain: the host itself or one of its subdomains.
        const String dotted = String(U".") + host;
        if (dotted.size() < domain.size() || !equalsIgnoringCase(dotted, dotted.size() - domain.size(), domain)) {
            return false;
        }
    } else if (!equalsIgnoringCase(host, 0, domain)) {
        return false;
    }
    if (!requestPath.startsWith(path)) {
        return false;
    }
    return requestPath.size() == path.size() || path.back() == U'/' || requestPath[path.size()] == U'/';
}

bool Cookie::matches(const String& host, const String& requestPath, int port, bool secureRequest) const {
    if (port < 0 || !matches(host, requestPath)) {
        return false;
    }
    if (!ports.empty()) {
        const int resolved = port != 0 ? port : Url::getDefaultPort(String(secureRequest ? "https" : "http"));
        bool found = false;
        for (int32_t allowed : ports) {
            found = found || allowed == resolved;
        }
        if (!found) {
            return false;
        }
    }
    return !secure || secureRequest;
}

std::unique_ptr<Cookie> Cookie::parseCookieFileLine(const char* line) {
    if (line == nullptr || line[0] == '\0') {
        return nullptr;
    }
    std::vector<std::string> fields;
    StringUtil::split(std::string(line), "\t", &fields);
    if (fields.size() < static_cast<size_t>(kFieldCount)) {
        return nullptr;
    }
    auto cookie = std::make_unique<Cookie>();
    std::string domainField = fields[0];
    if (StringUtil::startsWith(domainField, kHttpOnlyPrefix)) {
        cookie->httpOnly = true;
        domainField.erase(0, std::strlen(kHttpOnlyPrefix));
    }
    String parsedDomain = String::fromUtf8Text(domainField);
    if (fields[1] == "TRUE") {
        if (parsedDomain.empty() || parsedDomain[0] != U'.') {
            parsedDomain.insert(parsedDomain.begin(), U'.');
        }
    } else if (fields[1] == "FALSE") {
        if (!parsedDomain.empty() && parsedDomain[0] == U'.') {
            parsedDomain.erase(0, 1);
        }
    } else {
        return nullptr;
    }
    if (parsedDomain.empty() || !isValidDomain(parsedDomain)) {
        return nullptr;
    }
    cookie->domain = parsedDomain;
    String parsedPath = String::fromUtf8Text(fields[2]);
    if (!isValidPath(parsedPath)) {
        return nullptr;
    }
    cookie->path = parsedPath;
    if (fields[3] == "TRUE") {
        cookie->setSecure(true);
    } else if (fields[3] != "FALSE") {
        return nullptr;
    }
    const std::string& expiry = fields[4];
    if (expiry.empty()) {
        return nullptr;
    }
    int64_t seconds = 0;
    for (char c : expiry) {
        if (c < '0' || c > '9') {
            return nullptr;
        }
        const int digit = c - '0';
        if (seconds > (INT64_MAX - digit) / 10) {
            return nullptr;
        }
        seconds = seconds * 10 + digit;
    }
    cookie->expires = static_cast<double>(seconds);
    cookie->setName(String::fromUtf8Text(fields[5]));
    cookie->value = String::fromUtf8Text(fields[6]);
    return cookie;
}

void Cookie::write(DataOutputStream* out) const {
    if (out == nullptr) {
        return;
    }
    out->writeUTF(name);
    out->writeUTF(value);
    out->writeUTF(domain);
    out->writeUTF(path);
    out->writeInt(static_cast<int32_t>(ports.size()));
    for (int32_t port : ports) {
        out->writeInt(port);
    }
    out->writeInt(version);
    out->writeUTF(comment);
    out->writeUTF(commentUrl);
    out->writeDouble(expires);
    out->writeInt(sameSite);
    out->writeBoolean(secure);
    out->writeBoolean(httpOnly);
}

void Cookie::read(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    name = in->readUTF();
    value = in->readUTF();
    domain = in->readUTF();
    path = in->readUTF();
    const int32_t portCount = in->readInt();
    if (portCount < 0 || portCount > kMaxPortCount) {
        throw Exception(kMalformedRecord, String(U"Malformed cookie record: port count ") + String::fromInt(portCount));
    }
    std::vector<int32_t> readPorts;
    readPorts.reserve(static_cast<size_t>(portCount));
    for (int32_t i = 0; i < portCount; ++i) {
        readPorts.push_back(in->readInt());
    }
    ports = std::move(readPorts);
    version = in->readInt();
    comment = in->readUTF();
    commentUrl = in->readUTF();
    expires = in->readDouble();
    sameSite = in->readInt();
    secure = in->readByte() != 0;
    httpOnly = in->readByte() != 0;
}

}  // namespace brelo

namespace brelo {

Cookie::Cookie(const WebViewCookie& source) {
    setName(String(source.name));
    value = String(source.value);
    domain = String(source.domain);
    path = String(source.path);
    if (source.expires != WebViewCookie::kSessionExpiry && !source.isSession) {
        setExpires(source.expires);
    }
    setSameSite(source.sameSite == kCookieSameSiteLax || source.sameSite == kCookieSameSiteStrict
                    ? source.sameSite
                    : kCookieSameSiteNone);
    setSecure(source.isSecure);
    httpOnly = source.isHttpOnly;
}

WebViewCookie Cookie::toWebViewCookie() const {
    WebViewCookie result;
    result.name = name.toUtf16();
    result.value = value.toUtf16();
    result.domain = domain.toUtf16();
    result.path = path.toUtf16();
    result.expires = expires == 0 ? WebViewCookie::kSessionExpiry : expires;
    result.isSession = expires == 0;
    result.sameSite = sameSite == kCookieSameSiteLax || sameSite == kCookieSameSiteStrict ? sameSite
                                                                                         : kCookieSameSiteNone;
    result.isSecure = secure;
    result.isHttpOnly = httpOnly;
    return result;
}

}  // namespace brelo
