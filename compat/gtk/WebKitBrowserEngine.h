#pragma once

#include <memory>

#include "compat/webview2/BrowserEngine.h"

// The browser engine with a display: WebKitGTK, each page a web view in a GtkPlug that is
// embedded in the browser's own native child window. Everything runs on the display's
// thread; events come from GLib's main context, which the message loop runs.

namespace compat::gtk {

class WebKitBrowserEngine : public webview2::BrowserEngine {
public:
    // The version the engine reports: the runtime version the system requires, since
    // the stand-in serves every interface the system asks of that version.
    static constexpr char16_t kReportedVersion[] = u"143.0.3650.58";

    WebKitBrowserEngine();
    ~WebKitBrowserEngine() override;

    std::u16string getVersion() override { return kReportedVersion; }
    HRESULT open(const std::u16string& userDataFolder) override;
    std::unique_ptr<webview2::BrowserPage> createPage(HWND browserWindow, webview2::PageEvents* events) override;
    void getCookies(const std::u16string& uri,
                    std::function<void(HRESULT, std::vector<webview2::CookieData>)> done) override;
    HRESULT addOrUpdateCookie(const webview2::CookieData& cookie) override;
    HRESULT deleteCookie(const webview2::CookieData& cookie) override;
    HRESULT deleteAllCookies() override;

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace compat::gtk
