#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/widget/WebViewControl.h"
#include "brelo/ui/window/WebViewWindow.h"
#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/PlatformTestSupport.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"
#include "tests/brelo/runtime/EngineTestSupport.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"
#include "tests/support/MessagePumpSupport.h"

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

// The engine's GL view as the web view finds it: a real window of the stand-in's window
// manager that the browser is made in.
class HostView : public Win32Window, public FrameView {
public:
    HostView() : Win32Window(nullptr, String(U"WebViewWindowHost")) {
        registerWindowClass();
        createWindow(String(U"host"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW | WS_VISIBLE), 0, nullptr, 0, 0, 320, 480);
    }
    ~HostView() override { destroyWindow(); }

    HWND getWindow() const override { return Win32Window::getWindow(); }
    void create() override {}
    void destroy() override {}
    void setEngine(FrameEngine* engine) override {}
    void updateScaleFactor() override {}
    void requestRendering(int count) override {}
    void raiseRenderingCount(int count) override {}
    void setRenderingInterval(double seconds) override {}
    double getRenderingInterval() override { return 0.0; }
    void wakeUp() override {}
    void clearActivePointers() override {}
    void setWaitIndicatorVisible(bool visible, double delaySeconds) override {}
    void setWaitIndicatorMessageVisible(bool visible) override {}
    void setWaitIndicatorMessage(const String& text) override {}
    void setWaitIndicatorProgressBarVisible(bool visible) override {}
    void setWaitIndicatorProgressValue(float value) override {}
};

// Records what would leave for the system's browser instead of handing it over.
class BrowserPageWindow : public WebViewWindow {
public:
    explicit BrowserPageWindow(View* view) : WebViewWindow(view, 1) {}
    std::vector<std::string> external;

protected:
    void openExternally(const String& url) override { external.push_back(url.toUtf8()); }
};

class WebViewWindowBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!compat::gtk::initialize()) {
            GTEST_SKIP() << "No X display: the browser tests need one (run under xvfb-run -a).";
        }
        ThreadManager::setMainThread();
        ThemeValueTable::getInstance()->fill(0, nullptr);
        server.Get("/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><head><title>Brush shop</title></head><body>shop</body></html>", "text/html");
        });
        server.Get("/other", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<html><head><title>Other</title></head><body>other</body></html>", "text/html");
        });
        server.set_keep_alive_max_count(1);
        server.set_read_timeout(0, 200000);
        server.set_keep_alive_timeout(1);
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        try {
            host = std::make_unique<HostView>();
            WebView2Adapter::prepareEnvironment();
        } catch (const Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        // The browser environment is ready once its start-up message has run.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        engine.setPlatformView(host.get());
        screen.setEngine(&engine);
        screen.makeInteractive();
        auto made = std::make_unique<BrowserPageWindow>(&screen);
        window = made.get();
        window->setLinkHosts({String(U"127.0.0.1")});
        ASSERT_EQ(WebViewWindow::open(std::move(made)).get(), window);
        if (!pumpUntil([&] { return window->getWebView()->getAdapter()->getWebView() != nullptr; })) {
            GTEST_SKIP() << "WebKit did not start within the bound on this display.";
        }
    }

    void TearDown() override {
        screen.closeAllWindows(false);
        WebView2Adapter::releaseEnvironment();
        if (serverThread.joinable()) {
            server.stop();
            serverThread.join();
        }
        screen.setEngine(nullptr);
        engine.setPlatformView(nullptr);
        host.reset();
        ThemeValueTable::destroyInstance();
    }

    String url(const std::string& path) const {
        return String::fromUtf8Text("http://127.0.0.1:" + std::to_string(port) + path);
    }

    // The download bar's spinner runs on the framework's timers.
    ManualTimerService timers;
    testing::TemporaryFolder dataHome;
    testing::EnvironmentScope dataHomeScope{"XDG_DATA_HOME", dataHome.getPath()};
    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    std::unique_ptr<HostView> host;
    TestEngine engine;
    TestScreen screen;
    BrowserPageWindow* window = nullptr;
};

TEST_F(WebViewWindowBrowserTest, ALocalPageLoadsAndAListedExternalLinkStaysOut) {
    window->loadUrl(url("/page"));
    ASSERT_TRUE(pumpUntil([&] { return window->getTitleLabel()->getText().toUtf8().find("Brush shop") != std::string::npos; }))
        << "the page's title reaches the toolbar";
    EXPECT_EQ(window->getTitleLabel()->getText(), String(U"Brush shop"));
    // Asked for when the window was made, before the browser was there.
    ASSERT_TRUE(pumpUntil([&] { return !window->getUserAgent().empty(); }));
    EXPECT_EQ(window->getUserAgent().find('"'), std::string::npos) << window->getUserAgent();
    EXPECT_EQ(window->getCurrentUrl(), url("/page"));

    const String link = url("/other?lang=en&external=true");
    window->getWebView()->evaluateJavaScript(7, String(U"location.href = '") + link + String(U"';"));
    ASSERT_TRUE(pumpUntil([&] { return !window->external.empty(); }));
    EXPECT_EQ(window->external, std::vector<std::string>({link.toUtf8()}));
    int ticks = 0;
    pumpUntil([&] { return ++ticks > 10; });
    EXPECT_EQ(window->getCurrentUrl(), url("/page")) << "the listed link never replaced the page";
}

}  // namespace
}  // namespace brelo::test
