#include "veskpaint/app/GreetingScreenWindow.h"

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/platform/win32/BreloWindow.h"
#include "brelo/platform/win32/WebView2Adapter.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

namespace {

using brelo::String;
using brelo::StringUtil;

// The error page; each placeholder appears once.
constexpr char32_t kErrorPageTemplate[] =
    U"\n"
    U"<html style=\"width: 100%; height: 100%; margin: 0; padding: 0;\">\n"
    U"<head>\n"
    U"<meta charset=\"utf-8\">\n"
    U"<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">\n"
    U"</head>\n"
    U"<body style=\"font-family: sans-serif;\">\n"
    U"<div style=\"width: 100%; position: absolute; top: 50%; left: 50%; transform: translateY(-50%) "
    U"translateX(-50%);\">\n"
    U"<h3 style=\"text-align: center\">\n"
    U"%%title%%\n"
    U"</h3>\n"
    U"<div style=\"text-align: center;\">\n"
    U"%%content%%\n"
    U"</div>\n"
    U"<div style=\"padding: 60px 80px 0px 80px\">\n"
    U"<a style=\"display: block; max-width: 160px; text-align: center; padding: 8px 0px 8px 0px; "
    U"background-color: #ffbf33; text-decoration: none; border-radius: 2px; margin: 0 auto;\"\n"
    U"href=\"%%url%%\">\n"
    U"<span style=\"vertical-align:middle; color: white;\">\n"
    U"%%reload%%\n"
    U"</span>\n"
    U"</a>\n"
    U"</div>\n"
    U"</div>\n"
    U"</body>\n"
    U"</html>\n";

// Replaces the first placeholder only, and never inside text already put in, so a value
// that itself reads like a placeholder stays as it is.
size_t replaceFirstFrom(String* text, size_t from, const String& placeholder, const String& value) {
    size_t at = text->find(placeholder, from);
    if (at == String::npos) {
        return from;
    }
    text->replace(at, placeholder.size(), value);
    return at + value.size();
}

}  // namespace

void GreetingScreenWindow::AdapterRelease::operator()(brelo::WebView2Adapter* adapter) const {
    adapter->Release();
}

GreetingScreenWindow::GreetingScreenWindow(void* module, brelo::Weak<brelo::BreloWindow> owner)
    : ScreenWindow(module, std::move(owner), String(kWindowClassName)),
      adapter(new brelo::WebView2Adapter(this)) {}

GreetingScreenWindow::~GreetingScreenWindow() {
    releaseAdapter();
}

void GreetingScreenWindow::releaseAdapter() {
    if (!adapter) {
        return;
    }
    adapter->setListener(nullptr);
    adapter->stopLoading();
    adapter->close();
    adapter.reset();
}

String GreetingScreenWindow::getGreetingUrl() {
    const String serviceUrl = ApplicationUtil::getServiceUrl();
    const String language = ApplicationUtil::getLanguage();
    return StringUtil::format(String(kGreetingUrlFormat), serviceUrl.c_str(), language.c_str());
}

String GreetingScreenWindow::createErrorHtml(const String& title, const String& content, const String& url) {
    String html(kErrorPageTemplate);
    // The placeholders come in this order in the template.
    size_t at = 0;
    at = replaceFirstFrom(&html, at, String(U"%%title%%"), StringUtil::escapeHtml(title));
    at = replaceFirstFrom(&html, at, String(U"%%content%%"), StringUtil::escapeHtml(content));
    at = replaceFirstFrom(&html, at, String(U"%%url%%"), StringUtil::escapeHtml(url));
    replaceFirstFrom(&html, at, String(U"%%reload%%"), StringUtil::escapeHtml(StringUtil::localize(String(kReloadKey))));
    return html;
}

void GreetingScreenWindow::onCreateWindow(HWND window) {
    ScreenWindow::onCreateWindow(window);
    // The browser is made while the window is still being created.
    adoptWindowHandle(window);
    if (!adapter) {
        return;
    }
    try {
        adapter->create(this);
        adapter->loadUrl(getGreetingUrl());
    } catch (const brelo::Exception&) {
        // Without a browser the header still shows over an empty content area.
    }
}

void GreetingScreenWindow::onDestroyWindow() {
    releaseAdapter();
    ScreenWindow::onDestroyWindow();
}

String GreetingScreenWindow::getTitle() {
    const bool loading = adapter && adapter->isLoading();
    return StringUtil::localize(String(loading ? kLoadingKey : kTitleKey));
}

String GreetingScreenWindow::getRightButtonTitle() {
    return StringUtil::localize(String(kDoneKey));
}

void GreetingScreenWindow::setContentRectangle(const brelo::Rectangle& rectangle) {
    if (!adapter) {
        return;
    }
    try {
        adapter->setRectangle(rectangle);
    } catch (const brelo::Exception&) {
        // The browser keeps its old place; the next layout tries again.
    }
}

void GreetingScreenWindow::onStartLoading(brelo::WebView2Adapter*) {
    updateTitle();
}

void GreetingScreenWindow::onFinishLoading(brelo::WebView2Adapter*) {
    updateTitle();
}

void GreetingScreenWindow::onFailLoading(brelo::WebView2Adapter*, const String& pageKey, int, String message) {
    updateTitle();
    if (!adapter) {
        return;
    }
    const String html = createErrorHtml(StringUtil::localize(String(kConnectionErrorKey)), message, pageKey);
    try {
        adapter->loadHtmlContent(html, String());
    } catch (const brelo::Exception&) {
        // The failed page stays; its header already says so.
    }
}

}  // namespace veskpaint
