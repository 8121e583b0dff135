#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "brelo/net/Url.h"

using namespace brelo;

namespace {

struct UrlParseCase {
    const char* text;
    const char* scheme;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* path;
    const char* query;
    const char* fragment;
};

const UrlParseCase kUrlParseCases[] = {
    {"https://example.com", "https", nullptr, nullptr, "example.com", 0, "/", nullptr, nullptr},
    {"http://example.com:8080/a/b?x=1&y=%20#top", "http", nullptr, nullptr, "example.com", 8080, "/a/b", "x=1&y=%20",
     "top"},
    {"https://ann:secret@example.com/p", "https", "ann", "secret", "example.com", 0, "/p", nullptr, nullptr},
    {"https://ann@example.com/p?", "https", "ann", nullptr, "example.com", 0, "/p", "", nullptr},
    {"http://[::1]:81/%7Euser/", "http", nullptr, nullptr, "[::1]", 81, "/%7Euser/", nullptr, nullptr},
};

}  // namespace

TEST(UrlTest, ParsesComponentsAsWritten) {
    for (const UrlParseCase& row : kUrlParseCases) {
        SCOPED_TRACE(row.text);
        const Url url{std::string(row.text)};
        EXPECT_EQ(url.getScheme(), String(row.scheme));
        EXPECT_EQ(url.getUser().has_value(), row.user != nullptr);
        if (row.user != nullptr) {
            EXPECT_EQ(*url.getUser(), String(row.user));
        }
        EXPECT_EQ(url.getPassword().has_value(), row.password != nullptr);
        if (row.password != nullptr) {
            EXPECT_EQ(*url.getPassword(), String(row.password));
        }
        EXPECT_EQ(url.getHost(), String(row.host));
        EXPECT_EQ(url.getPort(), row.port);
        EXPECT_EQ(url.getPath(), String(row.path));
        EXPECT_EQ(url.getQuery().has_value(), row.query != nullptr);
        if (row.query != nullptr) {
            EXPECT_EQ(*url.getQuery(), String(row.query));
        }
        EXPECT_EQ(url.getFragment().has_value(), row.fragment != nullptr);
        if (row.fragment != nullptr) {
            EXPECT_EQ(*url.getFragment(), String(row.fragment));
        }
        // Built back from its parts, the URL reads the same (escapes survive).
        const Url again(url.getUrlString());
        EXPECT_TRUE(url.equals(&again));
    }
}

TEST(UrlTest, BuildsAuthorityAndText) {
    const Url url{std::string("https://ann:secret@example.com:8443/a%20b?q#f")};
    EXPECT_EQ(url.getUserInfo(), String("ann:secret"));
    EXPECT_EQ(url.getAuthority(), String("ann:secret@example.com:8443"));
    EXPECT_EQ(url.getUrlString(), String("https://ann:secret@example.com:8443/a%20b?q#f"));
    EXPECT_TRUE(url.isSecure());
    EXPECT_FALSE(url.isEmpty());
}

TEST(UrlTest, CredentialsNeverShowInTextsMeantForPeople) {
    const Url url{std::string("https://ann:secret@example.com/p")};
    EXPECT_EQ(url.toString(), String("https://example.com/p"));
    EXPECT_EQ(url.toStdString(), "https://example.com/p");
    EXPECT_EQ(Url::redactCredentials(String("see ftp://ann:secret@host/x now")), String("see ftp://host/x now"));
    EXPECT_EQ(Url::redactCredentials(String("http://host/a@b")), String("http://host/a@b"));
}

TEST(UrlTest, DefaultPortsAndEmptiness) {
    const Url url{std::string("https://example.com")};
    EXPECT_EQ(url.getPort(), 0);
    EXPECT_EQ(Url::getDefaultPort(url.getScheme()), 443);
    EXPECT_EQ(Url::getDefaultPort(String("http")), 80);
    EXPECT_EQ(Url::getDefaultPort(String("ftp")), 0);
    const Url empty;
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.getUrlString(), String());
    const Url noHost{std::string("file:///tmp/x")};
    EXPECT_TRUE(noHost.isEmpty());
    EXPECT_EQ(noHost.getUrlString(), String());
}

TEST(UrlTest, ResolvesRelativeReferences) {
    const Url base{std::string("http://h.example/a/b/c?q=1")};
    const struct {
        const char* reference;
        const char* expected;
    } rows[] = {
        {"../x", "http://h.example/a/x"},
        {"x", "http://h.example/a/b/x"},
        {"/root", "http://h.example/root"},
        {"?z=2", "http://h.example/a/b/c?z=2"},
        {"../../../../up", "http://h.example/up"},
        {"https://other.example/p", "https://other.example/p"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.reference);
        const Url resolved(base, String(row.reference));
        EXPECT_EQ(resolved.getUrlString(), String(row.expected));
    }
}

TEST(UrlTest, EqualityTellsAbsentFromEmptyQuery) {
    const Url a{std::string("http://h/p")};
    const Url b{std::string("http://h/p?")};
    const Url c{std::string("http://h/p")};
    EXPECT_FALSE(a.equals(&b));
    EXPECT_TRUE(a.equals(&c));
    const Object other;
    EXPECT_FALSE(a.equals(&other));
}

TEST(UrlTest, MoveLeavesTheSourceEmpty) {
    Url source{std::string("http://h/p")};
    Url target(std::move(source));
    EXPECT_EQ(target.getUrlString(), String("http://h/p"));
    EXPECT_TRUE(source.isEmpty());
    const Url resolved(target, String("q"));
    EXPECT_EQ(resolved.getUrlString(), String("http://h/q"));
}

TEST(UrlTest, RejectsWhatIsNoUrl) {
    const char* rows[] = {"no scheme here", "http://", "http://host:99999/"};
    for (const char* text : rows) {
        SCOPED_TRACE(text);
        try {
            const Url url{std::string(text)};
            ADD_FAILURE() << "parsed";
        } catch (const Exception& e) {
            EXPECT_EQ(e.getCode(), Url::kInvalidState);
            EXPECT_TRUE(e.getMessage().startsWith(String("Url Error: ")));
        }
    }
}
