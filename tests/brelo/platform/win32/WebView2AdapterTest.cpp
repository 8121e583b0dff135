#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/net/Cookie.h"
#include "brelo/net/WebViewCookieManager.h"
#include "brelo/net/WebViewCookieStore.h"
#include "brelo/platform/win32/CoreWebView2EnvironmentOptions.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/platform/win32/WebView2AdapterListener.h"
#include "brelo/platform/win32/Win32Window.h"
#include "compat/webview2/FakeBrowserEngine.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"

namespace brelo {
namespace {

using compat::webview2::FakeBrowserEngine;

void pumpBrowserMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_PAINT) {
            ValidateRect(message.hwnd, nullptr);
            continue;
        }
        DispatchMessageW(&message);
    }
}

std::string adapterText(const String& text) {
    return text.toUtf8();
}

class BrowserHostWindow : public Win32Window {
public:
    BrowserHostWindow() : Win32Window(nullptr, String(U"BrowserHostWindow")) {}
    ~BrowserHostWindow() override { destroyWindow(); }
};

class RecordingBrowserListener : public WebView2AdapterListener {
public:
    bool shouldStartLoading(WebView2Adapter*, const String& url, int navigationType) override {
        events.push_back("should " + adapterText(url) + " " + std::to_string(navigationType));
        return url != refusedUrl;
    }
    void onWebViewWindowCreated(WebView2Adapter*, HWND window) override {
        events.push_back("window");
        browserWindow = window;
    }
    void onStartLoading(WebView2Adapter*) override { events.push_back("start"); }
    void onFinishLoading(WebView2Adapter*) override { events.push_back("finish"); }
    void onFailLoading(WebView2Adapter*, const String& pageKey, int errorCode, String message) override {
        events.push_back("fail " + adapterText(pageKey) + " " + std::to_string(errorCode) + " " + adapterText(message));
    }
    void onJavaScriptEvaluated(WebView2Adapter*, int requestId, const String& result, const String& error) override {
        events.push_back("script " + std::to_string(requestId) + " [" + adapterText(result) + "] [" + adapterText(error) + "]");
    }
    void onTitleChanged(WebView2Adapter* adapter, String title) override {
        events.push_back("title " + adapterText(title));
        indicatorWhileLoading.push_back(IsWindowVisible(adapter->getIndicatorWindow()) != FALSE);
    }
    bool onDownloadStarting(WebView2Adapter*, const String& url, const String& mimeType, const String& fileName,
                            int64_t totalBytes) override {
        events.push_back("download " + adapterText(url) + " " + adapterText(mimeType) + " " + adapterText(fileName) + " " +
                         std::to_string(totalBytes));
        return takeDownloads;
    }
    void onDevToolsProtocolMethodExecuted(WebView2Adapter*, int requestId, bool succeeded, String result) override {
        events.push_back("devtools " + std::to_string(requestId) + " " + (succeeded ? "ok " : "failed ") +
                         (succeeded ? adapterText(result) : std::string(result.empty() ? "" : "text")));
    }

    std::vector<std::string> events;
    std::vector<bool> indicatorWhileLoading;
    String refusedUrl;
    HWND browserWindow = nullptr;
    bool takeDownloads = false;
};

// Closes its adapter from inside a notification, as an owner that is done with a page may.
class ClosingAdapterListener : public WebView2AdapterListener {
public:
    void onStartLoading(WebView2Adapter* adapter) override {
        ++starts;
        adapter->close();
    }
    int starts = 0;
};

class WebView2AdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        compat::webview2::setBrowserEngine(&engine);
        WebView2Adapter::prepareEnvironment();
        pumpBrowserMessages();
        host.registerWindowClass();
        host.createWindow(String(U"Host"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 0, 0, 640, 480);
        adapter = new WebView2Adapter(&listener);
    }
    void TearDown() override {
        adapter->setListener(nullptr);
        adapter->close();
        adapter->Release();
        pumpBrowserMessages();
        WebView2Adapter::releaseEnvironment();
        compat::webview2::setBrowserEngine(nullptr);
        host.destroyWindow();
        pumpBrowserMessages();
    }

    void createBrowser() {
        adapter->setRectangle(Rectangle(0, 36, 640, 444));
        adapter->create(&host);
        pumpBrowserMessages();
        ASSERT_NE(adapter->getWebView(), nullptr);
        listener.events.clear();
    }

    FakeBrowserEngine engine;
    BrowserHostWindow host;
    RecordingBrowserListener listener;
    WebView2Adapter* adapter = nullptr;
};

TEST(WebView2EnvironmentTest, RuntimeOlderThanRequiredOrMissingIsNoRuntime) {
    struct Case {
        const char16_t* version;
        bool available;
    };
    const Case cases[] = {{u"142.0.9999.9", false},
                          {u"143.0.3650.57", false},
                          {u"143.0.3650.58", true},
                          {u"143.0.3650.100", true},
                          {u"200.0", true}};
    for (const Case& testCase : cases) {
        FakeBrowserEngine engine(testCase.version);
        compat::webview2::setBrowserEngine(&engine);
        EXPECT_NO_THROW(WebView2Adapter::prepareEnvironment());
        pumpBrowserMessages();
        EXPECT_EQ(WebView2Adapter::isRuntimeAvailable(), testCase.available) << adapterText(String(testCase.version));
        EXPECT_EQ(engine.getOpenCount(), testCase.available ? 1 : 0);
        WebView2Adapter::releaseEnvironment();
    }
    compat::webview2::setBrowserEngine(nullptr);
    EXPECT_NO_THROW(WebView2Adapter::prepareEnvironment());
    EXPECT_FALSE(WebView2Adapter::isRuntimeAvailable());
    EXPECT_EQ(adapterText(WebView2Adapter::getRequiredRuntimeVersion()), "143.0.3650.58");
}

TEST(WebView2EnvironmentTest, PreparedOnceIntoTheDataFolderAndAnsweredByTheCheckAfterRelease) {
    FakeBrowserEngine engine;
    compat::webview2::setBrowserEngine(&engine);
    WebView2Adapter::prepareEnvironment();
    WebView2Adapter::prepareEnvironment();
    pumpBrowserMessages();
    EXPECT_EQ(engine.getOpenCount(), 1);
    std::u16string folder = engine.getUserDataFolder();
    ASSERT_GE(folder.size(), 8u);
    EXPECT_EQ(folder.substr(folder.size() - 8), u"/webview");
    EXPECT_TRUE(WebView2Adapter::isRuntimeAvailable());
    WebView2Adapter::releaseEnvironment();
    compat::webview2::setBrowserEngine(nullptr);
    EXPECT_FALSE(WebView2Adapter::isRuntimeAvailable());

    FakeBrowserEngine refusing;
    refusing.setOpenResult(E_ACCESSDENIED);
    compat::webview2::setBrowserEngine(&refusing);
    try {
        WebView2Adapter::prepareEnvironment();
        ADD_FAILURE() << "a refused environment must throw";
    } catch (const Exception& exception) {
        EXPECT_EQ(exception.getCode(), WebView2Adapter::kErrorFailedInitialize);
        EXPECT_EQ(adapterText(exception.getMessage()).rfind("Failed to prepare the environment for WebView: ", 0), 0u);
    }
    // The runtime itself passes the check; only the environment was refused.
    EXPECT_TRUE(WebView2Adapter::isRuntimeAvailable());
    compat::webview2::setBrowserEngine(nullptr);
}

TEST_F(WebView2AdapterTest, RequestsBeforeTheBrowserRunOldestFirstOnceItExists) {
    engine.setPage(u"http://a.test/one", {u"One", {}, true, {}, {}});
    engine.setPage(u"http://a.test/two", {u"Two", {}, true, {}, {}});
    engine.setScriptAnswer(u"document.title", {S_OK, u"\"Two\""});
    adapter->loadUrl(String(U"http://a.test/one"));
    adapter->loadUrl(String(U"http://a.test/two"));
    adapter->evaluateJavaScript(7, String(U"document.title"));
    EXPECT_FALSE(adapter->isLoading()) << "queued requests are not pages yet";
    EXPECT_TRUE(engine.getRequests().empty());
    adapter->create(&host);
    EXPECT_TRUE(engine.getRequests().empty()) << "nothing happens inside the call";
    pumpBrowserMessages();
    ASSERT_EQ(engine.getRequests().size(), 2u);
    EXPECT_EQ(engine.getRequests()[0].uri, u"http://a.test/one");
    EXPECT_EQ(engine.getRequests()[1].uri, u"http://a.test/two");
    EXPECT_NE(adapter->getBrowserWindow(), nullptr);
    EXPECT_EQ(listener.browserWindow, adapter->getBrowserWindow());
    const std::vector<std::string> expected = {
        "window", "should http://a.test/one 5", "start", "title One", "finish",
        "should http://a.test/two 5", "start", "title Two", "finish", "script 7 [Two] []"};
    EXPECT_EQ(listener.events, expected);
    EXPECT_FALSE(adapter->isLoading());
    EXPECT_EQ(adapterText(adapter->getUrl()), "http://a.test/two");
    EXPECT_TRUE(adapter->canGoBack());
}

TEST_F(WebView2AdapterTest, TheLoadingRingShowsOnlyWhileAPageLoads) {
    engine.setPage(u"http://a.test/one", {u"One", {}, true, {}, {}});
    engine.setPage(u"http://a.test/two", {u"Two", {}, true, {}, {}});
    ShowWindow(host.getWindow(), SW_SHOW);
    createBrowser();
    HWND ring = adapter->getIndicatorWindow();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(IsWindowVisible(ring));
    RECT area{};
    GetWindowRect(ring, &area);
    EXPECT_EQ(area.right - area.left, 56);  // centred at the top of the browser area, 56 units wide
    adapter->loadUrl(String(U"http://a.test/one"));
    pumpBrowserMessages();
    EXPECT_EQ(listener.indicatorWhileLoading, std::vector<bool>{true});
    EXPECT_FALSE(IsWindowVisible(ring));

    adapter->setLoadingIndicatorEnabled(false);
    adapter->loadUrl(String(U"http://a.test/two"));
    pumpBrowserMessages();
    EXPECT_EQ(listener.indicatorWhileLoading, (std::vector<bool>{true, false}));
    adapter->close();
    EXPECT_EQ(adapter->getIndicatorWindow(), nullptr);
    EXPECT_FALSE(IsWindow(ring));
}

TEST_F(WebView2AdapterTest, FailedLoadsReportTheKeyAndTheStatusText) {
    createBrowser();
    engine.setPage(u"http://a.test/down", {{}, {}, false, COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT, {}});
    adapter->loadUrl(String(U"http://a.test/down"));
    adapter->loadUrl(String(U"http://nowhere.test/"));
    pumpBrowserMessages();
    const std::vector<std::string> expected = {
        "should http://a.test/down 5", "start", "fail http://a.test/down 7 ERROR_CANNOT_CONNECT",
        "should http://nowhere.test/ 5", "start", "fail http://nowhere.test/ 5 ERROR_HOST_NAME_NOT_RESOLVED"};
    EXPECT_EQ(listener.events, expected);
    EXPECT_FALSE(adapter->isLoading());
}

TEST(WebView2AdapterErrorTest, StatusTable) {
    struct Case {
        int status;
        int errorCode;
        const char* message;
    };
    const Case cases[] = {{0, 0, "ERROR_UNKNOWN"},
                          {1, 12, "ERROR_CERTIFICATE_COMMON_NAME_IS_INCORRECT"},
                          {7, 4, "ERROR_TIMEOUT"},
                          {8, 10, "ERROR_HTTP_INVALID_SERVER_RESPONSE"},
                          {14, 1, "ERROR_OPERATION_CANCELED"},
                          {15, 6, "ERROR_REDIRECT_FAILED"},
                          {16, 15, "ERROR_UNEXPECTED_ERROR"},
                          {17, 0, "ERROR_17"}};
    for (const Case& testCase : cases) {
        int errorCode = -1;
        String message;
        WebView2Adapter::getErrorOfStatus(testCase.status, &errorCode, &message);
        EXPECT_EQ(errorCode, testCase.errorCode) << testCase.status;
        EXPECT_EQ(adapterText(message), testCase.message);
    }
}

TEST_F(WebView2AdapterTest, ExtraHeadersFollowARedirectOnlyOnTheirOwnHost) {
    createBrowser();
    engine.setPage(u"http://a.test/start", {{}, u"http://A.test:8080/next", true, {}, {}});
    engine.setPage(u"http://A.test:8080/next", {{}, u"http://b.test/final", true, {}, {}});
    engine.setPage(u"http://b.test/final", {u"Final", {}, true, {}, {}});
    adapter->loadUrl(String(U"http://a.test/start"), {{String(U"X-Token"), String(U"secret")}});
    pumpBrowserMessages();
    const auto& requests = engine.getRequests();
    ASSERT_EQ(requests.size(), 3u);
    const compat::webview2::HeaderList withToken = {{u"X-Token", u"secret"}};
    EXPECT_EQ(requests[0].headers, withToken);
    EXPECT_EQ(requests[1].headers, withToken);
    EXPECT_TRUE(requests[2].headers.empty()) << "another host must not receive the headers";
    const std::vector<std::string> expected = {"should http://a.test/start 5", "start",
                                               "should http://A.test:8080/next 5", "should http://b.test/final 5",
                                               "title Final", "finish"};
    EXPECT_EQ(listener.events, expected);
}

TEST_F(WebView2AdapterTest, RefusedStartsAndRedirects) {
    createBrowser();
    listener.refusedUrl = String(U"http://a.test/refused");
    engine.setPage(u"http://a.test/refused", {});
    engine.setPage(u"http://a.test/jump", {{}, u"http://a.test/refused", true, {}, {}});
    adapter->loadUrl(String(U"http://a.test/refused"));
    pumpBrowserMessages();
    EXPECT_EQ(listener.events, std::vector<std::string>{"should http://a.test/refused 5"});
    EXPECT_FALSE(adapter->isLoading());
    listener.events.clear();
    adapter->loadUrl(String(U"http://a.test/jump"));
    pumpBrowserMessages();
    const std::vector<std::string> expected = {"should http://a.test/jump 5", "start",
                                               "should http://a.test/refused 5", "finish"};
    EXPECT_EQ(listener.events, expected);
    EXPECT_FALSE(adapter->isLoading());
}

TEST_F(WebView2AdapterTest, PagesStartedByThePageAndHtmlTextAreTrackedToo) {
    createBrowser();
    engine.setPage(u"http://a.test/link", {});
    engine.clickLink(u"http://a.test/link");
    pumpBrowserMessages();
    const std::vector<std::string> clicked = {"should http://a.test/link 0", "start", "finish"};
    EXPECT_EQ(listener.events, clicked);

    listener.events.clear();
    String html(U"<p>caf\u00e9</p>");
    adapter->loadHtmlContent(html, String());
    adapter->loadHtmlContent(html, String());
    EXPECT_TRUE(adapter->isLoading());
    pumpBrowserMessages();
    // The browser reports the text as a data address; its page key is the text's digest, so
    // each load is tracked under the one record made for the request.
    std::string shouldStart =
        "should " + adapterText(String(compat::webview2::makeHtmlDataUri(html.toUtf16()))) + " 5";
    const std::vector<std::string> expected = {shouldStart, "start", "finish", shouldStart, "start", "finish"};
    EXPECT_EQ(listener.events, expected);
    EXPECT_FALSE(adapter->isLoading());
}

TEST_F(WebView2AdapterTest, ScriptResultsAndErrors) {
    createBrowser();
    engine.setScriptAnswer(u"1 + 1", {S_OK, u"2"});
    engine.setScriptAnswer(u"'a\"b'", {S_OK, u"\"a\\\"b\""});
    engine.setScriptAnswer(u"throw 1", {E_FAIL, u"null"});
    adapter->evaluateJavaScript(1, String(U"1 + 1"));
    adapter->evaluateJavaScript(2, String(U"'a\"b'"));
    adapter->evaluateJavaScript(3, String(U"throw 1"));
    EXPECT_TRUE(listener.events.empty());
    pumpBrowserMessages();
    ASSERT_EQ(listener.events.size(), 3u);
    EXPECT_EQ(listener.events[0], "script 1 [2] []");
    EXPECT_EQ(listener.events[1], "script 2 [a\\\"b] []");
    EXPECT_EQ(listener.events[2].rfind("script 3 [null] [", 0), 0u);
    EXPECT_NE(listener.events[2], "script 3 [null] []");
}

TEST_F(WebView2AdapterTest, NewWindowsOpenInTheSameBrowserAndDownloadsGoToTheListener) {
    createBrowser();
    engine.setPage(u"http://a.test/popup", {});
    engine.openNewWindow(u"http://a.test/popup");
    pumpBrowserMessages();
    const std::vector<std::string> opened = {"should http://a.test/popup 0", "start", "finish"};
    EXPECT_EQ(listener.events, opened);

    listener.events.clear();
    EXPECT_FALSE(engine.startDownload(u"http://a.test/f.png", u"image/png", 12, u"/tmp/down/f.png"));
    listener.takeDownloads = true;
    EXPECT_TRUE(engine.startDownload(u"http://a.test/g.zip", u"application/zip", -1, u""));
    const std::vector<std::string> downloads = {"download http://a.test/f.png image/png f.png 12",
                                                "download http://a.test/g.zip application/zip  -1"};
    EXPECT_EQ(listener.events, downloads);
}

TEST_F(WebView2AdapterTest, DevToolsReloadAndUnknownMethods) {
    EXPECT_THROW(adapter->executeDevToolsProtocolMethod(1, String(U"Page.reload"), String(U"{}")), Exception);
    createBrowser();
    adapter->executeDevToolsProtocolMethod(2, String(U"Page.reload"), String(U"{\"ignoreCache\":true}"));
    adapter->executeDevToolsProtocolMethod(3, String(U"Page.navigate"), String(U"{}"));
    pumpBrowserMessages();
    const std::vector<std::string> expected = {"devtools 2 ok {}", "devtools 3 failed text"};
    EXPECT_EQ(listener.events, expected);
}

TEST_F(WebView2AdapterTest, CookieManagersMirrorTheBrowsersCookies) {
    WebViewCookieManager jar;
    adapter->addCookieManager(&jar);
    adapter->addCookieManager(&jar);
    adapter->addCookieManager(nullptr);
    createBrowser();
    WebViewCookie session;
    session.name = u"session";
    session.value = u"s-1";
    session.domain = u"a.test";
    session.path = u"/";
    jar.addCookie(std::make_unique<Cookie>(session));
    ASSERT_EQ(engine.getCookieJar().size(), 1u);
    EXPECT_EQ(engine.getCookieJar()[0].value, u"s-1");

    compat::webview2::CookieData fromPage;
    fromPage.name = u"theme";
    fromPage.value = u"dark";
    fromPage.domain = u"a.test";
    fromPage.path = u"/";
    engine.addOrUpdateCookie(fromPage);
    engine.setPage(u"http://a.test/", {});
    adapter->loadUrl(String(U"http://a.test/"));
    pumpBrowserMessages();
    String header = jar.getCookieHeaderValue(String(U"http://a.test/"));
    EXPECT_NE(header.find(U"session=s-1"), String::npos) << adapterText(header);
    EXPECT_NE(header.find(U"theme=dark"), String::npos) << adapterText(header);

    adapter->removeCookieManager(&jar);
    jar.removeAllCookies();
    EXPECT_EQ(engine.getCookieJar().size(), 2u) << "a detached jar no longer reaches the browser";
}

TEST_F(WebView2AdapterTest, ClosingFromInsideANotificationIsSafe) {
    createBrowser();
    ClosingAdapterListener closing;
    adapter->setListener(&closing);
    engine.setPage(u"http://a.test/", {u"Title", {}, true, {}, u"\"late\""});
    adapter->loadUrl(String(U"http://a.test/"));
    pumpBrowserMessages();
    EXPECT_EQ(closing.starts, 1);
    EXPECT_EQ(adapter->getWebView(), nullptr);
    adapter->setListener(&listener);
}

TEST(WebView2EnvironmentTest, OptionsHandOutCopiesAndKeepNulls) {
    auto* options = new CoreWebView2EnvironmentOptions();
    LPWSTR value = reinterpret_cast<LPWSTR>(1);
    EXPECT_EQ(options->get_TargetCompatibleBrowserVersion(&value), S_OK);
    EXPECT_EQ(value, nullptr);
    EXPECT_EQ(options->get_Language(nullptr), E_POINTER);
    EXPECT_EQ(options->put_TargetCompatibleBrowserVersion(u"143.0.3650.58"), S_OK);
    LPWSTR first = nullptr;
    LPWSTR second = nullptr;
    options->get_TargetCompatibleBrowserVersion(&first);
    options->get_TargetCompatibleBrowserVersion(&second);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second) << "every read is a fresh copy for the caller to free";
    EXPECT_EQ(std::u16string(first), u"143.0.3650.58");
    CoTaskMemFree(first);
    CoTaskMemFree(second);
    EXPECT_EQ(options->put_TargetCompatibleBrowserVersion(nullptr), S_OK);
    options->get_TargetCompatibleBrowserVersion(&value);
    EXPECT_EQ(value, nullptr);
    BOOL allow = TRUE;
    EXPECT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(&allow), S_OK);
    EXPECT_EQ(allow, FALSE);
    EXPECT_EQ(options->get_AllowSingleSignOnUsingOSPrimaryAccount(nullptr), E_POINTER);
    options->Release();
}

TEST(WebView2AdapterPageKeyTest, HtmlDataUrls) {
    String html;
    EXPECT_TRUE(WebView2Adapter::decodeHtmlDataUrl(String(U"data:text/html;charset=utf-8;base64,PHA+aGk8L3A+"), &html));
    EXPECT_EQ(adapterText(html), "<p>hi</p>");
    EXPECT_EQ(WebView2Adapter::getPageKey(String(U"data:text/html;charset=utf-8;base64,PHA+aGk8L3A+")),
              WebView2Adapter::getContentDigest(String(U"<p>hi</p>")));
    const char32_t* refused[] = {U"data:text/html;charset=UTF-8;base64,PHA+aGk8L3A+",
                                 U"data:text/html;charset=;base64,PHA+aGk8L3A+",
                                 U"data:text/html;charset=utf-8;base64,",
                                 U"data:text/html;charset=utf-8;base64,PHA",
                                 U"data:text/html;charset=utf-8;base64,P*A+aGk8L3A+",
                                 U"data:text/html;base64,PHA+aGk8L3A+",
                                 U"http://a.test/"};
    for (const char32_t* url : refused) {
        EXPECT_FALSE(WebView2Adapter::decodeHtmlDataUrl(String(url), &html)) << adapterText(String(url));
        EXPECT_EQ(WebView2Adapter::getPageKey(String(url)), String(url));
    }
    EXPECT_EQ(adapterText(WebView2Adapter::getContentDigest(String(U"abc"))),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(WebView2AdapterTest, CloseOnANeverCreatedOrClosedAdapterIsHarmless) {
    auto* unused = new WebView2Adapter(nullptr);
    unused->close();
    unused->Release();
    createBrowser();
    adapter->close();
    EXPECT_EQ(adapter->getWebView(), nullptr);
    EXPECT_EQ(adapter->getBrowserWindow(), nullptr);
    adapter->close();
    adapter->loadUrl(String(U"http://a.test/queued"));
    EXPECT_FALSE(adapter->isLoading()) << "without a browser the request only waits";
    EXPECT_EQ(adapterText(adapter->getUrl()), "");
    EXPECT_FALSE(adapter->canGoBack());
}

}  // namespace
}  // namespace brelo
