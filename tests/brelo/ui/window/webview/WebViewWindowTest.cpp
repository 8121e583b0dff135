#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/widget/DownloadProgressControl.h"
#include "brelo/ui/widget/WebViewControl.h"
#include "tests/brelo/ui/window/webview/WebViewWindowTestSupport.h"

namespace brelo::test {
namespace {

void tap(WebViewWindow* window, Button* button) { window->onButtonTap(button, PointerPosition()); }

TEST_F(WebViewWindowTest, LinkParametersLeaveOnlyForListedHostsAndWholeParameters) {
    RecordingWebViewWindow* window = openWindow();
    window->setLinkHosts({String(U"example.com"), String(U"help.test")});
    struct Case {
        const char* url;
        // "external", "browser" or "" (the window loads it after asking its owner).
        const char* leaves;
    };
    const Case cases[] = {
        {"https://example.com/a?lang=en&external=true", "external"},
        {"https://www.example.com/a?external=true", "external"},
        {"https://EXAMPLE.com/a?external=true", "external"},
        {"https://example.com/a?browser=true", "browser"},
        {"https://example.com/a?browser=true&external=true", "external"},
        {"https://docs.help.test/a?x=1&browser=true#top", "browser"},
        // Look-alikes: only the host itself and names below it are listed.
        {"https://evil-example.com/a?external=true", ""},
        {"https://notexample.com/a?browser=true", ""},
        {"https://example.com.evil.net/a?external=true", ""},
        // Only whole parameters count.
        {"https://example.com/a?notexternal=true", ""},
        {"https://example.com/a?external=truely", ""},
        {"https://example.com/a?x=browser=true", ""},
        {"https://example.com/a?q=external%3Dtrue", ""},
        // No query, or a host that is not listed.
        {"https://example.com/external=true", ""},
        {"https://other.org/a?external=true", ""},
        {"no address at all", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        log.clear();
        const bool allowed = window->onWebViewControlShouldStartLoad(0, String::fromUtf8Text(c.url), 0);
        const std::string leaves = c.leaves;
        if (leaves.empty()) {
            EXPECT_TRUE(allowed);
            EXPECT_EQ(log, WindowLog({std::string("asked ") + c.url}));
        } else {
            EXPECT_FALSE(allowed);
            EXPECT_EQ(log, WindowLog({leaves + " " + c.url}));
        }
    }
    // Without listed hosts nothing leaves; the owner may still refuse.
    window->setLinkHosts({});
    owner.refused = String(U"https://example.com/a?external=true");
    log.clear();
    EXPECT_FALSE(window->onWebViewControlShouldStartLoad(0, owner.refused, 0));
    EXPECT_EQ(log, WindowLog({"asked https://example.com/a?external=true"}));
}

TEST_F(WebViewWindowTest, TheErrorPageEscapesTheFailedAddressAndReloadLoadsIt) {
    RecordingWebViewWindow* window = openWindow();
    const String hostile = String::fromUtf8Text("http://bad.test/\"><script>alert(1)</script>&x=<b>");
    // Other kinds leave the web view's own display.
    window->onWebViewControlFailLoad(0, 1, String(U"refused"), hostile);
    EXPECT_TRUE(window->errorPages.empty());
    EXPECT_TRUE(window->getFailedUrl().empty());

    window->onWebViewControlFailLoad(0, WebViewWindow::kErrorKindUnreachable, String(U"gone"), hostile);
    ASSERT_EQ(window->errorPages.size(), 1u);
    const std::string& page = window->errorPages[0];
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("href=\"http://bad.test/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;&amp;x=&lt;b&gt;\">"),
              std::string::npos)
        << page;
    EXPECT_EQ(page.find("%%"), std::string::npos);
    EXPECT_EQ(page.rfind("\n<html style=", 0), 0u);
    EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
    EXPECT_EQ(window->getFailedUrl(), hostile);

    // Reload after the error page loads the failed address once; then it reloads as usual.
    log.clear();
    tap(window, window->getReloadButton());
    EXPECT_EQ(log, WindowLog({"load " + hostile.toUtf8()}));
    EXPECT_TRUE(window->getFailedUrl().empty());
    log.clear();
    tap(window, window->getReloadButton());
    EXPECT_TRUE(log.empty());

    // Following the error page's own link ends the error state too.
    window->onWebViewControlFailLoad(0, WebViewWindow::kErrorKindUnreachable, String(), String(U"http://a.test/"));
    EXPECT_TRUE(window->onWebViewControlShouldStartLoad(0, String(U"http://a.test/"), 0));
    EXPECT_TRUE(window->getFailedUrl().empty());
}

TEST_F(WebViewWindowTest, ToolbarColumnsWithAndWithoutNavigation) {
    struct Case {
        int showsNavigation;
        bool navigationVisible;
        float titleX;
        float titleWidth;
        float closeX;
    };
    // 320 wide: 8 back 4 forward 4 title 4 reload 4 close 8, hidden columns and their
    // paired gaps 0 wide.
    const Case cases[] = {{1, true, 88.0f, 144.0f, 276.0f}, {0, false, 12.0f, 260.0f, 276.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showsNavigation);
        RecordingWebViewWindow* window = openWindow(c.showsNavigation);
        window->updateLayout();
        const float w = window->getContentWidth();
        ASSERT_FLOAT_EQ(w, 320.0f);
        EXPECT_EQ(window->getBackButton()->isVisible(), c.navigationVisible);
        EXPECT_EQ(window->getForwardButton()->isVisible(), c.navigationVisible);
        EXPECT_EQ(window->getReloadButton()->isVisible(), c.navigationVisible);
        EXPECT_TRUE(window->getCloseButton()->isVisible());
        EXPECT_FALSE(window->getBackButton()->isEnabled());
        EXPECT_FALSE(window->getForwardButton()->isEnabled());
        EXPECT_FLOAT_EQ(window->getTitleLabel()->getPosition().x, c.titleX);
        EXPECT_FLOAT_EQ(window->getCloseButton()->getPosition().x, c.closeX);
        EXPECT_FLOAT_EQ(window->getTitleLabel()->getSize().x, c.titleWidth);
        EXPECT_FLOAT_EQ(window->getWebView()->getPosition().y, WebViewWindow::kRowHeight);
        EXPECT_FLOAT_EQ(window->getWebView()->getSize().y, window->getContentHeight() - WebViewWindow::kRowHeight);
        screen->closeTopWindow(false).reset();
    }
}

TEST_F(WebViewWindowTest, ScriptResultsSetTheTitleAndUserAgent) {
    RecordingWebViewWindow* window = openWindow();
    window->onWebViewControlEvaluateJavaScriptComplete(0, WebViewWindow::kTitleRequestId, String(U"Fonts"), String());
    window->onWebViewControlEvaluateJavaScriptComplete(0, WebViewWindow::kUserAgentRequestId, String(U"Agent/1 é"),
                                                       String());
    window->onWebViewControlEvaluateJavaScriptComplete(0, 3, String(U"ignored"), String());
    EXPECT_EQ(window->getTitleLabel()->getText(), String(U"Fonts"));
    EXPECT_EQ(window->getUserAgent(), "Agent/1 \xC3\xA9");
}

TEST_F(WebViewWindowTest, ABottomControlSetWhileHiddenStaysBelowUntilShown) {
    RecordingWebViewWindow* window = openWindow();
    window->updateLayout();
    auto control = std::make_unique<Control>();
    control->setSize(100.0f, 50.0f, true);
    Control* bottom = control.get();
    window->setBottomControl(std::move(control));
    window->updateLayout();
    const float h = window->getContentHeight();
    EXPECT_FLOAT_EQ(bottom->getSize().x, window->getContentWidth());
    EXPECT_FLOAT_EQ(bottom->getPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(window->getBottomControlContainer()->getPosition().y, h - 50.0f);
    EXPECT_FLOAT_EQ(window->getWebView()->getSize().y, h - WebViewWindow::kRowHeight);

    window->setIsBottomControlShown(true);
    frames(10.0);
    EXPECT_FLOAT_EQ(bottom->getPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(window->getWebView()->getSize().y, h - WebViewWindow::kRowHeight - 50.0f);

    window->setIsBottomControlShown(false);
    frames(20.0);
    EXPECT_FLOAT_EQ(bottom->getPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(window->getWebView()->getSize().y, h - WebViewWindow::kRowHeight);
}

TEST_F(WebViewWindowTest, TheBackCommandRunsOnlyForTheTopWindow) {
    screen->onAttached();
    screen->onStarted();
    screen->onEnteredForeground();
    screen->setInputReady(true);
    RecordingWebViewWindow* window = openWindow();
    CommandManager* manager = screen->getCommandManager();
    ASSERT_NE(manager, nullptr);
    const auto state = [&] {
        return window->getCommandState(manager, WebViewWindow::kCommandBack, WebViewWindow::kConditionBack, 0).state;
    };
    EXPECT_EQ(state(), CommandState::kRunnable);
    EXPECT_EQ(window->getCommandState(manager, 5, WebViewWindow::kConditionBack, 0).state, CommandState::kUnavailable);
    CommandManager other;
    EXPECT_EQ(window->getCommandState(&other, WebViewWindow::kCommandBack, WebViewWindow::kConditionBack, 0).state,
              CommandState::kUnavailable);
    // Another window above it.
    screen->openWindow(std::make_unique<Window>(screen.get()), 0);
    EXPECT_EQ(state(), CommandState::kDisabled);
    screen->closeTopWindow(false).reset();
    EXPECT_EQ(state(), CommandState::kRunnable);
    window->setIsEnabled(false);
    EXPECT_EQ(state(), CommandState::kDisabled);
}

TEST_F(WebViewWindowTest, ClosingWithoutADownloadClosesAtOnceAndDeletesAfterTheTap) {
    RecordingWebViewWindow* window = openWindow();
    tap(window, window->getCloseButton());
    EXPECT_EQ(window->getAlertBox(), nullptr);
    EXPECT_TRUE(window->getIsClosing());
    EXPECT_TRUE(std::find(log.begin(), log.end(), "destroyed") == log.end());
    // It fades out, then goes.
    frames(5.0);
    EXPECT_EQ(screen->getTopWindow(), nullptr);
    threads.pumpUntil([&] { return std::find(log.begin(), log.end(), "destroyed") != log.end(); });
    EXPECT_TRUE(std::find(log.begin(), log.end(), "destroyed") != log.end());
}

}  // namespace
}  // namespace brelo::test
