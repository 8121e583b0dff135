#pragma once

#include <cstdint>
#include <optional>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace brelo {

// A URL split into its components by libcurl's URL parser. Texts stay as written
// (percent escapes are not decoded). Movable, not copyable: the parsed handle is kept
// so that relative references can be resolved against it.
class Url : public Object {
public:
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kNoProtocol = 0x0001000100000000ULL;
    static constexpr uint64_t kOutOfMemory = 0x0001000500000000ULL;

    Url();
    explicit Url(const String& text);
    explicit Url(const std::string& text);
    // The reference resolved against the base as libcurl resolves it.
    Url(const Url& base, const String& reference);
    Url(Url&& other) noexcept;
    Url& operator=(Url&& other) noexcept;
    Url(const Url&) = delete;
    Url& operator=(const Url&) = delete;
    ~Url() override;

    // The whole URL, credentials included: for making requests, never for showing.
    String getUrlString() const;
    // The URL without its user information, so that no log or message shows credentials.
    String toString() const override;
    std::string toStdString() const override;
    bool equals(const Object* other) const override;

    String getAuthority() const;
    String getUserInfo() const;
    bool isEmpty() const;
    bool isSecure() const;

    const String& getScheme() const { return scheme; }
    const std::optional<String>& getUser() const { return user; }
    const std::optional<String>& getPassword() const { return password; }
    const String& getHost() const { return host; }
    int32_t getPort() const { return port; }
    const String& getPath() const { return path; }
    const std::optional<String>& getQuery() const { return query; }
    const std::optional<String>& getFragment() const { return fragment; }

    static int getDefaultPort(const String& scheme);
    // The text with the user information of a "scheme://user:password@host" prefix
    // removed; for texts that may hold a URL and end up in messages.
    static String redactCredentials(const String& text);

private:
    void parse(const Url* base, const String& text);
    void clear();

    void* handle = nullptr;
    String scheme;
    std::optional<String> user;
    std::optional<String> password;
    String host;
    int32_t port = 0;
    String path;
    std::optional<String> query;
    std::optional<String> fragment;
};

}  // namespace brelo
