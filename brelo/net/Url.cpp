#include "brelo/net/Url.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <unordered_map>
#include <utility>

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {

constexpr char32_t kOutOfMemoryText[] = U"Url Error: Out of memory.";

const std::unordered_map<String, int>& defaultPorts() {
    static const std::unordered_map<String, int> table{{String("http"), 80}, {String("https"), 443}};
    return table;
}

[[noreturn]] void throwUrlCode(CURLUcode code) {
    if (code == CURLUE_OUT_OF_MEMORY) {
        throw Exception(Url::kOutOfMemory, String(kOutOfMemoryText));
    }
    char text[32];
    std::snprintf(text, sizeof text, "Url Error: %d", static_cast<int>(code));
    throw Exception(Url::kInvalidState, String(text));
}

void throwUrlError(CURLUcode code) {
    if (code != CURLUE_OK) {
        throwUrlCode(code);
    }
}

// One component; false when libcurl reports it absent with the given code.
bool readPart(CURLU* handle, CURLUPart part, CURLUcode absent, String* out) {
    char* text = nullptr;
    const CURLUcode code = curl_url_get(handle, part, &text, 0);
    if (code == absent && code != CURLUE_OK) {
        return false;
    }
    if (code != CURLUE_OK) {
        curl_free(text);
        throwUrlCode(code);
    }
    try {
        out->fromUtf8(text != nullptr ? std::string(text) : std::string());
    } catch (...) {
        curl_free(text);
        throw;
    }
    curl_free(text);
    return true;
}

}  // namespace

Url::Url() {
    // Builds the table during static initialisation of the first user, not on a worker.
    defaultPorts();
}

Url::Url(const String& text) {
    parse(nullptr, text);
}

Url::Url(const std::string& text) {
    parse(nullptr, String::fromUtf8Text(text));
}

Url::Url(const Url& base, const String& reference) {
    parse(&base, reference);
}

Url::Url(Url&& other) noexcept
    : handle(std::exchange(other.handle, nullptr)),
      scheme(std::move(other.scheme)),
      user(std::move(other.user)),
      password(std::move(other.password)),
      host(std::move(other.host)),
      port(other.port),
      path(std::move(other.path)),
      query(std::move(other.query)),
      fragment(std::move(other.fragment)) {
    other.clear();
}

Url& Url::operator=(Url&& other) noexcept {
    if (this != &other) {
        if (handle != nullptr) {
            curl_url_cleanup(static_cast<CURLU*>(handle));
        }
        handle = std::exchange(other.handle, nullptr);
        scheme = std::move(other.scheme);
        user = std::move(other.user);
        password = std::move(other.password);
        host = std::move(other.host);
        port = other.port;
        path = std::move(other.path);
        query = std::move(other.query);
        fragment = std::move(other.fragment);
        other.clear();
    }
    return *this;
}

Url::~Url() {
    if (handle != nullptr) {
        curl_url_cleanup(static_cast<CURLU*>(handle));
    }
}

void Url::clear() {
    scheme.clear();
    user.reset();
    password.reset();
    host.clear();
    port = 0;
    path.clear();
    query.reset();
    fragment.reset();
}

void Url::parse(const Url* base, const String& text) {
    // A constructor that throws runs no destructor: the handle is owned here until the
    // parse has succeeded.
    std::unique_ptr<CURLU, void (*)(CURLU*)> owned(
        base != nullptr && base->handle != nullptr ? curl_url_dup(static_cast<CURLU*>(base->handle)) : curl_url(),
        curl_url_cleanup);
    CURLU* parsed = owned.get();
    if (parsed == nullptr) {
        throw Exception(kOutOfMemory, String(kOutOfMemoryText));
    }
    throwUrlError(curl_url_set(parsed, CURLUPART_URL, text.toStdString().c_str(), 0));
    if (!readPart(parsed, CURLUPART_SCHEME, CURLUE_NO_SCHEME, &scheme)) {
        // The text may carry credentials; messages never show them.
        throw Exception(kNoProtocol, String(U"No Protocol: ") + redactCredentials(text));
    }
    String value;
    if (readPart(parsed, CURLUPART_USER, CURLUE_NO_USER, &value)) {
        user = value;
    }
    if (readPart(parsed, CURLUPART_PASSWORD, CURLUE_NO_PASSWORD, &value)) {
        password = value;
    }
    if (!readPart(parsed, CURLUPART_HOST, CURLUE_NO_HOST, &host)) {
        host.clear();
    }
    readPart(parsed, CURLUPART_PATH, CURLUE_OK, &path);
    if (readPart(parsed, CURLUPART_PORT, CURLUE_NO_PORT, &value)) {
        port = 0;
        for (char32_t c : value) {
            if (c < U'0' || c > U'9' || port > 65535) {
                throwUrlCode(CURLUE_BAD_PORT_NUMBER);
            }
            port = port * 10 + static_cast<int32_t>(c - U'0');
        }
    } else {
        port = 0;
    }
    if (readPart(parsed, CURLUPART_QUERY, CURLUE_NO_QUERY, &value)) {
        query = value;
    }
    if (readPart(parsed, CURLUPART_FRAGMENT, CURLUE_NO_FRAGMENT, &value)) {
        fragment = value;
    }
    handle = owned.release();
}

String Url::getUserInfo() const {
    String info;
    if (user) {
        info += *user;
    }
    if (password) {
        info += U':';
        info += *password;
    }
    return info;
}

String Url::getAuthority() const {
    String authority = getUserInfo();
    if (!authority.empty()) {
        authority += U'@';
    }
    authority += host;
    if (port != 0) {
        authority += U':';
        authority += String::fromInt(port);
    }
    return authority;
}

namespace {

String composeUrl(const String& scheme, const String& authority, const String& path,
                  const std::optional<String>& query, const std::optional<String>& fragment) {
    String text = scheme;
    text += U"://";
    text += authority;
    text += path;
    if (query) {
        text += U'?';
        text += *query;
    }
    if (fragment) {
        text += U'#';
        text += *fragment;
    }
    return text;
}

}  // namespace

String Url::getUrlString() const {
    if (scheme.empty() || host.empty() || path.empty()) {
        return String();
    }
    return composeUrl(scheme, getAuthority(), path, query, fragment);
}

String Url::toString() const {
    if (scheme.empty() || host.empty() || path.empty()) {
        return String();
    }
    String authority = host;
    if (port != 0) {
        authority += U':';
        authority += String::fromInt(port);
    }
    return composeUrl(scheme, authority, path, query, fragment);
}

std::string Url::toStdString() const {
    return toString().toStdString();
}

bool Url::equals(const Object* other) const {
    const auto* url = dynamic_cast<const Url*>(other);
    if (url == nullptr) {
        return false;
    }
    return scheme == url->scheme && host == url->host && path == url->path && port == url->port &&
           user == url->user && password == url->password && query == url->query && fragment == url->fragment;
}

bool Url::isEmpty() const {
    return scheme.empty() || host.empty() || path.empty();
}

bool Url::isSecure() const {
    return scheme == U"https";
}

int Url::getDefaultPort(const String& scheme) {
    const auto& table = defaultPorts();
    const auto found = table.find(scheme);
    return found == table.end() ? 0 : found->second;
}

String Url::redactCredentials(const String& text) {
    const size_t schemeEnd = text.find(U"://");
    if (schemeEnd == String::npos) {
        return text;
    }
    const size_t authorityStart = schemeEnd + 3;
    size_t authorityEnd = text.find_first_of(U"/?#", authorityStart);
    if (authorityEnd == String::npos) {
        authorityEnd = text.size();
    }
    const size_t at = text.rfind(U'@', authorityEnd);
    if (at == String::npos || at < authorityStart) {
        return text;
    }
    return text.substr(0, authorityStart) + text.substr(at + 1);
}

}  // namespace brelo
