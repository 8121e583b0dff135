#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compat/webview2/WebView2.h"

// The seam behind the browser interfaces: an engine that shows pages in a window. The
// WebKitGTK engine (compat/webkit) shows real pages; the scripted fake engine
// (FakeBrowserEngine) serves tests. With no engine installed the machine has no browser
// runtime.

namespace compat::webview2 {

using HeaderList = std::vector<std::pair<std::u16string, std::u16string>>;

struct CookieData {
    std::u16string name;
    std::u16string value;
    std::u16string domain;
    std::u16string path;
    double expires = -1;
    bool isHttpOnly = false;
    int32_t sameSite = 0;
    bool isSecure = false;
    bool isSession = true;
};

// What a page reports, always from the owning thread's message loop, never inside a call
// of the page.
class PageEvents {
public:
    virtual ~PageEvents() = default;
    // False cancels the navigation.
    virtual bool onNavigationStarting(const std::u16string& uri, bool userInitiated, bool redirected,
                                      uint64_t navigationId) = 0;
    // The request of the page itself is about to go out; handlers may add headers.
    virtual void onPageRequest(const std::u16string& uri, HeaderList* headers) = 0;
    virtual void onSourceChanged(bool newDocument) = 0;
    virtual void onContentLoading(uint64_t navigationId) = 0;
    virtual void onNavigationCompleted(uint64_t navigationId, bool success, COREWEBVIEW2_WEB_ERROR_STATUS status) = 0;
    virtual void onHistoryChanged() = 0;
    virtual void onTitleChanged() = 0;
    // The page asked for a new window; true when a handler took it.
    virtual bool onNewWindowRequested(const std::u16string& uri, bool userInitiated) = 0;
    virtual void onWebMessage(const std::u16string& source, const std::u16string& json) = 0;
    // True cancels the download.
    virtual bool onDownloadStarting(const std::u16string& uri, const std::u16string& mimeType, int64_t totalBytes,
                                    const std::u16string& resultFilePath) = 0;
};

using ScriptCallback = std::function<void(HRESULT, const std::u16string& json)>;

class BrowserPage {
public:
    virtual ~BrowserPage() = default;
    virtual void navigate(const std::u16string& uri) = 0;
    virtual void navigateToString(const std::u16string& html) = 0;
    // The callback runs later with the result as JSON.
    virtual void executeScript(const std::u16string& script, ScriptCallback callback) = 0;
    virtual void reloadBypassingCache() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual bool canGoBack() = 0;
    virtual bool canGoForward() = 0;
    virtual std::u16string getSource() = 0;
    virtual std::u16string getTitle() = 0;
    // The page fills the browser window; called when the window was moved, shown or hidden.
    virtual void updatePlacement(const RECT& bounds, bool visible) = 0;
    // The browser window goes before the page does: the page lets go of it.
    virtual void detach() = 0;
};

class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;
    virtual std::u16string getVersion() = 0;
    // The user data (cookies, caches) goes to this folder; a failure fails the environment.
    virtual HRESULT open(const std::u16string& userDataFolder) = 0;
    virtual std::unique_ptr<BrowserPage> createPage(HWND browserWindow, PageEvents* events) = 0;
    virtual void getCookies(const std::u16string& uri, std::function<void(HRESULT, std::vector<CookieData>)> done) = 0;
    virtual HRESULT addOrUpdateCookie(const CookieData& cookie) = 0;
    virtual HRESULT deleteCookie(const CookieData& cookie) = 0;
    virtual HRESULT deleteAllCookies() = 0;
};

// Not owned; null uninstalls. Install before the environment is made.
void setBrowserEngine(BrowserEngine* engine);
BrowserEngine* getBrowserEngine();

// The class of the browser's own child window inside the host, as the platform names it.
inline constexpr char16_t kBrowserWindowClassName[] = u"Chrome_WidgetWin_0";

}  // namespace compat::webview2

namespace compat::webview2 {

// The address the platform reports for a page loaded from HTML text.
std::u16string makeHtmlDataUri(const std::u16string& html);

}  // namespace compat::webview2
