#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/gl/GlState.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/widget/WebViewControl.h"
#include "brelo/ui/widget/WebViewControlEventListener.h"
#include "compat/webview2/FakeBrowserEngine.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {
namespace {

using compat::webview2::FakeBrowserEngine;

void pumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_PAINT) {
            ValidateRect(message.hwnd, nullptr);
            continue;
        }
        DispatchMessageW(&message);
    }
}

class HostWindow : public Win32Window {
public:
    explicit HostWindow(const char32_t* name) : Win32Window(nullptr, String(name)) {}
    ~HostWindow() override { destroyWindow(); }
};

// A control whose screen's GL window is the test's own window.
class HostedWebViewControl : public WebViewControl {
public:
    HostedWebViewControl(int32_t id, Win32Window** host) : WebViewControl(id), host(host) {}

protected:
    Win32Window* findHostWindow() const override { return *host; }

private:
    Win32Window** host;
};

class RecordingControlListener : public WebViewControlEventListener, public WeakProvider {
public:
    bool onWebViewControlShouldStartLoad(int32_t id, const String& url, int type) override {
        events.push_back("should " + std::to_string(id) + " " + url.toUtf8() + " " + std::to_string(type));
        if (throwOnQuestion) {
            throw Exception(0x0001000200000000ULL, String(U"listener failed"));
        }
        return url != refused;
    }
    void onWebViewControlStartLoad(int32_t id) override { events.push_back("start " + std::to_string(id)); }
    void onWebViewControlFinishLoad(int32_t id) override { events.push_back("finish " + std::to_string(id)); }
    void onWebViewControlFailLoad(int32_t id, int code, const String& message, const String& url) override {
        events.push_back("fail " + std::to_string(id) + " " + url.toUtf8());
    }
    void onWebViewControlEvaluateJavaScriptComplete(int32_t id, int requestId, const String& result,
                                                    const String& error) override {
        events.push_back("script " + std::to_string(requestId) + " " + result.toUtf8());
    }
    bool onWebViewControlDownloadStart(const String& url, const String& mimeType, const String& fileName,
                                       int64_t totalBytes) override {
        events.push_back("download " + url.toUtf8());
        if (throwOnQuestion) {
            throw Exception(0x0001000200000000ULL, String(U"listener failed"));
        }
        return true;
    }
    std::vector<std::string> events;
    String refused;
    bool throwOnQuestion = false;
};

std::vector<std::string>& reportedExceptions() {
    static std::vector<std::string> reported;
    return reported;
}

void recordException(const Exception& exception) { reportedExceptions().push_back(exception.getMessage().toUtf8()); }

class WebViewControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        GlTestContext::makeCurrent();
        bindTestGlState(true);
        reportedExceptions().clear();
        ThreadManager::setFallbackExceptionHandler(&recordException);
        compat::webview2::setBrowserEngine(&engine);
        WebView2Adapter::prepareEnvironment();
        pumpMessages();
        for (HostWindow* window : {&firstWindow, &secondWindow}) {
            window->registerWindowClass();
            window->createWindow(String(U"Host"), static_cast<DWORD>(WS_OVERLAPPEDWINDOW), 0, nullptr, 0, 0, 640, 480);
            ShowWindow(window->getWindow(), SW_SHOW);
        }
        engine.setPage(u"http://127.0.0.1/first", FakeBrowserEngine::Page{u"First"});
        engine.setPage(u"http://127.0.0.1/second", FakeBrowserEngine::Page{u"Second"});
    }

    void TearDown() override {
        control.reset();
        pumpMessages();
        WebView2Adapter::releaseEnvironment();
        compat::webview2::setBrowserEngine(nullptr);
        firstWindow.destroyWindow();
        secondWindow.destroyWindow();
        pumpMessages();
        ThreadManager::setFallbackExceptionHandler(nullptr);
        reportedExceptions().clear();
        GlState::destroyInstance();
    }

    // A control of id 7 on the first screen, its browser made.
    void joinFirstScreen() {
        control = std::make_unique<HostedWebViewControl>(7, &host);
        control->setWebViewControlEventListener(listener.getWeak<WebViewControlEventListener>());
        control->setSize(100.0f, 50.0f, true);
        host = &firstWindow;
        control->setView(&firstScreen);
        pumpMessages();
        ASSERT_NE(control->getAdapter()->getWebView(), nullptr);
    }

    // The browser window's rectangle in its host's client area.
    RECT browserRect() const {
        RECT rect{};
        HWND browser = control->getAdapter()->getBrowserWindow();
        GetWindowRect(browser, &rect);
        POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
        MapWindowPoints(nullptr, GetParent(browser), corners, 2);
        return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    }

    FakeBrowserEngine engine;
    HostWindow firstWindow{U"WebViewControlHostA"};
    HostWindow secondWindow{U"WebViewControlHostB"};
    Win32Window* host = nullptr;
    TestScreen firstScreen;
    TestScreen secondScreen;
    RecordingControlListener listener;
    std::unique_ptr<HostedWebViewControl> control;
};

TEST_F(WebViewControlTest, FramesAreDevicePixelsExpandedToWholePixels) {
    GlState::getInstance()->setScreenScale(2.0f);
    joinFirstScreen();
    control->setSize(100.5f, 50.0f, true);
    control->setPosition(10.25f, 20.0f, true);
    const Rectangle frame = control->computeWebViewFrame();
    EXPECT_FLOAT_EQ(frame.x, 20.0f);
    EXPECT_FLOAT_EQ(frame.y, 40.0f);
    EXPECT_FLOAT_EQ(frame.width, 202.0f);
    EXPECT_FLOAT_EQ(frame.height, 100.0f);
    const RECT rect = browserRect();
    EXPECT_EQ(rect.left, 20);
    EXPECT_EQ(rect.top, 40);
    EXPECT_EQ(rect.right - rect.left, 202);
    EXPECT_EQ(rect.bottom - rect.top, 100);

    // Moving by the value the control has makes no call: a rectangle set behind the
    // control's back stays.
    const Rectangle marker(1.0f, 2.0f, 3.0f, 4.0f);
    control->getAdapter()->setRectangle(marker);
    control->setPosition(10.25f, 20.0f, true);
    control->setX(10.25f, true);
    control->setPivot(0.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(control->getAdapter()->getRectangle().width, 3.0f);
    control->setX(11.0f, true);
    EXPECT_FLOAT_EQ(control->getAdapter()->getRectangle().x, 22.0f);

    // Turned half round, the browser stays upright with its corner at the turned corner of
    // the content area (10 points of padding above it).
    GlState::getInstance()->setScreenScale(1.0f);
    control->setPosition(100.0f, 100.0f, true);
    control->setPadding(10.0f, 0.0f);
    control->setRotation(180.0f, true);
    const Rectangle turned = control->computeWebViewFrame();
    EXPECT_FLOAT_EQ(turned.x, 100.0f);
    EXPECT_FLOAT_EQ(turned.y, 90.0f);
    EXPECT_FLOAT_EQ(turned.width, 101.0f);
    EXPECT_FLOAT_EQ(turned.height, 30.0f);
}

TEST_F(WebViewControlTest, VisibilityFollowsTheControlsOwnFlag) {
    joinFirstScreen();
    EXPECT_NE(IsWindowVisible(control->getAdapter()->getBrowserWindow()), FALSE);
    control->setVisible(false, true);
    EXPECT_EQ(IsWindowVisible(control->getAdapter()->getBrowserWindow()), FALSE);
    control->setVisible(true, true);
    EXPECT_NE(IsWindowVisible(control->getAdapter()->getBrowserWindow()), FALSE);
}

TEST_F(WebViewControlTest, HtmlTextPagesReadAsBlankEverywhere) {
    joinFirstScreen();
    control->loadHtmlString(String(U"<p>hello</p>"), String());
    pumpMessages();
    EXPECT_EQ(control->getUrl(), String(U"about:blank"));
    ASSERT_FALSE(listener.events.empty());
    EXPECT_EQ(listener.events.front(), "should 7 about:blank 5");
    EXPECT_NE(std::find(listener.events.begin(), listener.events.end(), "finish 7"), listener.events.end());

    // A failing page made from HTML text is named by its digest: it reads as blank too.
    EXPECT_EQ(WebViewControl::maskUrl(WebView2Adapter::getContentDigest(String(U"<p>x</p>"))),
              String(U"about:blank"));
    EXPECT_EQ(WebViewControl::maskUrl(String(U"data:text/html;charset=utf-8;base64,PHA+")), String(U"about:blank"));
    EXPECT_EQ(WebViewControl::maskUrl(String(U"http://127.0.0.1/first")), String(U"http://127.0.0.1/first"));
    listener.events.clear();
    control->getAdapter()->loadUrl(String(U"http://127.0.0.1/missing"));
    control->onFailLoading(control->getAdapter(), WebView2Adapter::getContentDigest(String(U"<p>y</p>")), 3,
                           String(U"gone"));
    EXPECT_EQ(listener.events.back(), "fail 7 about:blank");
    pumpMessages();
}

TEST_F(WebViewControlTest, RefusedNavigationsAndTheCurrentUrl) {
    joinFirstScreen();
    control->loadUrl(String(U"http://127.0.0.1/first"), false);
    pumpMessages();
    EXPECT_EQ(control->getUrl(), String(U"http://127.0.0.1/first"));
    listener.events.clear();
    // The same url again only with force.
    control->loadUrl(String(U"http://127.0.0.1/first"), false);
    pumpMessages();
    EXPECT_TRUE(listener.events.empty());
    control->loadUrl(String(U"http://127.0.0.1/first"), true);
    pumpMessages();
    EXPECT_FALSE(listener.events.empty());

    listener.refused = String(U"http://127.0.0.1/second");
    control->loadUrl(String(U"http://127.0.0.1/second"), false);
    pumpMessages();
    EXPECT_EQ(control->getUrl(), String(U"http://127.0.0.1/first"));

    // A listener that fails is reported, and its question answers false.
    listener.refused = String();
    listener.throwOnQuestion = true;
    EXPECT_FALSE(control->shouldStartLoading(control->getAdapter(), String(U"http://127.0.0.1/second"), 0));
    EXPECT_FALSE(control->onDownloadStarting(control->getAdapter(), String(U"http://127.0.0.1/f"), String(), String(), 1));
    EXPECT_EQ(reportedExceptions().size(), 2u);

    // Without a listener every navigation goes on and no download is taken over.
    control->clearEventListeners();
    EXPECT_TRUE(control->shouldStartLoading(control->getAdapter(), String(U"http://127.0.0.1/second"), 0));
    EXPECT_FALSE(control->onDownloadStarting(control->getAdapter(), String(U"http://127.0.0.1/f"), String(), String(), 1));
}

TEST_F(WebViewControlTest, AnotherScreenGetsANewBrowser) {
    joinFirstScreen();
    EXPECT_EQ(firstScreen.getWebViewControlCount(), 1);
    const int opened = engine.getOpenCount();
    HWND first = control->getAdapter()->getBrowserWindow();
    host = &secondWindow;
    control->setView(&secondScreen);
    pumpMessages();
    EXPECT_EQ(firstScreen.getWebViewControlCount(), 0);
    EXPECT_EQ(secondScreen.getWebViewControlCount(), 1);
    ASSERT_NE(control->getAdapter()->getWebView(), nullptr);
    EXPECT_NE(control->getAdapter()->getBrowserWindow(), first);
    EXPECT_EQ(GetParent(control->getAdapter()->getBrowserWindow()), secondWindow.getWindow());
    EXPECT_GE(engine.getOpenCount(), opened);
    control->setView(nullptr);
    EXPECT_EQ(secondScreen.getWebViewControlCount(), 0);
    EXPECT_EQ(control->getAdapter()->getWebView(), nullptr);
}

TEST_F(WebViewControlTest, WithoutABrowserJoiningReportsInsteadOfThrowing) {
    // No environment: the browser cannot be had, as on a machine without display or runtime.
    WebView2Adapter::releaseEnvironment();
    control = std::make_unique<HostedWebViewControl>(7, &host);
    host = &firstWindow;
    EXPECT_NO_THROW(control->setView(&firstScreen));
    EXPECT_EQ(reportedExceptions().size(), 1u);
    EXPECT_EQ(control->getView(), &firstScreen);
    EXPECT_EQ(firstScreen.getWebViewControlCount(), 1);
    EXPECT_EQ(control->getAdapter()->getWebView(), nullptr);
    control.reset();
    EXPECT_EQ(firstScreen.getWebViewControlCount(), 0);
    WebView2Adapter::prepareEnvironment();
}

}  // namespace
}  // namespace brelo::test
