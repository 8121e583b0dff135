#pragma once

#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/io/File.h"
#include "brelo/ui/window/DownloadEntry.h"
#include "brelo/ui/window/WebViewWindow.h"
#include "brelo/ui/window/WebViewWindowEventListener.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {

// A web view window that records what it would hand to the browser, the system and the
// browser screen instead of doing it.
class RecordingWebViewWindow : public WebViewWindow {
public:
    RecordingWebViewWindow(View* view, int showsNavigation, WindowLog* log)
        : WebViewWindow(view, showsNavigation), log(log) {}
    ~RecordingWebViewWindow() override { log->push_back("destroyed"); }

    void loadUrl(const String& url) override { log->push_back("load " + url.toUtf8()); }
    std::vector<std::string> errorPages;

protected:
    void openExternally(const String& url) override { log->push_back("external " + url.toUtf8()); }
    void openInBrowserScreen(const String& url) override { log->push_back("browser " + url.toUtf8()); }
    void showErrorPage(const String& html) override { errorPages.push_back(html.toUtf8()); }

private:
    WindowLog* log;
};

// Writes what the owner hears; refuses navigations to one URL.
class RecordingOwner : public WeakProvider, public WebViewWindowEventListener {
public:
    explicit RecordingOwner(WindowLog* log) : log(log) {}

    bool onWebViewWindowShouldStartLoading(WebViewWindow*, const String& url, int type) override {
        log->push_back("asked " + url.toUtf8());
        return url != refused;
    }
    void onWebViewWindowDownloadFinished(WebViewWindow*, const File& file, DownloadEntry* entry) override {
        files.push_back(file);
        log->push_back("finished " + file.getName().toUtf8());
    }
    void onWebViewWindowDownloadError(WebViewWindow*, DownloadEntry* entry) override { log->push_back("error"); }
    void onWebViewWindowDownloadFailed(WebViewWindow*, DownloadEntry* entry, int code,
                                       const std::string& message) override {
        log->push_back("failed " + std::to_string(code) + " " + message);
    }

    Weak<WebViewWindowEventListener> weak() { return getWeak<WebViewWindowEventListener>(); }

    WindowLog* log;
    String refused;
    std::vector<File> files;
};

// A web view window opened on the test's screen, its owner listening.
class WebViewWindowTest : public WindowTest {
protected:
    RecordingWebViewWindow* openWindow(int showsNavigation = 1) {
        auto made = std::make_unique<RecordingWebViewWindow>(screen.get(), showsNavigation, &log);
        made->setEventListener(owner.weak());
        RecordingWebViewWindow* window = made.get();
        EXPECT_EQ(WebViewWindow::open(std::move(made)).get(), window);
        return window;
    }

    RecordingOwner owner{&log};
};

}  // namespace brelo::test
