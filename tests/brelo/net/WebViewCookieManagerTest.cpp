#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/net/Cookie.h"
#include "brelo/net/Downloader.h"
#include "brelo/net/WebViewCookieManager.h"
#include "brelo/net/WebViewCookieStore.h"
#include "tests/brelo/net/TestWindow.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

constexpr HRESULT kAccessDenied = static_cast<HRESULT>(0x80070005);

// The browser's cookie store as the mirror sees it: reads complete when the test says.
class BrowserCookies : public WebViewCookieStore {
public:
    HRESULT addOrUpdateCookie(const WebViewCookie& cookie) override {
        calls.push_back("add " + String(cookie.name).toStdString());
        if (failure != 0) {
            return failure;
        }
        for (WebViewCookie& stored : cookies) {
            if (stored.name == cookie.name && stored.domain == cookie.domain && stored.path == cookie.path) {
                stored = cookie;
                return 0;
            }
        }
        cookies.push_back(cookie);
        return 0;
    }
    HRESULT deleteCookie(const WebViewCookie& cookie) override {
        calls.push_back("delete " + String(cookie.name).toStdString());
        return failure;
    }
    HRESULT deleteAllCookies() override {
        calls.push_back("delete all");
        cookies.clear();
        return failure;
    }
    HRESULT getCookies(std::unique_ptr<WebViewGetCookiesHandler> handler) override {
        pending.push_back(std::move(handler));
        return 0;
    }
    void completeReads() {
        auto handlers = std::move(pending);
        pending.clear();
        for (auto& handler : handlers) {
            handler->onGetCookiesCompleted(0, &cookies);
        }
    }

    std::vector<WebViewCookie> cookies;
    std::vector<std::unique_ptr<WebViewGetCookiesHandler>> pending;
    std::vector<std::string> calls;
    HRESULT failure = 0;
};

WebViewCookie browserCookie(const char16_t* name, const char16_t* value) {
    WebViewCookie cookie;
    cookie.name = name;
    cookie.value = value;
    cookie.domain = u".example.com";
    cookie.path = u"/";
    return cookie;
}

std::unique_ptr<Cookie> frameworkCookie(const char* name, const char* value) {
    auto cookie = std::make_unique<Cookie>();
    cookie->setName(String(name));
    cookie->setValue(String(value));
    cookie->setDomain(String(".example.com"));
    cookie->setPath(String("/"));
    return cookie;
}

}  // namespace

TEST(WebViewCookieManagerTest, ReadsReplaceTheStoreWithoutWritingBack) {
    auto browser = std::make_shared<BrowserCookies>();
    browser->cookies.push_back(browserCookie(u"b", u"1"));
    WebViewCookieManager manager;
    manager.addCookie(frameworkCookie("only-here", "x"));
    manager.setWebView(browser);
    manager.setWebView(browser);
    ASSERT_EQ(browser->pending.size(), 1u);
    browser->completeReads();
    const auto cookies = manager.getAllCookies();
    ASSERT_EQ(cookies.size(), 1u);
    EXPECT_EQ(cookies[0]->getName(), String("b"));
    EXPECT_TRUE(browser->calls.empty());
    EXPECT_EQ(manager.getCookieHeaderValue(String("http://www.example.com/")), String("b=1; "));
}

TEST(WebViewCookieManagerTest, FrameworkChangesArePushedToTheBrowser) {
    auto browser = std::make_shared<BrowserCookies>();
    WebViewCookieManager manager;
    manager.setWebView(browser);
    browser->completeReads();
    manager.addCookie(frameworkCookie("a", "1"));
    manager.addCookie(frameworkCookie("a", "1"));
    manager.addCookie(frameworkCookie("a", "2"));
    auto key = frameworkCookie("a", "");
    manager.removeCookie(key.get());
    manager.removeAllCookies();
    EXPECT_EQ(browser->calls, (std::vector<std::string>{"add a", "add a", "delete a", "delete all"}));
    // Responses never feed this jar.
    manager.updateCookieFromCookieFileLine(String("http://example.com/"), "example.com\tFALSE\t/\tFALSE\t0\tr\t1");
    manager.updateCookie("http://example.com/", nullptr);
    EXPECT_TRUE(manager.getAllCookies().empty());
}

TEST(WebViewCookieManagerTest, BrowserFailuresAreTheFrameworkException) {
    auto browser = std::make_shared<BrowserCookies>();
    WebViewCookieManager manager;
    manager.setWebView(browser);
    browser->completeReads();
    manager.addCookie(frameworkCookie("kept", "1"));
    browser->failure = kAccessDenied;
    try {
        manager.addCookie(frameworkCookie("new", "1"));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode() & 0xFFFFFFFF00000000ULL, WebViewCookieManager::kInvalidState);
        EXPECT_TRUE(e.getMessage().startsWith(String("Failed to add the cookie of the web view: "))) << e.getMessage().toStdString();
    }
    auto key = frameworkCookie("kept", "");
    EXPECT_THROW(manager.removeCookie(key.get()), Exception);
    // A failed removal leaves the cookie in the framework's store.
    EXPECT_EQ(manager.getAllCookies().size(), 2u);
}

TEST(WebViewCookieManagerTest, ALateReadAfterTheManagerIsGoneIsHarmless) {
    auto browser = std::make_shared<BrowserCookies>();
    browser->cookies.push_back(browserCookie(u"b", u"1"));
    {
        WebViewCookieManager manager;
        manager.setWebView(browser);
    }
    browser->completeReads();
    EXPECT_TRUE(browser->calls.empty());
}

TEST(WebViewCookieManagerTest, TheDownloaderRegistersItsMirrorWithItsWindow) {
    auto browser = std::make_shared<BrowserCookies>();
    browser->cookies.push_back(browserCookie(u"sid", u"browser"));
    TestWindow window;
    window.setBrowserCookies(browser);
    Downloader downloader;
    downloader.setWindow(window.getWeak<HttpWindow>());
    browser->completeReads();
    ASSERT_EQ(downloader.getCookieManager()->getAllCookies().size(), 1u);
    downloader.setWindow(Weak<HttpWindow>());
    EXPECT_EQ(downloader.getCookieManager()->getWebViewCookieManager(), nullptr);
}
