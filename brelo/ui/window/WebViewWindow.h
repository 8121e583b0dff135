#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/net/HttpRequestEventListener.h"
#include "brelo/runtime/AlertBoxEventListener.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/view/CommandListener.h"
#include "brelo/ui/widget/WebViewControlEventListener.h"
#include "brelo/ui/window/DownloadEntry.h"
#include "brelo/ui/window/WebViewWindowEventListener.h"
#include "brelo/ui/window/Window.h"

namespace brelo {

class AlertBox;
class Animation;
class Button;
class Control;
class DownloadProgressControl;
class File;
class HttpRequest;
class Label;
class MoveAnimation;
class View;
class WebViewControl;

// The in-app browser page: a web view under a toolbar with back, forward, the page title,
// reload and close. Links carrying "external=true" or "browser=true" on listed hosts leave
// for the system browser or the browser screen; a page that cannot be reached is replaced
// by an error page with a reload link; files the page offers are fetched one at a time
// through the window's own queue with a progress bar. Main thread only.
class WebViewWindow : public AlertBoxEventListener,
                      public ButtonBaseEventListener,
                      public CommandListener,
                      public HttpRequestEventListener,
                      public WebViewControlEventListener,
                      public Window {
public:
    static constexpr float kRowHeight = 44.0f;
    static constexpr float kButtonWidth = 36.0f;
    static constexpr float kOuterGap = 8.0f;
    static constexpr float kInnerGap = 4.0f;
    static constexpr float kDownloadBarHeight = 60.0f;
    static constexpr float kNarrowDownloadBarHeight = 70.0f;
    static constexpr double kSlideDuration = 0.6;
    static constexpr int32_t kSpriteBack = 1108;
    static constexpr int32_t kSpriteForward = 1109;
    static constexpr int32_t kSpriteReload = 1111;
    static constexpr int32_t kSpriteClose = 945;
    static constexpr int32_t kSpritePressed = 13;
    static constexpr int kThemeIconColor = 200001;
    static constexpr int kTitleRequestId = 1;
    static constexpr int kUserAgentRequestId = 2;
    static constexpr int kErrorKindUnreachable = 2;
    static constexpr int kAlertTagStopDownload = 4096;
    static constexpr int kAlertTagStorage = 4097;
    static constexpr int kCommandBack = -2;
    static constexpr int kConditionBack = -4;
    static constexpr int kBackKeyCode = 225;

    WebViewWindow(View* view, int showsNavigation);
    ~WebViewWindow() override;

    // Opens the window on its view with a fade; without a view the window is deleted and
    // the answer is empty.
    static Weak<WebViewWindow> open(std::unique_ptr<WebViewWindow> window);
    // The page shown in place of one that cannot be reached; the address is escaped.
    static String makeErrorPage(const String& failedUrl);
    // Whether a host is one of the listed hosts or lies below one of them.
    static bool isListedHost(const String& host, const std::vector<String>& hosts);
    // Whether the query holds the parameter exactly (not as part of another one).
    static bool hasQueryParameter(const String& query, const String& parameter);
    // Where a link goes: kLinkStays (the window loads it), kLinkExternal (the system's
    // browser) or kLinkBrowserScreen. Addresses that cannot be parsed stay.
    static constexpr int kLinkStays = 0;
    static constexpr int kLinkExternal = 1;
    static constexpr int kLinkBrowserScreen = 2;
    static int classifyLink(const String& url, const std::vector<String>& hosts);

    void setEventListener(Weak<WebViewWindowEventListener> value) { listener = std::move(value); }
    void setLinkHosts(std::vector<String> hosts) { linkHosts = std::move(hosts); }
    String getCurrentUrl();
    void setBottomControl(std::unique_ptr<Control> control);
    void setIsBottomControlShown(bool shown);
    void closeAlert(bool deleteLater);
    void enqueueDownload(const String& url, const String& referer, const File& directory, int maxRedirects,
                         bool refererFromPage, const String& fileName, float storageFactor);

    virtual std::unique_ptr<HttpRequest> createDownloadRequest(DownloadEntry* entry);
    virtual bool hasDownloads() const { return !downloads.empty(); }
    virtual void closeWindow();
    virtual void cancelAllDownloads();
    virtual void setTitleText(const String& text);
    virtual void loadUrl(const String& url);
    virtual void loadHtmlFile(const File& file, const String& mimeType, const String& encoding);

    WebViewControl* getWebView() const { return webView; }
    Control* getHeaderRow() const { return headerRow; }
    Button* getBackButton() const { return backButton; }
    Button* getForwardButton() const { return forwardButton; }
    Button* getReloadButton() const { return reloadButton; }
    Button* getCloseButton() const { return closeButton; }
    Label* getTitleLabel() const { return titleLabel; }
    DownloadProgressControl* getDownloadBar() const { return downloadBar; }
    Control* getDownloadBarContainer() const { return downloadBarContainer; }
    Control* getBottomControl() const { return bottomControl; }
    Control* getBottomControlContainer() const { return bottomControlContainer; }
    bool getIsBottomControlShown() const { return isBottomControlShown; }
    const std::deque<std::unique_ptr<DownloadEntry>>& getDownloads() const { return downloads; }
    HttpRequest* getDownloadRequest() const { return downloadRequest; }
    AlertBox* getAlertBox() const { return alertBox.get(); }
    const String& getFailedUrl() const { return failedUrl; }
    const String& getStoredCurrentUrl() const { return currentUrl; }
    const std::string& getUserAgent() const { return userAgent; }

    // Control and window operations.
    void setView(ComponentView* view) override;
    void layoutSubComponents() override;
    void clearEventListeners() override;
    void updateLayout() override;
    void onViewStarted() override;
    void onViewStopped() override;
    void onAnimationEnded(Animation* animation) override;

    // Listener operations.
    void onAlertBoxButtonTapped(AlertBox* alertBox, int buttonIndex) override;
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    CommandState getCommandState(CommandManager* manager, int commandId, int condition, int trigger) override;
    void onCommand(CommandManager* manager, int commandId, int condition, int trigger) override;
    void onHttpBodyReceived(HttpRequest* request, int32_t status, ByteArrayOutputStream& headers,
                            OutputStream& body) override;
    void onHttpProgressTotal(HttpRequest* request, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal,
                             int64_t uploadNow) override;
    void onHttpErrorOccurred(HttpRequest* request, int errorCode, const std::string& message) override;
    bool onWebViewControlShouldStartLoad(int32_t controlId, const String& url, int navigationType) override;
    void onWebViewControlStartLoad(int32_t controlId) override;
    void onWebViewControlFinishLoad(int32_t controlId) override;
    void onWebViewControlFailLoad(int32_t controlId, int errorCode, const String& message,
                                  const String& url) override;
    void onWebViewControlEvaluateJavaScriptComplete(int32_t controlId, int requestId, const String& result,
                                                    const String& error) override;
    bool onWebViewControlDownloadStart(const String& url, const String& mimeType, const String& fileName,
                                       int64_t totalBytes) override;
    void onWebViewControlHistoryChange(int32_t controlId) override;

protected:
    // Hands a link to the operating system's browser.
    virtual void openExternally(const String& url);
    // Opens the application's browser screen on a link.
    virtual void openInBrowserScreen(const String& url);
    // The page shown instead of an unreachable one; the web view's HTML loading by default.
    virtual void showErrorPage(const String& html);

private:
    void buildToolbar();
    std::unique_ptr<Button> makeButton(int32_t sprite);
    std::unique_ptr<Control> makeContainer();
    void layoutToolbar(float width);
    void updateNavigationButtons();
    void registerBackCommand();
    void unregisterBackCommand(ComponentView* from);
    void slide(Control* bar, MoveAnimation*& running, bool in);
    void stopSlide(MoveAnimation*& running);
    void startNextDownload();
    void updateDownloadBar();
    void finishDownload(DownloadEntry* entry, int32_t status);
    bool finishFile(DownloadEntry* entry, File* result);
    void failFrontWithoutNotice();
    void removePartialFile(DownloadEntry* entry);
    void releaseDownloadRequest();
    void showStorageWarning(int64_t required);
    void showStopConfirmation();
    void replaceAlert(std::unique_ptr<AlertBox> alert);

    WebViewControl* webView = nullptr;
    Control* headerRow = nullptr;
    DownloadProgressControl* downloadBar = nullptr;
    Control* downloadBarContainer = nullptr;
    Control* bottomControl = nullptr;
    bool isBottomControlShown = false;
    Control* bottomControlContainer = nullptr;
    Button* reloadButton = nullptr;
    Button* closeButton = nullptr;
    Button* backButton = nullptr;
    Button* forwardButton = nullptr;
    int32_t showsNavigation = 1;
    Label* titleLabel = nullptr;
    // Started requests belong to their worker; the window lets go with dispose.
    HttpRequest* downloadRequest = nullptr;
    std::deque<std::unique_ptr<DownloadEntry>> downloads;
    MoveAnimation* downloadBarAnimation = nullptr;
    MoveAnimation* bottomControlAnimation = nullptr;
    Weak<WebViewWindowEventListener> listener;
    String currentUrl;
    std::unique_ptr<AlertBox> alertBox;
    String failedUrl;
    std::string userAgent;
    std::vector<String> linkHosts;
};

}  // namespace brelo
