#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "compat/webview2/FakeBrowserEngine.h"
#include "compat/win32/Button.h"
#include "compat/win32/Message.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/FrameTestSupport.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/GreetingScreenWindow.h"

namespace veskpaint {
namespace {

using brelo::String;
using compat::webview2::FakeBrowserEngine;

constexpr char16_t kGreetingUrl[] = u"https://service.veskpaint.example/greeting/index.jsp?lang=en";

FakeBrowserEngine::Page welcomePage() {
    FakeBrowserEngine::Page page;
    page.title = u"Welcome page";
    return page;
}

std::string textOf(HWND hwnd) {
    WCHAR text[256] = {};
    GetWindowTextW(hwnd, text, 256);
    return String(std::u16string(text)).toUtf8();
}

// Notes every title the header is given.
class ObservedGreetingWindow : public GreetingScreenWindow {
public:
    using GreetingScreenWindow::GreetingScreenWindow;
    void updateTitle() override {
        GreetingScreenWindow::updateTitle();
        titles.push_back(textOf(getTitleLabel()));
    }
    std::vector<std::string> titles;
};

// An engine that always takes screen results.
class ReadyEngine : public brelo::testing::RecordingEngine {
public:
    using RecordingEngine::RecordingEngine;
    bool canReceiveScreenResult() const override { return true; }
    void onScreenWindowClosed(int type, int requestCode, void*) override {
        heard.push_back(std::to_string(type) + " " + std::to_string(requestCode));
    }
    std::vector<std::string> heard;
};

class GreetingFrame : public brelo::testing::TestFrame {
public:
    void createEngine() override {
        auto created = std::make_unique<ReadyEngine>(&log);
        readyEngine = created.get();
        engine = std::move(created);
    }
    ReadyEngine* readyEngine = nullptr;
};

class GreetingScreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        compat::webview2::setBrowserEngine(&browser);
        brelo::WebView2Adapter::prepareEnvironment();
        brelo::BreloWindow::setWindowClassName(String(U"GreetingTestFrame"));
        frame = std::make_unique<GreetingFrame>();
        try {
            frame->initialize();
        } catch (const brelo::Exception& exception) {
            FAIL() << exception.getMessage().toUtf8();
        }
        ShowWindow(frame->getWindow(), SW_SHOW);
        SetForegroundWindow(frame->getWindow());
        pump();
    }
    void TearDown() override {
        frame->terminate();
        frame.reset();
        pump();
        brelo::WebView2Adapter::releaseEnvironment();
        compat::webview2::setBrowserEngine(nullptr);
    }
    void pump() {
        MSG message;
        for (int round = 0; round < 8; ++round) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_PAINT) {
                    ValidateRect(message.hwnd, nullptr);
                    continue;
                }
                DispatchMessageW(&message);
                if (frame) {
                    frame->purgeClosedScreenWindows(true);
                }
            }
        }
    }
    ObservedGreetingWindow* open() {
        auto window = std::make_unique<ObservedGreetingWindow>(nullptr, frame->getWeak<brelo::BreloWindow>());
        ObservedGreetingWindow* shown = window.get();
        frame->showScreenWindow(std::move(window), true);
        return shown;
    }
    std::string loadedHtml(ObservedGreetingWindow* window) {
        String html;
        EXPECT_TRUE(brelo::WebView2Adapter::decodeHtmlDataUrl(window->getAdapter()->getUrl(), &html));
        return html.toUtf8();
    }

    FakeBrowserEngine browser;
    std::unique_ptr<GreetingFrame> frame;
};

TEST_F(GreetingScreenWindowTest, TheGreetingAddressIsTheServiceWithTheLanguage) {
    EXPECT_EQ(ApplicationUtil::getServiceUrl().toUtf8(), "https://service.veskpaint.example/");
    EXPECT_EQ(ApplicationUtil::getLanguage().toUtf8(), "en");
    EXPECT_EQ(GreetingScreenWindow::getGreetingUrl().toUtf16(), std::u16string(kGreetingUrl));
}

TEST_F(GreetingScreenWindowTest, TheTitleFollowsTheGreetingPageLoad) {
    browser.setPage(kGreetingUrl, welcomePage());
    ObservedGreetingWindow* window = open();
    EXPECT_EQ(textOf(window->getRightButton()), "Done");
    EXPECT_FALSE(IsWindowVisible(window->getLeftButton()));
    pump();
    ASSERT_FALSE(browser.getRequests().empty());
    EXPECT_EQ(browser.getRequests()[0].uri, kGreetingUrl);
    EXPECT_EQ(window->titles, (std::vector<std::string>{"Loading...", "Welcome"}));
    EXPECT_EQ(window->getAdapter()->getUrl().toUtf16(), std::u16string(kGreetingUrl));
}

TEST_F(GreetingScreenWindowTest, AFailedLoadShowsTheErrorPageWithALinkToTryAgain) {
    // Not in the browser's table: the host is not found.
    ObservedGreetingWindow* window = open();
    pump();
    // Back to the greeting's title at the failure, then loading again for the error page.
    EXPECT_EQ(window->titles, (std::vector<std::string>{"Loading...", "Welcome", "Loading...", "Welcome"}));
    const std::string html = loadedHtml(window);
    EXPECT_NE(html.find("<h3 style=\"text-align: center\">\nCould not connect\n</h3>"), std::string::npos);
    EXPECT_NE(html.find("\nERROR_HOST_NAME_NOT_RESOLVED\n"), std::string::npos);
    EXPECT_NE(html.find("href=\"https://service.veskpaint.example/greeting/index.jsp?lang=en\">"), std::string::npos);
    EXPECT_NE(html.find("\nReload\n"), std::string::npos);

    // The link loads the greeting again in the same browser.
    browser.setPage(kGreetingUrl, welcomePage());
    browser.clickLink(kGreetingUrl);
    pump();
    EXPECT_EQ(window->getAdapter()->getUrl().toUtf16(), std::u16string(kGreetingUrl));
    EXPECT_EQ(window->titles.back(), "Welcome");
}

TEST_F(GreetingScreenWindowTest, TheErrorPageEscapesWhatTheFailedNavigationGave) {
    struct Case {
        const char* name;
        const char32_t* content;
        const char32_t* url;
        const char* escapedContent;
        const char* escapedUrl;
    };
    const Case cases[] = {
        {"markup in the text", U"<script>alert(1)</script>", U"http://a.test/",
         "&lt;script&gt;alert(1)&lt;/script&gt;", "http://a.test/"},
        {"a quote ending the link", U"ERROR_TIMEOUT", U"http://a.test/\"><img src=x onerror=alert(1)>",
         "ERROR_TIMEOUT", "http://a.test/&quot;&gt;&lt;img src=x onerror=alert(1)&gt;"},
        {"ampersands and apostrophes", U"Tom & Jerry's", U"http://a.test/?a=1&b='2'", "Tom &amp; Jerry&#39;s",
         "http://a.test/?a=1&amp;b=&#39;2&#39;"},
        // A value that reads like a placeholder is text, and the real placeholder is still filled.
        {"placeholder in the text", U"%%url%%", U"http://a.test/%%reload%%", "%%url%%", "http://a.test/%%reload%%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string html =
            GreetingScreenWindow::createErrorHtml(String(U"Title <b>"), String(c.content), String(c.url)).toUtf8();
        EXPECT_NE(html.find("\nTitle &lt;b&gt;\n"), std::string::npos);
        EXPECT_NE(html.find(std::string("\n") + c.escapedContent + "\n</div>"), std::string::npos) << html;
        EXPECT_NE(html.find(std::string("href=\"") + c.escapedUrl + "\">"), std::string::npos) << html;
        EXPECT_NE(html.find("\nReload\n</span>"), std::string::npos) << html;
        EXPECT_EQ(html.find("<script>"), std::string::npos);
        EXPECT_EQ(html.find("<img"), std::string::npos);
    }
}

TEST_F(GreetingScreenWindowTest, DoneClosesTheWindowAndGivesTheBrowserUp) {
    browser.setPage(kGreetingUrl, welcomePage());
    ObservedGreetingWindow* window = open();
    pump();
    ASSERT_NE(window->getAdapter(), nullptr);
    SendMessageW(window->getWindow(), WM_COMMAND, MAKEWPARAM(brelo::ScreenWindow::kRightButtonId, BN_CLICKED),
                 reinterpret_cast<LPARAM>(window->getRightButton()));
    EXPECT_FALSE(frame->hasScreenWindow());
    EXPECT_EQ(window->getAdapter(), nullptr);  // released with the window's destruction
    pump();
    EXPECT_EQ(frame->readyEngine->heard, std::vector<std::string>{"201 -1"});
}

TEST_F(GreetingScreenWindowTest, WithoutABrowserTheHeaderStillShows) {
    brelo::WebView2Adapter::releaseEnvironment();
    ObservedGreetingWindow* window = open();
    pump();
    EXPECT_TRUE(window->isShown());
    EXPECT_EQ(textOf(window->getTitleLabel()), "Welcome");
    EXPECT_TRUE(window->titles.empty());
    EXPECT_TRUE(browser.getRequests().empty());
    EXPECT_TRUE(frame->closeAllScreenWindows());
    brelo::WebView2Adapter::prepareEnvironment();
}

}  // namespace
}  // namespace veskpaint
