#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/io/File.h"
#include "compat/webview2/ComObject.h"
#include "compat/webview2/WebView2.h"
#include "compat/winrt/xaml/ProgressRing.h"

namespace brelo {

class WebView2AdapterListener;
class WebViewCookieManager;
class WebViewCookieStore;
class Win32Window;

// One embedded browser inside a native window, behind a small platform-neutral surface:
// loads (with extra request headers), scripts, history, placement, and the browser's
// events through one listener. Requests made before the browser exists are queued and
// replayed in order. Each page load is tracked from its request (or its first navigation
// start) to its completion. All adapters share one environment, prepared at start-up.
// Counted: owners hold it with a counted pointer. Main thread only.
class WebView2Adapter final : public ICoreWebView2NavigationStartingEventHandler,
                              public ICoreWebView2SourceChangedEventHandler,
                              public ICoreWebView2ContentLoadingEventHandler,
                              public ICoreWebView2NavigationCompletedEventHandler,
                              public ICoreWebView2NewWindowRequestedEventHandler,
                              public ICoreWebView2WebResourceRequestedEventHandler,
                              public ICoreWebView2DownloadStartingEventHandler {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;
    static constexpr char16_t kRequiredRuntimeVersion[] = u"143.0.3650.58";
    static constexpr char32_t kDataFolderName[] = U"webview";
    static constexpr int kUnknownStatusErrorCode = 0;

    struct PageRecord {
        uint64_t navigationId = 0;
        String key;
        String htmlContent;
        bool userInitiated = false;
        std::unordered_map<String, String> headers;
        // The host the headers were given for: they go with requests to that host only.
        String headerHost;
    };

    struct PendingRequest {
        static constexpr int kLoadUrl = 0;
        static constexpr int kLoadHtmlContent = 1;
        static constexpr int kLoadHtmlFile = 3;
        static constexpr int kEvaluateJavaScript = 4;

        int kind = kLoadUrl;
        std::vector<String> arguments;
        int requestId = 0;
        std::unique_ptr<File> file;
        std::unordered_map<String, String> headers;
    };

    explicit WebView2Adapter(WebView2AdapterListener* listener);
    WebView2Adapter(const WebView2Adapter&) = delete;
    WebView2Adapter& operator=(const WebView2Adapter&) = delete;

    // The shared environment. prepareEnvironment throws Exception (code 0x0001001000000000).
    static void prepareEnvironment();
    static void releaseEnvironment();
    static bool isRuntimeAvailable();
    static String getRequiredRuntimeVersion();

    void setListener(WebView2AdapterListener* newListener) { listener = newListener; }
    // Throws Exception (code 0x0001001000000000) when the browser cannot be requested.
    void create(Win32Window* host);
    void close();

    // Page operations; with a browser, a refused call throws Exception (code 0x0001000200000000).
    void loadUrl(const String& url);
    void loadUrl(const String& url, std::unordered_map<String, String> headers);
    void loadHtmlContent(const String& html, const String& baseUrl);
    void loadHtmlFile(const File& file, const String& unused1, const String& unused2);
    void evaluateJavaScript(int requestId, const String& script);
    void executeDevToolsProtocolMethod(int requestId, const String& method, const String& parametersJson);
    void goBack();
    void goForward();
    bool canGoBack();
    bool canGoForward();
    void reload();
    void stopLoading();
    String getUrl();
    bool isLoading() const { return !pageTable.empty(); }

    void setRectangle(const Rectangle& newRectangle);
    void setVisible(bool newVisible);
    void setEnabled(bool newEnabled);
    void setSystemMenuDisabled(bool disabled);
    // The spinning ring shown at the top of the browser area while a page loads.
    void setLoadingIndicatorEnabled(bool enabled);
    void showLoadingIndicator();
    void hideLoadingIndicator();
    HWND getIndicatorWindow() const { return indicatorWindow; }
    const Rectangle& getRectangle() const { return rectangle; }
    HWND getBrowserWindow() const { return browserWindow; }
    // The browser itself, for callers that talk to it directly; null until it exists.
    ICoreWebView2* getWebView() const { return webView.get(); }

    void addCookieManager(WebViewCookieManager* manager);
    void removeCookieManager(WebViewCookieManager* manager);

    // The page key of a URL: the content digest of an HTML data URL's text, else the URL.
    static String getPageKey(const String& url);
    // The text of a "data:text/html;charset=utf-8;base64," URL; false for any other URL.
    static bool decodeHtmlDataUrl(const String& url, String* html);
    // 64 lowercase hexadecimal digits of the SHA-256 of the text's UTF-8 bytes.
    static String getContentDigest(const String& html);
    // The listener's (errorCode, message) for a web error status.
    static void getErrorOfStatus(int status, int* errorCode, String* message);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2NavigationStartingEventArgs* args) override;
    HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2SourceChangedEventArgs* args) override;
    HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2ContentLoadingEventArgs* args) override;
    HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2NavigationCompletedEventArgs* args) override;
    HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) override;
    HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2WebResourceRequestedEventArgs* args) override;
    HRESULT Invoke(ICoreWebView2* sender, ICoreWebView2DownloadStartingEventArgs* args) override;

private:
    class EnvironmentCompletedHandler;
    class ControllerCompletedHandler;
    class ScriptCompletedHandler;
    class ProtocolMethodCompletedHandler;
    class HistoryChangedHandler;
    class DocumentTitleChangedHandler;

    ~WebView2Adapter();

    HRESULT onCreateControllerCompleted(HRESULT result, ICoreWebView2Controller* newController);
    void setUpWebView(ICoreWebView2Controller* newController);
    void flushPendingRequests();
    void findBrowserWindow();
    void applyRectangle();
    void applyVisible();
    void applySystemMenuDisabled();
    void onHistoryChanged();
    void onDocumentTitleChanged();
    void onScriptCompleted(int requestId, HRESULT errorCode, LPCWSTR resultJson);
    void onProtocolMethodCompleted(int requestId, HRESULT errorCode, LPCWSTR resultJson);
    void synchronizeCookieManagers();
    void attachCookieManagers();
    PageRecord* putPageRecord(const String& key);
    void removePageRecord(PageRecord* record);
    void startNavigation(const String& key, HRESULT result, const char32_t* prefix);
    void updateLoadingIndicator();
    bool isIndicatorReady() const;

    std::atomic<uint32_t> count{1};
    WebView2AdapterListener* listener;
    Rectangle rectangle;
    bool visible = true;
    bool enabled = true;
    bool systemMenuDisabled = false;
    bool loadingIndicatorEnabled = true;
    std::unique_ptr<winrt::Windows::UI::Xaml::Controls::ProgressRing> progressRing;
    HWND indicatorWindow = nullptr;
    compat::ComPtr<ICoreWebView2Controller> controller;
    compat::ComPtr<ICoreWebView2> webView;
    HWND browserWindow = nullptr;
    Win32Window* host = nullptr;
    std::deque<std::unique_ptr<PendingRequest>> pendingRequests;
    std::vector<EventRegistrationToken> eventTokens;
    std::unordered_map<String, std::unique_ptr<PageRecord>> pageTable;
    std::unordered_map<uint64_t, PageRecord*> navigationTable;
    std::vector<WebViewCookieManager*> cookieManagers;
    std::shared_ptr<WebViewCookieStore> cookieStore;
};

}  // namespace brelo
