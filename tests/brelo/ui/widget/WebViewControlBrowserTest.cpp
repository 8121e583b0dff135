#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/widget/WebViewControl.h"
#include "brelo/ui/widget/WebViewControlEventListener.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Message.h"
#include "compat/win32/Timer.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/PlatformTestSupport.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"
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

namespace brelo::test {
namespace {

constexpr int kBoundTicks = 300;  // of 50 ms each
constexpr UINT kTickMilliseconds = 50;

template <typename Done>
bool pumpUntil(const Done& done) {
    return pumpMessagesUntil(done, kBoundTicks, kTickMilliseconds, false);
}

// A pixel of a window as the X server shows it on the screen.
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

class BrowserHost : public Win32Window {
public:
    explicit BrowserHost(const char32_t* name) : Win32Window(nullptr, String(name)) {}
    ~BrowserHost() override { destroyWindow(); }
};

class HostedWebViewControl : public WebViewControl {
public:
    HostedWebViewControl(int32_t id, Win32Window** host) : WebViewControl(id), host(host) {}

protected:
    Win32Window* findHostWindow() const override { return *host; }

private:
    Win32Window** host;
};

class PageListener : public WebViewControlEventListener, public WeakProvider {
public:
    bool onWebViewControlShouldStartLoad(int32_t, const String& url, int) override {
        urls.push_back(url.toUtf8());
        return url != refused;
    }
    void onWebViewControlFinishLoad(int32_t) override { ++finished; }
    void onWebViewControlFailLoad(int32_t, int, const String&, const String& url) override {
        failedUrls.push_back(url.toUtf8());
    }
    std::vector<std::string> urls;
    std::vector<std::string> failedUrls;
    String refused;
    int finished = 0;
};

class WebViewControlBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the browser tests need one (run under xvfb-run -a).";
        }
        ThreadManager::setMainThread();
        server.Get("/red", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body style=\"margin:0;background:#ff0000\">red</body></html>", "text/html");
        });
        server.Get("/blue", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><body style=\"margin:0;background:#0000ff\">blue</body></html>", "text/html");
        });
        // One request per connection: the browser keeps idle connections, which would hold
        // the server's stop.
        server.set_keep_alive_max_count(1);
        server.set_read_timeout(0, 200000);
        server.set_keep_alive_timeout(1);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        try {
            // Side by side: the screen pixels read are the first window's own.
            int left = 0;
            for (BrowserHost* window : {&firstWindow, &secondWindow}) {
                window->registerWindowClass();
                window->createWindow(String(U"Browser"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_VISIBLE), 0,
                                     nullptr, left, 0, 480, 360);
                left += 560;
            }
            WebView2Adapter::prepareEnvironment();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        control = std::make_unique<HostedWebViewControl>(9, &host);
        control->setWebViewControlEventListener(listener.getWeak<WebViewControlEventListener>());
        control->setSize(200.0f, 150.0f, true);
        host = &firstWindow;
        control->setView(&firstScreen);
        if (!pumpUntil([&] { return control->getAdapter()->getWebView() != nullptr; })) {
            GTEST_SKIP() << "WebKit did not start within the bound on this display.";
        }
    }

    void TearDown() override {
        control.reset();
        WebView2Adapter::releaseEnvironment();
        if (serverThread.joinable()) {
            server.stop();
            serverThread.join();
        }
    }

    String url(const char* path) const {
        return String(("http://127.0.0.1:" + std::to_string(port) + path).c_str());
    }

    // Loads and waits for the page; false when the browser gave no answer within the bound.
    bool loaded(const std::function<void()>& load) {
        const int before = listener.finished;
        const size_t failures = listener.failedUrls.size();
        load();
        return pumpUntil([&] { return listener.finished > before || listener.failedUrls.size() > failures; });
    }

    testing::TemporaryFolder dataHome;
    testing::EnvironmentScope dataHomeScope{"XDG_DATA_HOME", dataHome.getPath()};
    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    BrowserHost firstWindow{U"WebViewControlBrowserA"};
    BrowserHost secondWindow{U"WebViewControlBrowserB"};
    Win32Window* host = nullptr;
    TestScreen firstScreen;
    TestScreen secondScreen;
    PageListener listener;
    std::unique_ptr<HostedWebViewControl> control;
};

// Without a GL view the display scale is 1 (the scaled frame is checked with the test
// browser engine): the browser window is the content area expanded to whole pixels.
TEST_F(WebViewControlBrowserTest, TheBrowserWindowTakesTheControlsPixels) {
    control->setSize(100.5f, 50.0f, true);
    control->layoutIfNeeded();
    control->setPosition(10.25f, 20.0f, true);
    int ticks = 0;
    pumpUntil([&] { return ++ticks > 4; });
    RECT rect{};
    HWND browser = control->getAdapter()->getBrowserWindow();
    GetWindowRect(browser, &rect);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    MapWindowPoints(nullptr, GetParent(browser), corners, 2);
    EXPECT_EQ(corners[0].x, 10);
    EXPECT_EQ(corners[0].y, 20);
    EXPECT_EQ(corners[1].x - corners[0].x, 101);
    EXPECT_EQ(corners[1].y - corners[0].y, 50);
}

TEST_F(WebViewControlBrowserTest, HtmlTextReadsAsBlankAndARefusedPageLeavesTheFirst) {
    ASSERT_TRUE(loaded([&] { control->loadHtmlString(String(U"<html><body>text</body></html>"), String()); }));
    EXPECT_EQ(control->getUrl(), String(U"about:blank"));
    ASSERT_FALSE(listener.urls.empty());
    EXPECT_EQ(listener.urls.back(), "about:blank");

    ASSERT_TRUE(loaded([&] { control->loadUrl(url("/red"), false); }));
    EXPECT_EQ(control->getUrl(), url("/red"));
    HWND browser = control->getAdapter()->getBrowserWindow();
    auto red = [&] {
        const std::array<int, 3> pixel = screenPixel(browser, 20, 20);
        return pixel[0] > 200 && pixel[1] < 50 && pixel[2] < 50;
    };
    ASSERT_TRUE(pumpUntil(red)) << "the first page shows on the screen";

    listener.refused = url("/blue");
    control->loadUrl(url("/blue"), false);
    ASSERT_TRUE(pumpUntil([&] { return listener.urls.back() == url("/blue").toUtf8(); }));
    // Some frames for the browser to show whatever it would show next.
    int ticks = 0;
    pumpUntil([&] { return ++ticks > 10; });
    EXPECT_EQ(control->getUrl(), url("/red"));
    EXPECT_TRUE(red()) << "the refused page never replaced the first";
}

TEST_F(WebViewControlBrowserTest, AnotherScreenRecreatesTheBrowser) {
    HWND first = control->getAdapter()->getBrowserWindow();
    host = &secondWindow;
    control->setView(&secondScreen);
    ASSERT_TRUE(pumpUntil([&] { return control->getAdapter()->getWebView() != nullptr; }));
    EXPECT_NE(control->getAdapter()->getBrowserWindow(), first);
    EXPECT_EQ(GetParent(control->getAdapter()->getBrowserWindow()), secondWindow.getWindow());
    EXPECT_EQ(firstScreen.getWebViewControlCount(), 0);
    EXPECT_EQ(secondScreen.getWebViewControlCount(), 1);
    ASSERT_TRUE(loaded([&] { control->loadUrl(url("/red"), false); }));
    EXPECT_EQ(control->getUrl(), url("/red"));
}

}  // namespace
}  // namespace brelo::test
