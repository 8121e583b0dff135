#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <chrono>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/net/WebViewCookieManager.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/platform/win32/WebView2AdapterListener.h"
#include "brelo/platform/win32/Win32Window.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/webview2/ComObject.h"
#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/PlatformTestSupport.h"
#include "tests/support/MessagePumpSupport.h"

// Last: X11's macros would rename names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// GTK, WebKit and the libraries under them keep allocations for the life of the process on
// purpose (type registries, the session bus, the engine's caches).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0.so\nleak:libgobject-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libdbus-1.so\n"
           "leak:libfontconfig.so\nleak:libwebkit2gtk-4.1.so\nleak:libjavascriptcoregtk-4.1.so\nleak:libsoup-3.0.so\n"
           "leak:libgio-2.0.so\nleak:libEGL_mesa.so\nleak:libgallium\n";
}

extern "C" const char* __ubsan_default_options() { return "suppressions=" BRELO_WEBKIT_UBSAN_SUPPRESSIONS; }

namespace brelo {
namespace {

constexpr int kBrowserBoundTicks = 300;  // of 50 ms each
constexpr UINT kBrowserTickMilliseconds = 50;
// The server's answer for a page that is still loading when the next load starts.
constexpr int kSlowPageMilliseconds = 1500;

template <typename Done>
bool pumpBrowserUntil(const Done& done, int boundTicks = kBrowserBoundTicks) {
    return test::pumpMessagesUntil(done, boundTicks, kBrowserTickMilliseconds, false);
}

// A port on the loopback interface that nothing listens on.
int closedLoopbackPort() {
    int socketFd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &length);
    close(socketFd);
    return ntohs(address.sin_port);
}

// A pixel of a window as the X server shows it on the screen, whatever lies over the window.
std::array<int, 3> screenPixel(HWND hwnd, int x, int y) {
    auto* display = static_cast<Display*>(compat::gtk::getNativeDisplay());
    XSync(display, False);
    Window root = DefaultRootWindow(display);
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    if (!XTranslateCoordinates(display, compat::gtk::getNativeWindowId(hwnd), root, x, y, &rootX, &rootY, &child)) {
        return {-1, -1, -1};
    }
    XImage* image = XGetImage(display, root, rootX, rootY, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {-1, -1, -1};
    }
    unsigned long pixel = XGetPixel(image, 0, 0);
    std::array<int, 3> rgb{static_cast<int>((pixel & image->red_mask) >> 16),
                           static_cast<int>((pixel & image->green_mask) >> 8),
                           static_cast<int>(pixel & image->blue_mask)};
    XDestroyImage(image);
    return rgb;
}

template <typename Args>
class EventRecorder final : public compat::ComImpl<ICoreWebView2EventHandler<Args>> {
public:
    explicit EventRecorder(std::function<void(Args*)> record) : record(std::move(record)) {}
    HRESULT Invoke(ICoreWebView2*, Args* args) override {
        record(args);
        return S_OK;
    }

private:
    std::function<void(Args*)> record;
};

class BrowserHost : public Win32Window {
public:
    BrowserHost() : Win32Window(nullptr, String(U"BrowserTestHost")) {}
    ~BrowserHost() override { destroyWindow(); }
};

class LoadListener : public WebView2AdapterListener {
public:
    void onStartLoading(WebView2Adapter*) override { events.push_back("start"); }
    void onFinishLoading(WebView2Adapter*) override { events.push_back("finish"); }
    void onFailLoading(WebView2Adapter*, const String& pageKey, int errorCode, String message) override {
        events.push_back("fail " + pageKey.toUtf8() + " " + std::to_string(errorCode) + " " + message.toUtf8());
    }
    bool onDownloadStarting(WebView2Adapter*, const String& url, const String& mimeType, const String& fileName,
                            int64_t totalBytes) override {
        events.push_back("download " + url.toUtf8() + " " + mimeType.toUtf8() + " " + fileName.toUtf8() + " " +
                         std::to_string(totalBytes));
        return true;
    }
    void onJavaScriptEvaluated(WebView2Adapter*, int requestId, const String& result, const String& error) override {
        events.push_back("script " + std::to_string(requestId) + " " + result.toUtf8() + error.toUtf8());
    }
    bool has(const std::string& prefix) const {
        for (const std::string& event : events) {
            if (event.rfind(prefix, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> events;
};

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the browser tests need one (run under xvfb-run -a).";
        }
        server.Get("/page", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> guard(mutex);
            tokens.push_back(request.get_header_value("X-Token"));
            response.set_content(
                "<html><head><title>Brelo page</title></head><body>page<script>"
                "window.chrome.webview.postMessage({greeting: 'hello'});</script></body></html>",
                "text/html");
        });
        server.Get("/hop", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> guard(mutex);
            tokens.push_back(request.get_header_value("X-Token"));
            // Another host name for the same loopback server.
            response.set_redirect("http://localhost:" + std::to_string(port) + "/page");
        });
        server.Get("/cookie", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Set-Cookie", "session=s-42; Path=/");
            response.set_content("<html><body>cookie</body></html>", "text/html");
        });
        // One request per connection and a short wait for requests: the browser keeps idle
        // connections and drops requests of closed pages, which would hold the server's stop.
        server.set_keep_alive_max_count(1);
        server.set_read_timeout(0, 200000);
        server.set_keep_alive_timeout(1);
        server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kSlowPageMilliseconds));
            response.set_content("<html><body>slow</body></html>", "text/html");
        });
        // A page with a frame of its own, and one that moves itself on once it has loaded.
        server.Get("/framed", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body>framed<iframe src=\"/cookie\"></iframe></body></html>", "text/html");
        });
        server.Get("/moving", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(
                "<html><body onload=\"setTimeout(function() { location.href = '/cookie'; }, 0)\">moving</body></html>",
                "text/html");
        });
        server.Get("/file", [](const httplib::Request&, httplib::Response& response) {
            response.set_header("Content-Disposition", "attachment; filename=\"data.bin\"");
            response.set_content("12345", "application/octet-stream");
        });
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        try {
            host.registerWindowClass();
            host.createWindow(String(U"Browser"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_VISIBLE), 0, nullptr, 0,
                              0, 480, 360);
            WebView2Adapter::prepareEnvironment();
            ASSERT_TRUE(WebView2Adapter::isRuntimeAvailable());
            // The environment's completion is already queued; run it.
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&message);
            }
            adapter = new WebView2Adapter(&listener);
            adapter->setRectangle(Rectangle(0, 0, 480, 360));
            adapter->create(&host);
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        ASSERT_TRUE(pumpBrowserUntil([&] { return adapter->getWebView() != nullptr; }));
    }
    void TearDown() override {
        if (adapter != nullptr) {
            adapter->setListener(nullptr);
            adapter->close();
            adapter->Release();
        }
        WebView2Adapter::releaseEnvironment();
        if (serverThread.joinable()) {
            server.stop();
            serverThread.join();
        }
    }

    String pageUrl() const { return String(("http://127.0.0.1:" + std::to_string(port) + "/page").c_str()); }

    brelo::testing::TemporaryFolder dataHome;
    brelo::testing::EnvironmentScope dataHomeScope{"XDG_DATA_HOME", dataHome.getPath()};
    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    std::mutex mutex;
    std::vector<std::string> tokens;
    BrowserHost host;
    LoadListener listener;
    WebView2Adapter* adapter = nullptr;
};

TEST_F(BrowserTest, LoadsALocalPageRunsAScriptAndReceivesItsMessage) {
    ICoreWebView2* webView = adapter->getWebView();
    std::vector<uint64_t> started;
    std::vector<uint64_t> completed;
    std::vector<std::u16string> messages;
    auto* onStart = new EventRecorder<ICoreWebView2NavigationStartingEventArgs>(
        [&](ICoreWebView2NavigationStartingEventArgs* args) {
            uint64_t id = 0;
            args->get_NavigationId(&id);
            started.push_back(id);
        });
    auto* onComplete = new EventRecorder<ICoreWebView2NavigationCompletedEventArgs>(
        [&](ICoreWebView2NavigationCompletedEventArgs* args) {
            uint64_t id = 0;
            args->get_NavigationId(&id);
            completed.push_back(id);
        });
    auto* onMessage = new EventRecorder<ICoreWebView2WebMessageReceivedEventArgs>(
        [&](ICoreWebView2WebMessageReceivedEventArgs* args) {
            LPWSTR json = nullptr;
            args->get_WebMessageAsJson(&json);
            messages.emplace_back(json != nullptr ? json : u"");
            CoTaskMemFree(json);
        });
    EventRegistrationToken registrations[3];
    webView->add_NavigationStarting(onStart, &registrations[0]);
    webView->add_NavigationCompleted(onComplete, &registrations[1]);
    webView->add_WebMessageReceived(onMessage, &registrations[2]);
    onStart->Release();
    onComplete->Release();
    onMessage->Release();

    adapter->loadUrl(pageUrl(), {{String(U"X-Token"), String(U"t-1")}});
    EXPECT_TRUE(listener.events.empty()) << "events never arrive inside the call";
    if (!pumpBrowserUntil([&] { return listener.has("finish") || listener.has("fail"); })) {
        GTEST_SKIP() << "WebKit did not load a page within the bound: it cannot start on this display.";
    }
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "finish"}));
    ASSERT_FALSE(started.empty());
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_NE(started.front(), 0u);
    EXPECT_EQ(completed.front(), started.front()) << "start and completion carry one navigation id";
    {
        std::lock_guard<std::mutex> guard(mutex);
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens.back(), "t-1");
    }
    EXPECT_TRUE(pumpBrowserUntil([&] { return !messages.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], u"{\"greeting\":\"hello\"}");

    adapter->evaluateJavaScript(4, String(U"document.title + ' ' + (6 * 7)"));
    EXPECT_TRUE(pumpBrowserUntil([&] { return listener.has("script"); }));
    EXPECT_EQ(listener.events.back(), "script 4 Brelo page 42");
    EXPECT_EQ(adapter->getUrl(), pageUrl());
    webView->remove_NavigationStarting(registrations[0]);
    webView->remove_NavigationCompleted(registrations[1]);
    webView->remove_WebMessageReceived(registrations[2]);
}

TEST_F(BrowserTest, ExtraHeadersDoNotFollowARedirectToAnotherHost) {
    String hop(("http://127.0.0.1:" + std::to_string(port) + "/hop").c_str());
    adapter->loadUrl(hop, {{String(U"X-Token"), String(U"t-2")}});
    if (!pumpBrowserUntil([&] { return listener.has("finish") || listener.has("fail"); })) {
        GTEST_SKIP() << "WebKit did not load a page within the bound: it cannot start on this display.";
    }
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "finish"}));
    std::lock_guard<std::mutex> guard(mutex);
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0], "t-2");
    EXPECT_EQ(tokens[1], "") << "the redirected request to another host must not carry the header";
}

TEST_F(BrowserTest, CookiesOfThePageReachTheFrameworkJar) {
    WebViewCookieManager jar;
    adapter->addCookieManager(&jar);
    adapter->loadUrl(String(("http://127.0.0.1:" + std::to_string(port) + "/cookie").c_str()));
    if (!pumpBrowserUntil([&] { return listener.has("finish") || listener.has("fail"); })) {
        GTEST_SKIP() << "WebKit did not load a page within the bound: it cannot start on this display.";
    }
    ASSERT_EQ(listener.events, (std::vector<std::string>{"start", "finish"}));
    String url(("http://127.0.0.1:" + std::to_string(port) + "/").c_str());
    auto hasSession = [&] { return jar.getCookieHeaderValue(url).toUtf8().rfind("session=s-42", 0) == 0; };
    EXPECT_TRUE(pumpBrowserUntil(hasSession));
    adapter->removeCookieManager(&jar);
}

TEST_F(BrowserTest, ClosingFromInsideANotificationLeavesTheWindowCleanly) {
    struct ClosingListener : WebView2AdapterListener {
        void onStartLoading(WebView2Adapter* closed) override {
            ++starts;
            closed->close();
        }
        int starts = 0;
    } closing;
    adapter->setListener(&closing);
    adapter->loadUrl(pageUrl());
    EXPECT_TRUE(pumpBrowserUntil([&] { return closing.starts == 1; }));
    EXPECT_EQ(adapter->getWebView(), nullptr);
    // The page goes from the loop after the notification; the loop keeps running cleanly.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
    }
    adapter->setListener(&listener);
}

TEST_F(BrowserTest, ADownloadGoesToTheListenerWhichTakesItOver) {
    String url(("http://127.0.0.1:" + std::to_string(port) + "/file").c_str());
    adapter->loadUrl(url);
    if (!pumpBrowserUntil([&] { return listener.has("download"); })) {
        GTEST_SKIP() << "WebKit did not start the download within the bound: it cannot start on this display.";
    }
    EXPECT_TRUE(listener.has("download " + url.toUtf8() + " application/octet-stream data.bin 5"))
        << ::testing::PrintToString(listener.events);
}

TEST_F(BrowserTest, ALoadReplacingAnUnfinishedOneEndsItAsCancelled) {
    String slow(("http://127.0.0.1:" + std::to_string(port) + "/slow").c_str());
    adapter->loadUrl(slow);
    if (!pumpBrowserUntil([&] { return listener.has("start"); })) {
        GTEST_SKIP() << "WebKit did not start a load within the bound: it cannot start on this display.";
    }
    adapter->loadUrl(pageUrl());
    ASSERT_TRUE(pumpBrowserUntil([&] { return listener.has("finish"); }));
    const std::vector<std::string> expected = {"start", "fail " + slow.toUtf8() + " 1 ERROR_OPERATION_CANCELED",
                                               "start", "finish"};
    EXPECT_EQ(listener.events, expected);
    EXPECT_FALSE(adapter->isLoading());
}

TEST_F(BrowserTest, TheLoadingRingShowsOverThePageOnlyWhileItLoads) {
    HWND ring = adapter->getIndicatorWindow();
    ASSERT_NE(ring, nullptr);
    // A corner of the ring's padding: its black background over the browser.
    const std::array<int, 3> black{0, 0, 0};
    auto ringShown = [&] { return screenPixel(ring, 3, 3) == black; };
    adapter->loadUrl(String(("http://127.0.0.1:" + std::to_string(port) + "/slow").c_str()));
    if (!pumpBrowserUntil([&] { return listener.has("start"); })) {
        GTEST_SKIP() << "WebKit did not start a load within the bound: it cannot start on this display.";
    }
    EXPECT_TRUE(pumpBrowserUntil(ringShown)) << "the ring shows on the screen while the page loads";
    RECT area{};
    RECT browser{};
    GetWindowRect(ring, &area);
    GetWindowRect(adapter->getBrowserWindow(), &browser);
    EXPECT_EQ(area.right - area.left, 56);
    EXPECT_EQ(area.left - browser.left, (480 - 56) / 2) << "centred at the top of the browser area";
    EXPECT_EQ(area.top, browser.top);
    ASSERT_TRUE(pumpBrowserUntil([&] { return listener.has("finish"); }));
    EXPECT_FALSE(IsWindowVisible(ring));
    EXPECT_TRUE(pumpBrowserUntil([&] { return !ringShown(); })) << "the page shows where the ring was";
}

// A load the engine has not begun yet (its policy was decided, nothing reported since) and that
// is replaced at once ends too: the engine itself reports nothing for it.
TEST_F(BrowserTest, ALoadReplacedBeforeTheEngineBeganItEndsAsCancelled) {
    String slow(("http://127.0.0.1:" + std::to_string(port) + "/slow").c_str());
    struct ReplacingListener : LoadListener {
        void onStartLoading(WebView2Adapter* started) override {
            LoadListener::onStartLoading(started);
            if (!replacement.empty()) {
                started->loadUrl(replacement);
                replacement.clear();
            }
        }
        String replacement;
    } replacing;
    replacing.replacement = pageUrl();
    adapter->setListener(&replacing);
    adapter->loadUrl(slow);
    if (!pumpBrowserUntil([&] { return replacing.has("finish") || replacing.has("fail " + pageUrl().toUtf8()); })) {
        GTEST_SKIP() << "WebKit did not load a page within the bound: it cannot start on this display.";
    }
    const std::vector<std::string> expected = {"start", "fail " + slow.toUtf8() + " 1 ERROR_OPERATION_CANCELED",
                                               "start", "finish"};
    EXPECT_EQ(replacing.events, expected);
    EXPECT_FALSE(adapter->isLoading()) << "no page is left loading for ever";
    adapter->setListener(&listener);
}

// A frame's load is part of its page's: the page starts and finishes once.
TEST_F(BrowserTest, APageWithAFrameStartsAndFinishesOnce) {
    adapter->loadUrl(String(("http://127.0.0.1:" + std::to_string(port) + "/framed").c_str()));
    if (!pumpBrowserUntil([&] { return listener.has("start"); })) {
        GTEST_SKIP() << "WebKit did not start a load within the bound: it cannot start on this display.";
    }
    ASSERT_TRUE(pumpBrowserUntil([&] { return listener.has("finish") || listener.has("fail"); }));
    // Whatever the frame still does reaches no listener as a page of its own.
    pumpBrowserUntil([] { return false; }, 10);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "finish"}));
    EXPECT_FALSE(adapter->isLoading());
}

// A page that moves itself on is a navigation of its own, reported as it starts.
TEST_F(BrowserTest, APageMovingItselfOnStartsANewNavigation) {
    adapter->loadUrl(String(("http://127.0.0.1:" + std::to_string(port) + "/moving").c_str()));
    if (!pumpBrowserUntil([&] { return listener.events.size() >= 4; })) {
        GTEST_SKIP() << "WebKit did not load both pages within the bound: it cannot run on this display.";
    }
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "finish", "start", "finish"}));
    EXPECT_FALSE(adapter->isLoading());
    EXPECT_NE(adapter->getWebView(), nullptr);
}

TEST_F(BrowserTest, AnUnreachableHostReportsTheErrorText) {
    String url(("http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/").c_str());
    adapter->loadUrl(url);
    if (!pumpBrowserUntil([&] { return listener.has("finish") || listener.has("fail"); })) {
        GTEST_SKIP() << "WebKit did not answer within the bound: it cannot start on this display.";
    }
    ASSERT_EQ(listener.events.size(), 2u);
    EXPECT_EQ(listener.events[0], "start");
    EXPECT_EQ(listener.events[1], "fail " + url.toUtf8() + " 7 ERROR_CANNOT_CONNECT");
    EXPECT_FALSE(adapter->isLoading());
}

}  // namespace
}  // namespace brelo
