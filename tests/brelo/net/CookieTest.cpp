#include <gtest/gtest.h>

#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/net/Cookie.h"
#include "brelo/net/WebViewCookieStore.h"

using namespace brelo;

namespace {

std::string cookieLine(const char* domain, const char* sub, const char* path, const char* secure, const char* expiry,
                       const char* name, const char* value) {
    return std::string(domain) + "\t" + sub + "\t" + path + "\t" + secure + "\t" + expiry + "\t" + name + "\t" + value;
}

}  // namespace

TEST(CookieTest, CookieFileLinesAcceptedAndRejected) {
    const struct {
        std::string line;
        bool accepted;
        const char* domain;
        bool secure;
        bool httpOnly;
    } rows[] = {
        {cookieLine("#HttpOnly_.example", "TRUE", "/", "FALSE", "0", "lang", "en"), true, ".example", false, true},
        {cookieLine("example", "TRUE", "/", "FALSE", "0", "a", "b"), true, ".example", false, false},
        {cookieLine(".example", "FALSE", "/", "FALSE", "0", "a", "b"), true, "example", false, false},
        {cookieLine(".", "FALSE", "/", "FALSE", "0", "a", "b"), false, "", false, false},
        {cookieLine("example.", "FALSE", "/", "FALSE", "0", "a", "b"), false, "", false, false},
        {cookieLine("example", "true", "/", "FALSE", "0", "a", "b"), false, "", false, false},
        {cookieLine("example", "FALSE", "docs", "FALSE", "0", "a", "b"), false, "", false, false},
        {cookieLine("example", "FALSE", "/a;b", "FALSE", "0", "a", "b"), false, "", false, false},
        {cookieLine("example", "FALSE", "/", "FALSE", "", "a", "b"), false, "", false, false},
        {cookieLine("example", "FALSE", "/", "FALSE", "-1", "a", "b"), false, "", false, false},
        {cookieLine("example", "FALSE", "/", "FALSE", "99999999999999999999", "a", "b"), false, "", false, false},
        {cookieLine("example", "FALSE", "/", "FALSE", "0", "__Secure-id", "b"), true, "example", true, false},
        {cookieLine("example", "FALSE", "/", "yes", "0", "a", "b"), false, "", false, false},
        {cookieLine("ex ample", "FALSE", "/", "FALSE", "0", "a", "b"), false, "", false, false},
        {"example\tFALSE\t/\tFALSE\t0\ta", false, "", false, false},
        {cookieLine("example", "FALSE", "/", "TRUE", "0", "a", "b") + "\textra", true, "example", true, false},
        {"", false, "", false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.line);
        std::unique_ptr<Cookie> cookie = Cookie::parseCookieFileLine(row.line.c_str());
        ASSERT_EQ(cookie != nullptr, row.accepted);
        if (cookie) {
            EXPECT_EQ(cookie->getDomain(), String(row.domain));
            EXPECT_EQ(cookie->isSecure(), row.secure);
            EXPECT_EQ(cookie->isHttpOnly(), row.httpOnly);
            EXPECT_EQ(cookie->getPath(), String("/"));
        }
    }
    EXPECT_EQ(Cookie::parseCookieFileLine(nullptr), nullptr);
    const std::unique_ptr<Cookie> dated =
        Cookie::parseCookieFileLine(cookieLine("example", "FALSE", "/p", "FALSE", "1700000000", "n", "v").c_str());
    ASSERT_NE(dated, nullptr);
    EXPECT_EQ(dated->getExpires(), 1700000000.0);
    EXPECT_EQ(dated->getName(), String("n"));
    EXPECT_EQ(dated->getValue(), String("v"));
}

TEST(CookieTest, BadUtf8InALineIsTheFrameworkException) {
    const std::string line = cookieLine("example", "FALSE", "/", "FALSE", "0", "a", "\xC3");
    EXPECT_THROW(Cookie::parseCookieFileLine(line.c_str()), Exception);
}

TEST(CookieTest, SecurePrefixKeepsTheFlag) {
    Cookie cookie;
    cookie.setName(String("__Secure-x"));
    EXPECT_TRUE(cookie.isSecure());
    cookie.setSecure(false);
    EXPECT_TRUE(cookie.isSecure());
}

TEST(CookieTest, HostPrefixNeedsHostOnlyRootAndSecure) {
    Cookie cookie;
    cookie.setName(String("__Host-id"));
    cookie.setDomain(String(".example"));
    cookie.setPath(String("/"));
    cookie.setSecure(true);
    EXPECT_FALSE(cookie.isValid());
    EXPECT_FALSE(cookie.matches(String("example"), String("/"), 0, true));
    cookie.setDomain(String("example"));
    EXPECT_TRUE(cookie.isValid());
    cookie.setPath(String("/a"));
    EXPECT_FALSE(cookie.isValid());
}

TEST(CookieTest, MatchesByDomainPathPortAndSecureFlag) {
    const struct {
        const char* domain;
        const char* path;
        std::vector<int32_t> ports;
        bool secure;
        const char* host;
        const char* requestPath;
        int port;
        bool secureRequest;
        bool expected;
    } rows[] = {
        {".example.com", "/", {}, false, "example.com", "/", 0, false, true},
        {".example.com", "/", {}, false, "www.example.com", "/x", 0, false, true},
        {".example.com", "/", {}, false, "badexample.com", "/", 0, false, false},
        {"example.com", "/", {}, false, "www.example.com", "/", 0, false, false},
        {"example.com", "/", {}, false, "EXAMPLE.com", "/", 0, false, true},
        {".Example.COM", "/", {}, false, "www.example.com", "/", 0, false, true},
        {".example.com", "/docs", {}, false, "example.com", "/docs", 0, false, true},
        {".example.com", "/docs", {}, false, "example.com", "/docs/a", 0, false, true},
        {".example.com", "/docs", {}, false, "example.com", "/docsx", 0, false, false},
        {".example.com", "/docs/", {}, false, "example.com", "/docs/x", 0, false, true},
        {".example.com", "/docs/", {}, false, "example.com", "/docs", 0, false, false},
        {".example.com", "/", {443}, false, "example.com", "/", 0, true, true},
        {".example.com", "/", {443}, false, "example.com", "/", 0, false, false},
        {".example.com", "/", {8080}, false, "example.com", "/", 8080, false, true},
        {".example.com", "/", {}, false, "example.com", "/", -1, false, false},
        {".example.com", "/", {}, true, "example.com", "/", 0, false, false},
        {".example.com", "/", {}, true, "example.com", "/", 0, true, true},
        {".example.com", "/", {}, false, "", "/", 0, false, false},
        {".example.com", "/", {}, false, "example.com", "", 0, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.domain) + " " + row.path + " vs " + row.host + row.requestPath);
        Cookie cookie;
        cookie.setName(String("n"));
        cookie.setDomain(String(row.domain));
        cookie.setPath(String(row.path));
        cookie.setPorts(row.ports);
        cookie.setSecure(row.secure);
        EXPECT_EQ(cookie.matches(String(row.host), String(row.requestPath), row.port, row.secureRequest), row.expected);
    }
}

TEST(CookieTest, ExpiryAndValidity) {
    Cookie cookie;
    EXPECT_FALSE(cookie.isExpired());
    cookie.setExpires(1);
    EXPECT_TRUE(cookie.isExpired());
    cookie.setExpires(4102444800.0);  // 2100-01-01
    EXPECT_FALSE(cookie.isExpired());
    EXPECT_TRUE(Cookie::isValidName(String("")));
    EXPECT_FALSE(Cookie::isValidName(String("a=b")));
    EXPECT_TRUE(Cookie::isValidValue(String("a=b")));
    EXPECT_FALSE(Cookie::isValidValue(String("a,b")));
    EXPECT_FALSE(Cookie::isValidValue(String("a b")));
    EXPECT_TRUE(Cookie::isValidDomain(String("[::1]")) == false);
    EXPECT_TRUE(Cookie::isValidDomain(String("::1")));
}

TEST(CookieTest, StreamRecordRoundTrip) {
    Cookie cookie;
    cookie.setName(String("name"));
    cookie.setValue(String("v\xC3\xA4lue"));
    cookie.setDomain(String(".example.com"));
    cookie.setPath(String("/p"));
    cookie.setPorts({80, 8080});
    cookie.setVersion(3);
    cookie.setComment(String("c"));
    cookie.setCommentUrl(String("http://c"));
    cookie.setExpires(1234.5);
    cookie.setSameSite(kCookieSameSiteStrict);
    cookie.setSecure(true);
    cookie.setHttpOnly(true);
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    cookie.write(&out);
    cookie.write(nullptr);
    ByteArrayInputStream source(bytes.getBuffer(), bytes.getLength());
    DataInputStream in(&source, false);
    Cookie read;
    read.read(&in);
    EXPECT_TRUE(read.equals(&cookie));
    EXPECT_EQ(in.available(), 0);
}

TEST(CookieTest, ImpossiblePortCountsAreTheFrameworkException) {
    for (int32_t count : {-1, INT32_MIN, INT32_MAX, Cookie::kMaxPortCount + 1}) {
        SCOPED_TRACE(count);
        ByteArrayOutputStream bytes;
        DataOutputStream out(&bytes, false);
        for (int i = 0; i < 4; ++i) {
            out.writeUTF(String("x"));
        }
        out.writeInt(count);
        ByteArrayInputStream source(bytes.getBuffer(), bytes.getLength());
        DataInputStream in(&source, false);
        Cookie read;
        try {
            read.read(&in);
            ADD_FAILURE() << "read";
        } catch (const Exception& e) {
            EXPECT_EQ(e.getCode(), Cookie::kMalformedRecord);
        }
    }
}

TEST(CookieTest, BrowserCookiesConvertBothWays) {
    WebViewCookie session;
    session.name = u"s";
    session.value = u"1";
    session.domain = u".example.com";
    session.path = u"/";
    session.sameSite = 7;
    session.isHttpOnly = true;
    const Cookie fromBrowser(session);
    EXPECT_EQ(fromBrowser.getExpires(), 0);
    EXPECT_EQ(fromBrowser.getSameSite(), kCookieSameSiteNone);
    EXPECT_TRUE(fromBrowser.isHttpOnly());
    const WebViewCookie back = fromBrowser.toWebViewCookie();
    EXPECT_EQ(back.expires, -1);
    EXPECT_TRUE(back.isSession);
    EXPECT_EQ(back.name, u"s");

    WebViewCookie dated = session;
    dated.isSession = false;
    dated.expires = 2000;
    dated.sameSite = kCookieSameSiteStrict;
    const Cookie persistent(dated);
    EXPECT_EQ(persistent.getExpires(), 2000);
    EXPECT_EQ(persistent.getSameSite(), kCookieSameSiteStrict);
}
