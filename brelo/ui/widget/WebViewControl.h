#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/platform/win32/WebView2AdapterListener.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class File;
class WebView2Adapter;
class WebViewControlEventListener;
class WebViewCookieManager;
class Win32Window;

// A web page inside a screen: the platform's browser placed as a child window over the GL
// view, kept at the control's place on screen and shown with the control's own visible
// flag. The browser is made when the control joins a screen and closed when it leaves.
// Main thread only.
class WebViewControl : public Control, public WebView2AdapterListener {
public:
    static constexpr const char* kHtmlDataUrlPrefix = "data:text/html;";
    static constexpr const char* kBlankUrl = "about:blank";

    explicit WebViewControl(int32_t id);
    ~WebViewControl() override;

    void setWebViewControlEventListener(const Weak<WebViewControlEventListener>& value) { listener = value; }
    void clearEventListeners() override;
    Weak<WebViewCookieManager> getCookieManager() const;
    WebView2Adapter* getAdapter() const { return adapter.get(); }

    void loadUrl(const String& url, bool force);
    void loadHtmlString(const String& html, const String& baseUrl);
    void loadHtmlFile(const File& file, const String& mimeType, const String& encoding);
    void reload();
    void goBack();
    void goForward();
    bool canGoBack();
    bool canGoForward();
    String getUrl();
    void evaluateJavaScript(int requestId, const String& script);
    void setIsSystemMenuDisabled(bool value);
    bool getIsSystemMenuDisabled() const { return isSystemMenuDisabled; }

    // Owners call it when something above the control moved: the control does not watch
    // its ancestors.
    void updateWebViewFrame();
    void updateWebViewVisibility();
    // The rectangle the browser window gets, in device pixels.
    Rectangle computeWebViewFrame() const;
    // A page made from HTML text is reported as "about:blank": its data URL, or the digest
    // the browser keys such a page by.
    static String maskUrl(const String& url);

    virtual void detachWebView();
    virtual void attachWebView();

    void setView(ComponentView* view) override;
    void setVisible(bool value, bool notify) override;
    void setX(float x, bool notify) override;
    void setY(float y, bool notify) override;
    void setPivotX(float x, bool notify) override;
    void setPivotY(float y, bool notify) override;
    void setPosition(const Vector& value, bool notify) override;
    void setPosition(float x, float y, bool notify) override;
    void setPivot(const Vector& value, bool notify) override;
    void setPivot(float x, float y, bool notify) override;
    void layoutSubComponents() override;

    bool shouldStartLoading(WebView2Adapter* adapter, const String& url, int navigationType) override;
    void onStartLoading(WebView2Adapter* adapter) override;
    void onFinishLoading(WebView2Adapter* adapter) override;
    void onFailLoading(WebView2Adapter* adapter, const String& pageKey, int errorCode, String message) override;
    void onJavaScriptEvaluated(WebView2Adapter* adapter, int requestId, const String& result,
                               const String& error) override;
    bool onDownloadStarting(WebView2Adapter* adapter, const String& url, const String& mimeType,
                            const String& fileName, int64_t totalBytes) override;
    void onHistoryChanged(WebView2Adapter* adapter) override;

protected:
    // The window the browser is made in: the GL view of the screen's engine.
    virtual Win32Window* findHostWindow() const;

private:
    struct AdapterRelease {
        void operator()(WebView2Adapter* adapter) const;
    };

    void releaseWebView();
    template <typename Call>
    void tell(Call call);
    template <typename Ask>
    bool ask(bool withoutListener, Ask question);

    std::unique_ptr<WebView2Adapter, AdapterRelease> adapter;
    Weak<WebViewControlEventListener> listener;
    bool isSystemMenuDisabled = false;
    std::unique_ptr<WebViewCookieManager> cookieManager;
};

}  // namespace brelo
