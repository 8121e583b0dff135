#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/net/BreloCookieManager.h"
#include "brelo/net/Cookie.h"
#include "brelo/net/Url.h"

using namespace brelo;

namespace {

std::unique_ptr<Cookie> makeCookie(const char* name, const char* value, const char* domain, const char* path) {
    auto cookie = std::make_unique<Cookie>();
    cookie->setName(String(name));
    cookie->setValue(String(value));
    cookie->setDomain(String(domain));
    cookie->setPath(String(path));
    return cookie;
}

// Records every hook call as a line.
class RecordingCookieManager : public BreloCookieManager {
public:
    ~RecordingCookieManager() override { setDestroyed<RecordingCookieManager>(); }
    void onCookieAdded(Cookie* cookie) override { calls.push_back("added " + cookie->getValue().toStdString()); }
    void onCookieUpdated(Cookie* oldCookie, Cookie* newCookie) override {
        calls.push_back("updated " + oldCookie->getValue().toStdString() + ">" + newCookie->getValue().toStdString());
    }
    void onCookieRemoved(Cookie* cookie) override { calls.push_back("removed " + cookie->getValue().toStdString()); }
    void onAllCookiesRemoved() override { calls.push_back("all removed"); }

    std::vector<std::string> calls;
};

}  // namespace

TEST(CookieManagerTest, AddingReplacesByNameDomainAndPath) {
    RecordingCookieManager manager;
    manager.addCookie(makeCookie("a", "1", "example.com", "/"));
    manager.addCookie(makeCookie("a", "1", "example.com", "/"));
    manager.addCookie(makeCookie("a", "2", "example.com", "/"));
    manager.addCookie(makeCookie("a", "3", "example.com", "/"), false);
    manager.addCookie(makeCookie("a", "4", "example.com", "/sub"));
    manager.addCookie(nullptr);
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"added 1", "updated 1>2", "added 4"}));
    EXPECT_EQ(manager.getAllCookies().size(), 2u);
    const auto removedKey = makeCookie("a", "ignored", "example.com", "/");
    manager.removeCookie(removedKey.get());
    EXPECT_EQ(manager.calls.back(), "removed 3");
    manager.removeAllCookies();
    manager.removeAllCookies();
    EXPECT_EQ(manager.calls.back(), "all removed");
    EXPECT_EQ(manager.calls[manager.calls.size() - 2], "all removed");
    EXPECT_EQ(CookieManager::makeCookieKey(nullptr), String(";;"));
}

TEST(CookieManagerTest, BuildsTheCookieHeader) {
    const struct {
        std::vector<std::array<const char*, 2>> cookies;
        const char* expected;
    } rows[] = {
        {{{"a", "1"}}, "a=1; "},
        {{{"", "x"}}, "x; "},
        {{{"a", "x,y"}}, "a=x%2cy; "},
        {{{"a", "x=y"}}, "a=x=y; "},
        {{{"a b", "1"}}, "a%20b=1; "},
        {{}, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        BreloCookieManager manager;
        for (const auto& pair : row.cookies) {
            manager.addCookie(makeCookie(pair[0], pair[1], ".example.com", "/"));
        }
        EXPECT_EQ(manager.getCookieHeaderValue(String("https://www.example.com/x")), String(row.expected));
    }
    BreloCookieManager two;
    two.addCookie(makeCookie("a", "1", ".example.com", "/"));
    two.addCookie(makeCookie("b", "2", ".example.com", "/"));
    const String header = two.getCookieHeaderValue(String("http://example.com/"));
    EXPECT_TRUE(header == String("a=1; b=2; ") || header == String("b=2; a=1; "));
}

TEST(CookieManagerTest, SelectsByDomainPathSchemeAndExpiry) {
    BreloCookieManager manager;
    manager.addCookie(makeCookie("host", "1", "Example.com", "/"));
    manager.addCookie(makeCookie("docs", "2", ".example.com", "/docs"));
    auto secure = makeCookie("secure", "3", ".example.com", "/");
    secure->setSecure(true);
    manager.addCookie(std::move(secure));
    auto old = makeCookie("old", "4", ".example.com", "/");
    old->setExpires(1);
    manager.addCookie(std::move(old));
    manager.addCookie(makeCookie("other", "5", "other.org", "/"));

    EXPECT_EQ(manager.getCookieHeaderValue(String("http://EXAMPLE.COM/")), String("host=1; "));
    EXPECT_EQ(manager.getCookieHeaderValue(String("https://www.example.com/docs/a")).size(),
              String("docs=2; secure=3; ").size());
    // An expired cookie stays in the store and in getCookies, only the header skips it.
    EXPECT_EQ(manager.getCookies(String("http://www.example.com/")).size(), 1u);
    EXPECT_EQ(manager.getAllCookies().size(), 5u);

    // Removal by location ignores the secure flag: docs, secure and old go.
    manager.removeCookies(String("http://www.example.com/docs/x"));
    EXPECT_EQ(manager.getAllCookies().size(), 2u);
}

TEST(CookieManagerTest, CookieFileLinesAddAndRemove) {
    RecordingCookieManager manager;
    const String url("http://example.com/");
    manager.updateCookieFromCookieFileLine(url, "example.com\tFALSE\t/\tFALSE\t0\tsid\tabc");
    manager.updateCookieFromCookieFileLine(url, "garbage");
    manager.updateCookieFromCookieFileLine(String(), "example.com\tFALSE\t/\tFALSE\t0\tx\ty");
    ASSERT_EQ(manager.getAllCookies().size(), 1u);
    manager.updateCookieFromCookieFileLine(url, "example.com\tFALSE\t/\tFALSE\t1\tsid\tgone");
    EXPECT_TRUE(manager.getAllCookies().empty());
    EXPECT_EQ(manager.calls, (std::vector<std::string>{"added abc", "removed abc"}));
}

TEST(CookieManagerTest, Ipv6HostsMatchWithoutZoneIndex) {
    EXPECT_EQ(CookieManager::getCookieHost(Url(std::string("http://[fe80::1%25eth0]:8080/"))), String("fe80::1"));
    EXPECT_EQ(CookieManager::getCookieHost(Url(std::string("http://Example.com/"))), String("Example.com"));
    BreloCookieManager manager;
    manager.addCookie(makeCookie("v6", "1", "fe80::1", "/"));
    EXPECT_EQ(manager.getCookieHeaderValue(String("http://[fe80::1%25eth0]/")), String("v6=1; "));
}

TEST(CookieManagerTest, SavedStoreKeepsPersistentCookiesOnly) {
    BreloCookieManager manager;
    auto persistent = makeCookie("keep", "1", "example.com", "/");
    persistent->setExpires(4102444800.0);
    manager.addCookie(std::move(persistent));
    manager.addCookie(makeCookie("session", "secret-session-value", "example.com", "/"));
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    manager.writeCookies(&out);
    const std::string written(reinterpret_cast<const char*>(bytes.getBuffer()), bytes.getLength());
    EXPECT_EQ(written.find("secret-session-value"), std::string::npos);

    BreloCookieManager restored;
    restored.addCookie(makeCookie("before", "x", "example.com", "/"));
    ByteArrayInputStream source(bytes.getBuffer(), bytes.getLength());
    DataInputStream in(&source, false);
    restored.readCookies(&in);
    const auto cookies = restored.getAllCookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0]->getName(), String("keep"));
}

TEST(CookieManagerTest, ReadingKeepsTheFirstOfTwoRecordsAndStopsOnDamage) {
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    out.writeInt(3);
    makeCookie("a", "first", "example.com", "/")->write(&out);
    makeCookie("a", "second", "example.com", "/")->write(&out);
    BreloCookieManager manager;
    ByteArrayInputStream source(bytes.getBuffer(), bytes.getLength());
    DataInputStream in(&source, false);
    // The third record is missing: the stream's end is the framework exception.
    EXPECT_THROW(manager.readCookies(&in), Exception);
    const auto cookies = manager.getAllCookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0]->getValue(), String("first"));

    ByteArrayOutputStream negative;
    DataOutputStream negativeOut(&negative, false);
    negativeOut.writeInt(-5);
    ByteArrayInputStream negativeSource(negative.getBuffer(), negative.getLength());
    DataInputStream negativeIn(&negativeSource, false);
    manager.readCookies(&negativeIn);
    EXPECT_TRUE(manager.getAllCookies().empty());
}
