#include "brelo/ui/widget/WebViewControl.h"

#include <cmath>
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/io/File.h"
#include "brelo/net/WebViewCookieManager.h"
#include "brelo/platform/win32/FrameView.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/runtime/BreloEngine.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/widget/WebViewControlEventListener.h"

namespace brelo {

namespace {

constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr size_t kDigestLength = 64;

// The adapter keys a page made from HTML text by the digest of the text.
bool isContentDigest(const String& key) {
    if (key.size() != kDigestLength) {
        return false;
    }
    for (const char32_t c : key) {
        if (!((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

void WebViewControl::AdapterRelease::operator()(WebView2Adapter* value) const {
    if (value != nullptr) {
        value->Release();
    }
}

WebViewControl::WebViewControl(int32_t id)
    : Control(id), adapter(new WebView2Adapter(this)), cookieManager(std::make_unique<WebViewCookieManager>()) {
    adapter->addCookieManager(cookieManager.get());
}

WebViewControl::~WebViewControl() {
    if (auto* screen = dynamic_cast<View*>(getView())) {
        screen->unregisterWebViewControl(this);
    }
    releaseWebView();
    cookieManager.reset();
    listener = Weak<WebViewControlEventListener>();
}

void WebViewControl::releaseWebView() {
    if (!adapter) {
        return;
    }
    adapter->removeCookieManager(cookieManager.get());
    adapter->setListener(nullptr);
    adapter->close();
    adapter.reset();
}

void WebViewControl::clearEventListeners() { listener = Weak<WebViewControlEventListener>(); }

Weak<WebViewCookieManager> WebViewControl::getCookieManager() const {
    return cookieManager ? cookieManager->getWeak<WebViewCookieManager>() : Weak<WebViewCookieManager>();
}

String WebViewControl::maskUrl(const String& url) {
    // Every navigation passes here: the two texts are made once.
    static const String prefix(kHtmlDataUrlPrefix);
    static const String blank(kBlankUrl);
    if (url.startsWith(prefix) || isContentDigest(url)) {
        return blank;
    }
    return url;
}

// Views.

Win32Window* WebViewControl::findHostWindow() const {
    const auto* screen = dynamic_cast<const View*>(getView());
    BreloEngine* engine = screen != nullptr ? screen->getEngine() : nullptr;
    FrameView* platformView = engine != nullptr ? engine->getPlatformView() : nullptr;
    return dynamic_cast<Win32Window*>(platformView);
}

void WebViewControl::attachWebView() {
    if (!adapter) {
        return;
    }
    try {
        adapter->create(findHostWindow());
    } catch (const Exception& exception) {
        // Without a browser (no display, no runtime) the control stays in its screen
        // without a page instead of leaving the screen half joined.
        ThreadManager::handleException(exception);
        return;
    }
    updateWebViewFrame();
    updateWebViewVisibility();
}

void WebViewControl::detachWebView() {
    if (adapter) {
        adapter->close();
    }
}

void WebViewControl::setView(ComponentView* newView) {
    ComponentView* old = getView();
    if (newView == old) {
        return;
    }
    if (old != nullptr) {
        detachWebView();
        if (auto* screen = dynamic_cast<View*>(old)) {
            screen->unregisterWebViewControl(this);
        }
    }
    Control::setView(newView);
    if (newView != nullptr) {
        if (auto* screen = dynamic_cast<View*>(newView)) {
            screen->registerWebViewControl(this);
        }
        attachWebView();
    }
}

// Page operations.

void WebViewControl::loadUrl(const String& url, bool force) {
    if (!adapter || (!force && getUrl() == url)) {
        return;
    }
    adapter->loadUrl(url);
}

void WebViewControl::loadHtmlString(const String& html, const String& baseUrl) {
    if (adapter) {
        adapter->loadHtmlContent(html, baseUrl);
    }
}

void WebViewControl::loadHtmlFile(const File& file, const String& mimeType, const String& encoding) {
    if (adapter) {
        adapter->loadHtmlFile(file, mimeType, encoding);
    }
}

void WebViewControl::reload() {
    if (adapter) {
        adapter->reload();
    }
}

void WebViewControl::goBack() {
    if (adapter) {
        adapter->goBack();
    }
}

void WebViewControl::goForward() {
    if (adapter) {
        adapter->goForward();
    }
}

bool WebViewControl::canGoBack() { return adapter && adapter->canGoBack(); }

bool WebViewControl::canGoForward() { return adapter && adapter->canGoForward(); }

String WebViewControl::getUrl() { return adapter ? maskUrl(adapter->getUrl()) : String(); }

void WebViewControl::evaluateJavaScript(int requestId, const String& script) {
    if (adapter) {
        adapter->evaluateJavaScript(requestId, script);
    }
}

void WebViewControl::setIsSystemMenuDisabled(bool value) {
    if (value == isSystemMenuDisabled) {
        return;
    }
    isSystemMenuDisabled = value;
    if (adapter) {
        adapter->setSystemMenuDisabled(value);
    }
}

// Placement.

Rectangle WebViewControl::computeWebViewFrame() const {
    Vector origin;
    getAbsolutePosition(origin, nullptr);
    const float radians = getAbsoluteRotation() * kDegreesToRadians;
    const Rectangle content = getContentRectangle();
    const Vector o(getPivot().x + content.x, getPivot().y + content.y);
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    const Vector corner(origin.x + o.x * cosine - o.y * sine, origin.y + o.y * cosine + o.x * sine);
    const float scale = GlState::hasInstance() ? GlState::getInstance()->getScreenScale() : 1.0f;
    float x = corner.x * scale;
    float y = corner.y * scale;
    float width = content.width * scale;
    float height = content.height * scale;
    if (width < 0.0f) {
        x += width;
        width = -width;
    }
    if (height < 0.0f) {
        y += height;
        height = -height;
    }
    const float left = std::floor(x);
    const float top = std::floor(y);
    return Rectangle(left, top, std::ceil(x + width) - left, std::ceil(y + height) - top);
}

void WebViewControl::updateWebViewFrame() {
    if (adapter) {
        adapter->setRectangle(computeWebViewFrame());
    }
}

void WebViewControl::updateWebViewVisibility() {
    if (adapter) {
        adapter->setVisible(isVisible());
    }
}

void WebViewControl::setVisible(bool value, bool notify) {
    if (value == isVisible()) {
        return;
    }
    Control::setVisible(value, notify);
    updateWebViewVisibility();
}

void WebViewControl::setX(float x, bool notify) {
    if (x == getX()) {
        return;
    }
    Control::setX(x, notify);
    updateWebViewFrame();
}

void WebViewControl::setY(float y, bool notify) {
    if (y == getY()) {
        return;
    }
    Control::setY(y, notify);
    updateWebViewFrame();
}

void WebViewControl::setPivotX(float x, bool notify) {
    if (x == getPivotX()) {
        return;
    }
    Control::setPivotX(x, notify);
    updateWebViewFrame();
}

void WebViewControl::setPivotY(float y, bool notify) {
    if (y == getPivotY()) {
        return;
    }
    Control::setPivotY(y, notify);
    updateWebViewFrame();
}

void WebViewControl::setPosition(const Vector& value, bool notify) {
    if (value.x == getX() && value.y == getY()) {
        return;
    }
    Control::setPosition(value, notify);
    updateWebViewFrame();
}

void WebViewControl::setPosition(float x, float y, bool notify) {
    if (x == getX() && y == getY()) {
        return;
    }
    Control::setPosition(x, y, notify);
    updateWebViewFrame();
}

void WebViewControl::setPivot(const Vector& value, bool notify) {
    if (value.x == getPivotX() && value.y == getPivotY()) {
        return;
    }
    Control::setPivot(value, notify);
    updateWebViewFrame();
}

void WebViewControl::setPivot(float x, float y, bool notify) {
    if (x == getPivotX() && y == getPivotY()) {
        return;
    }
    Control::setPivot(x, y, notify);
    updateWebViewFrame();
}

void WebViewControl::layoutSubComponents() {
    Control::layoutSubComponents();
    updateWebViewFrame();
}

// Notifications.

template <typename Call>
void WebViewControl::tell(Call call) {
    ask(false, [&](WebViewControlEventListener* heard) {
        call(heard);
        return false;
    });
}

template <typename Ask>
bool WebViewControl::ask(bool withoutListener, Ask question) {
    WebViewControlEventListener* heard = listener.get();
    if (heard == nullptr) {
        return withoutListener;
    }
    // A listener's failure is reported; a question then answers false.
    try {
        return question(heard);
    } catch (const Exception& exception) {
        ThreadManager::handleException(exception);
    } catch (const std::bad_alloc& error) {
        ThreadManager::handleException(Exception(error));
    }
    return false;
}

bool WebViewControl::shouldStartLoading(WebView2Adapter*, const String& url, int navigationType) {
    return ask(true, [&](WebViewControlEventListener* heard) {
        return heard->onWebViewControlShouldStartLoad(getTag(), maskUrl(url), navigationType);
    });
}

void WebViewControl::onStartLoading(WebView2Adapter*) {
    tell([&](WebViewControlEventListener* heard) { heard->onWebViewControlStartLoad(getTag()); });
}

void WebViewControl::onFinishLoading(WebView2Adapter*) {
    tell([&](WebViewControlEventListener* heard) { heard->onWebViewControlFinishLoad(getTag()); });
}

void WebViewControl::onFailLoading(WebView2Adapter*, const String& pageKey, int errorCode, String message) {
    tell([&](WebViewControlEventListener* heard) {
        heard->onWebViewControlFailLoad(getTag(), errorCode, message, maskUrl(pageKey));
    });
}

void WebViewControl::onJavaScriptEvaluated(WebView2Adapter*, int requestId, const String& result, const String& error) {
    tell([&](WebViewControlEventListener* heard) {
        heard->onWebViewControlEvaluateJavaScriptComplete(getTag(), requestId, result, error);
    });
}

bool WebViewControl::onDownloadStarting(WebView2Adapter*, const String& url, const String& mimeType,
                                        const String& fileName, int64_t totalBytes) {
    return ask(false, [&](WebViewControlEventListener* heard) {
        return heard->onWebViewControlDownloadStart(maskUrl(url), mimeType, fileName, totalBytes);
    });
}

void WebViewControl::onHistoryChanged(WebView2Adapter*) {
    tell([&](WebViewControlEventListener* heard) { heard->onWebViewControlHistoryChange(getTag()); });
}

}  // namespace brelo
