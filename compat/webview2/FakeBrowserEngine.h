#pragma once

#include <map>
#include <string>
#include <vector>

#include "compat/webview2/BrowserEngine.h"

// A browser engine for tests: pages come from a table (a URL loads, redirects or fails
// with a web error status), scripts answer from a table, cookies live in memory. Every
// event is delivered later from the thread's message loop, in the order the platform
// delivers them.

namespace compat::webview2 {

class FakeBrowserEngine : public BrowserEngine {
public:
    static constexpr char16_t kRuntimeVersion[] = u"143.0.3650.58";

    struct Page {
        std::u16string title;
        // Empty: the page loads; else the navigation is redirected there.
        std::u16string redirectTo;
        bool success = true;
        COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
        // Posted by the page once it loaded, when not empty.
        std::u16string webMessageJson;
    };
    struct Request {
        std::u16string uri;
        HeaderList headers;
    };
    struct ScriptAnswer {
        HRESULT result;
        std::u16string json;
    };

    explicit FakeBrowserEngine(std::u16string version = kRuntimeVersion);
    ~FakeBrowserEngine() override;

    // A URL that is not in the table fails with HOST_NAME_NOT_RESOLVED.
    void setPage(const std::u16string& uri, Page page);
    void setScriptAnswer(const std::u16string& script, ScriptAnswer answer);
    void setOpenResult(HRESULT result) { openResult = result; }
    // Every page request that went out, with its headers.
    const std::vector<Request>& getRequests() const { return requests; }
    const std::u16string& getUserDataFolder() const { return userDataFolder; }
    int getOpenCount() const { return openCount; }
    const std::vector<CookieData>& getCookieJar() const { return cookies; }
    // The newest page's own actions, as a page script or the user would cause them.
    void clickLink(const std::u16string& uri);
    void openNewWindow(const std::u16string& uri);
    void postWebMessage(const std::u16string& json);
    // True when the download was cancelled by a handler.
    bool startDownload(const std::u16string& uri, const std::u16string& mimeType, int64_t totalBytes,
                       const std::u16string& resultFilePath);

    std::u16string getVersion() override { return version; }
    HRESULT open(const std::u16string& folder) override;
    std::unique_ptr<BrowserPage> createPage(HWND browserWindow, PageEvents* events) override;
    void getCookies(const std::u16string& uri, std::function<void(HRESULT, std::vector<CookieData>)> done) override;
    HRESULT addOrUpdateCookie(const CookieData& cookie) override;
    HRESULT deleteCookie(const CookieData& cookie) override;
    HRESULT deleteAllCookies() override;

private:
    class FakePage;
    friend class FakePage;

    std::u16string version;
    HRESULT openResult = S_OK;
    std::u16string userDataFolder;
    int openCount = 0;
    std::map<std::u16string, Page> pages;
    std::map<std::u16string, ScriptAnswer> scripts;
    std::vector<Request> requests;
    std::vector<CookieData> cookies;
    uint64_t nextNavigationId = 0;
    FakePage* newestPage = nullptr;
};

}  // namespace compat::webview2
