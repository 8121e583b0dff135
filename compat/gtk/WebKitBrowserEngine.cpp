#include "compat/gtk/WebKitBrowserEngine.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <string>

#include "compat/gtk/GtkWindowHost.h"
#include "compat/webview2/Dispatcher.h"
#include "compat/win32/Utf.h"

namespace compat::gtk {

namespace {

using webview2::CookieData;
using webview2::HeaderList;
using webview2::PageEvents;

constexpr char kMessageHandlerName[] = "breloWebView";
// Pages post to the host as the platform's pages do; the message travels as JSON.
constexpr char kWebMessageBridge[] =
    "(function() {"
    "  window.chrome = window.chrome || {};"
    "  window.chrome.webview = {"
    "    postMessage: function(message) {"
    "      window.webkit.messageHandlers.breloWebView.postMessage(JSON.stringify(message));"
    "    }"
    "  };"
    "})();";

std::string utf8(const std::u16string& text) {
    return win32::toUtf8(text);
}

std::u16string utf16(const char* text) {
    return text != nullptr ? win32::fromUtf8(text) : std::u16string();
}

COREWEBVIEW2_WEB_ERROR_STATUS statusOfError(const GError* error) {
    if (error == nullptr) {
        return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
    }
    if (error->domain == WEBKIT_POLICY_ERROR && error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) {
        // The page became a download.
        return COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED;
    }
    if (error->domain == WEBKIT_NETWORK_ERROR || error->domain == WEBKIT_POLICY_ERROR) {
        return error->code == WEBKIT_NETWORK_ERROR_TRANSPORT ? COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT
                                                               : COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED;
    }
    if (error->domain == G_RESOLVER_ERROR) {
        return COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED;
    }
    if (error->domain == G_TLS_ERROR) {
        return COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID;
    }
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_CONNECTION_REFUSED: return COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT;
            case G_IO_ERROR_TIMED_OUT: return COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT;
            case G_IO_ERROR_HOST_UNREACHABLE:
            case G_IO_ERROR_NETWORK_UNREACHABLE: return COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE;
            case G_IO_ERROR_CONNECTION_CLOSED: return COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET;
            case G_IO_ERROR_CANCELLED: return COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED;
            default: return COREWEBVIEW2_WEB_ERROR_STATUS_UNEXPECTED_ERROR;
        }
    }
    if (error->domain == SOUP_SESSION_ERROR) {
        return error->code == SOUP_SESSION_ERROR_TOO_MANY_REDIRECTS
                   ? COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED
                   : COREWEBVIEW2_WEB_ERROR_STATUS_ERROR_HTTP_INVALID_SERVER_RESPONSE;
    }
    return COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
}

CookieData cookieDataOf(SoupCookie* cookie) {
    CookieData data;
    data.name = utf16(soup_cookie_get_name(cookie));
    data.value = utf16(soup_cookie_get_value(cookie));
    data.domain = utf16(soup_cookie_get_domain(cookie));
    data.path = utf16(soup_cookie_get_path(cookie));
    GDateTime* expires = soup_cookie_get_expires(cookie);
    data.isSession = expires == nullptr;
    data.expires = expires != nullptr ? static_cast<double>(g_date_time_to_unix(expires)) : -1;
    data.isHttpOnly = soup_cookie_get_http_only(cookie) != FALSE;
    data.isSecure = soup_cookie_get_secure(cookie) != FALSE;
    switch (soup_cookie_get_same_site_policy(cookie)) {
        case SOUP_SAME_SITE_POLICY_NONE: data.sameSite = 0; break;
        case SOUP_SAME_SITE_POLICY_LAX: data.sameSite = 1; break;
        case SOUP_SAME_SITE_POLICY_STRICT: data.sameSite = 2; break;
    }
    return data;
}

SoupCookie* makeSoupCookie(const CookieData& data) {
    SoupCookie* cookie = soup_cookie_new(utf8(data.name).c_str(), utf8(data.value).c_str(), utf8(data.domain).c_str(),
                                         utf8(data.path).c_str(), -1);
    if (!data.isSession && data.expires >= 0) {
        GDateTime* expires = g_date_time_new_from_unix_utc(static_cast<gint64>(data.expires));
        soup_cookie_set_expires(cookie, expires);
        g_date_time_unref(expires);
    }
    soup_cookie_set_http_only(cookie, data.isHttpOnly);
    soup_cookie_set_secure(cookie, data.isSecure);
    static constexpr SoupSameSitePolicy kPolicies[] = {SOUP_SAME_SITE_POLICY_NONE, SOUP_SAME_SITE_POLICY_LAX,
                                                        SOUP_SAME_SITE_POLICY_STRICT};
    soup_cookie_set_same_site_policy(cookie, kPolicies[std::clamp(data.sameSite, 0, 2)]);
    return cookie;
}

}  // namespace

struct WebKitBrowserEngine::State {
    WebKitWebContext* context = nullptr;
    WebKitCookieManager* cookies = nullptr;
    WebKitWebsiteDataManager* data = nullptr;

    ~State() {
        if (context != nullptr) {
            g_object_unref(context);
        }
        if (data != nullptr) {
            g_object_unref(data);
        }
    }
};

class WebKitPage final : public webview2::BrowserPage {
public:
    WebKitPage(WebKitWebContext* context, HWND browserWindow, PageEvents* events) : events(events), context(context) {
        g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), this);
        content = webkit_user_content_manager_new();
        WebKitUserScript* bridge = webkit_user_script_new(kWebMessageBridge, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                          WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content, bridge);
        webkit_user_script_unref(bridge);
        webkit_user_content_manager_register_script_message_handler(content, kMessageHandlerName);
        g_signal_connect(content, "script-message-received::breloWebView", G_CALLBACK(onScriptMessage), this);

        view = WEBKIT_WEB_VIEW(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content, nullptr));
        g_object_ref_sink(view);
        g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), this);
        g_signal_connect(view, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(view, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(onTlsFailed), this);
        g_signal_connect(view, "notify::title", G_CALLBACK(onTitle), this);
        g_signal_connect(view, "create", G_CALLBACK(onCreate), this);
        g_signal_connect(webkit_web_view_get_back_forward_list(view), "changed", G_CALLBACK(onHistory), this);

        // The browser window is a native window of this process, which GtkPlug refuses as
        // an embedder; the page's own top-level window is moved into it at the X level.
        unsigned long xid = getNativeWindowId(browserWindow);
        if (xid != 0) {
            plug = gtk_window_new(GTK_WINDOW_POPUP);
            gtk_container_add(GTK_CONTAINER(plug), GTK_WIDGET(view));
            gtk_widget_realize(plug);
            GdkWindow* own = gtk_widget_get_window(plug);
            XReparentWindow(GDK_WINDOW_XDISPLAY(own), GDK_WINDOW_XID(own), xid, 0, 0);
            gtk_widget_show_all(plug);
        }
    }

    ~WebKitPage() override {
        *alive = false;
        g_signal_handlers_disconnect_by_data(context, this);
        g_signal_handlers_disconnect_by_data(view, this);
        g_signal_handlers_disconnect_by_data(webkit_web_view_get_back_forward_list(view), this);
        g_signal_handlers_disconnect_by_data(content, this);
        webkit_web_view_stop_loading(view);
        if (plug != nullptr) {
            gtk_widget_destroy(plug);
        }
        g_object_unref(view);
        g_object_unref(content);
    }

    void navigate(const std::u16string& uri) override {
        later([this, uri]() { load(uri, HeaderList()); });
    }
    void navigateToString(const std::u16string& html) override {
        // Reported under the data address the platform gives such a page.
        later([this, html]() {
            pendingDataUri = webview2::makeHtmlDataUri(html);
            ++ownLoads;
            webkit_web_view_load_html(view, utf8(html).c_str(), nullptr);
        });
    }
    void executeScript(const std::u16string& script, webview2::ScriptCallback callback) override {
        auto* pending = new PendingScript{alive, std::move(callback)};
        webkit_web_view_evaluate_javascript(view, utf8(script).c_str(), -1, nullptr, nullptr, nullptr,
                                            onScriptDone, pending);
    }
    void reloadBypassingCache() override {
        later([this]() { webkit_web_view_reload_bypass_cache(view); });
    }
    void reload() override {
        later([this]() { webkit_web_view_reload(view); });
    }
    // The engine reports the interrupted load at once; the platform does so later.
    void stop() override {
        later([this]() { webkit_web_view_stop_loading(view); });
    }
    void goBack() override {
        later([this]() { webkit_web_view_go_back(view); });
    }
    void goForward() override {
        later([this]() { webkit_web_view_go_forward(view); });
    }
    bool canGoBack() override { return webkit_web_view_can_go_back(view) != FALSE; }
    bool canGoForward() override { return webkit_web_view_can_go_forward(view) != FALSE; }
    std::u16string getSource() override {
        if (!currentDataUri.empty()) {
            return currentDataUri;
        }
        return utf16(webkit_web_view_get_uri(view));
    }
    std::u16string getTitle() override { return utf16(webkit_web_view_get_title(view)); }
    void updatePlacement(const RECT& bounds, bool visible) override {
        if (plug == nullptr) {
            return;
        }
        gtk_window_resize(GTK_WINDOW(plug), std::max<LONG>(1, bounds.right - bounds.left),
                          std::max<LONG>(1, bounds.bottom - bounds.top));
        gtk_widget_set_visible(plug, visible);
    }
    void detach() override {
        if (plug == nullptr) {
            return;
        }
        gtk_widget_hide(plug);
        GdkWindow* own = gtk_widget_get_window(plug);
        XReparentWindow(GDK_WINDOW_XDISPLAY(own), GDK_WINDOW_XID(own), GDK_ROOT_WINDOW(), 0, 0);
    }

private:
    struct PendingScript {
        std::shared_ptr<bool> alive;
        webview2::ScriptCallback callback;
    };

    void later(std::function<void()> work) {
        std::shared_ptr<bool> living = alive;
        webview2::postLater([living, work = std::move(work)]() {
            if (*living) {
                work();
            }
        });
    }

    void load(const std::u16string& uri, const HeaderList& headers) {
        // A page of text replaced before it began leaves its address behind; an address load has none.
        pendingDataUri.clear();
        WebKitURIRequest* request = webkit_uri_request_new(utf8(uri).c_str());
        SoupMessageHeaders* requestHeaders = webkit_uri_request_get_http_headers(request);
        if (requestHeaders != nullptr) {
            for (const auto& header : headers) {
                soup_message_headers_replace(requestHeaders, utf8(header.first).c_str(), utf8(header.second).c_str());
            }
        }
        ++ownLoads;
        webkit_web_view_load_request(view, request);
        g_object_unref(request);
    }

    std::u16string reportedUri(const char* uri) {
        return !pendingDataUri.empty() ? pendingDataUri : utf16(uri);
    }

    bool decideNavigation(WebKitNavigationPolicyDecision* decision) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(decision);
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        std::u16string uri = reportedUri(webkit_uri_request_get_uri(request));
        bool redirected = webkit_navigation_action_is_redirect(action) != FALSE && navigationId != 0;
        bool userInitiated = webkit_navigation_action_is_user_gesture(action) != FALSE;
        bool reissue = !reissuedUri.empty() && reissuedUri == uri;
        const bool plain = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_OTHER;
        const bool own = plain && ownLoads > 0;
        if (own) {
            --ownLoads;
        }
        // The engine asks the same of a frame's load as of the page's and cannot tell them
        // apart here: a load of no one's asking (not ours, no user, no redirect) under a page
        // already shown is taken as its frame's. Should it turn out to be the page's own, its
        // start reports it then.
        if (!reissue && !own && plain && !userInitiated && !redirected && committed) {
            return true;
        }
        if (reissue) {
            // The same navigation again, now carrying the headers handlers asked for; the engine
            // begins it anew.
            reissuedUri.clear();
            began = false;
            return true;
        }
        if (!redirected) {
            if (navigationId != 0 && !began) {
                // The engine drops, without a word, a load that a newer one replaces before the
                // engine began it; a load it began ends through its own events.
                endReplacedNavigation();
            }
            navigationId = ++lastNavigationId;
            failed = false;
            began = false;
            committed = false;
            carriesExtraHeaders = false;
        }
        if (!events->onNavigationStarting(uri, userInitiated, redirected, navigationId)) {
            cancelledId = navigationId;
            return false;
        }
        HeaderList headers;
        events->onPageRequest(uri, &headers);
        // The engine would follow a redirect with the headers of the first request; a
        // navigation that carries extra headers is started again at each hop instead, with
        // exactly the headers the handlers gave for that hop.
        if ((!headers.empty() || (redirected && carriesExtraHeaders)) && pendingDataUri.empty()) {
            reissuedUri = uri;
            carriesExtraHeaders = !headers.empty();
            uint64_t keep = navigationId;
            later([this, uri, headers, keep]() {
                navigationId = keep;
                load(uri, headers);
            });
            ++ignoredLoads;
            return false;
        }
        return true;
    }

    // A page load that began without a navigation of its own (taken for a frame's when it was
    // decided): it is reported as it starts, and a refusal stops it.
    void startUnreportedNavigation() {
        if (navigationId != 0) {
            endReplacedNavigation();
        }
        navigationId = ++lastNavigationId;
        failed = false;
        committed = false;
        carriesExtraHeaders = false;
        if (!events->onNavigationStarting(utf16(webkit_web_view_get_uri(view)), false, false, navigationId)) {
            webkit_web_view_stop_loading(view);
        }
    }

    // Leaves the address of a page of text alone: it belongs to the load that replaces this one.
    void endReplacedNavigation() {
        uint64_t id = navigationId;
        navigationId = 0;
        events->onNavigationCompleted(id, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
    }

    void complete(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status) {
        if (navigationId == 0) {
            return;
        }
        uint64_t id = navigationId;
        navigationId = 0;
        currentDataUri = pendingDataUri;
        pendingDataUri.clear();
        events->onNavigationCompleted(id, success, status);
    }

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer data) {
        auto* page = static_cast<WebKitPage*>(data);
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
            if (page->decideNavigation(WEBKIT_NAVIGATION_POLICY_DECISION(decision))) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
                if (page->cancelledId != 0) {
                    uint64_t id = page->cancelledId;
                    page->cancelledId = 0;
                    page->navigationId = 0;
                    page->pendingDataUri.clear();
                    page->events->onNavigationCompleted(id, false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED);
                }
            }
            return TRUE;
        }
        if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            std::u16string uri = utf16(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
            page->events->onNewWindowRequested(uri, webkit_navigation_action_is_user_gesture(action) != FALSE);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }

    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* page = static_cast<WebKitPage*>(data);
        if (event == WEBKIT_LOAD_STARTED) {
            if (page->began) {
                page->startUnreportedNavigation();
            }
            page->began = true;
        } else if (event == WEBKIT_LOAD_COMMITTED) {
            page->committed = true;
            page->events->onSourceChanged(true);
            page->events->onContentLoading(page->navigationId);
        } else if (event == WEBKIT_LOAD_FINISHED) {
            // A load this page refused to replace it never commits; its end is not the page's.
            if (page->committed && !page->failed) {
                page->complete(true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN);
            }
        }
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, char*, GError* error, gpointer data) {
        auto* page = static_cast<WebKitPage*>(data);
        if (page->ignoredLoads > 0 && error != nullptr && error->domain == WEBKIT_POLICY_ERROR) {
            --page->ignoredLoads;
            return TRUE;
        }
        page->failed = true;
        page->complete(false, statusOfError(error));
        // The engine's own error page stays off, as the system asks of the browser.
        return TRUE;
    }

    static gboolean onTlsFailed(WebKitWebView*, char*, GTlsCertificate*, GTlsCertificateFlags flags, gpointer data) {
        auto* page = static_cast<WebKitPage*>(data);
        page->failed = true;
        page->complete(false, (flags & G_TLS_CERTIFICATE_EXPIRED) != 0 ? COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED
                              : (flags & G_TLS_CERTIFICATE_BAD_IDENTITY) != 0
                                  ? COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT
                              : (flags & G_TLS_CERTIFICATE_REVOKED) != 0 ? COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED
                                                                         : COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID);
        return TRUE;
    }

    static void onTitle(GObject*, GParamSpec*, gpointer data) { static_cast<WebKitPage*>(data)->events->onTitleChanged(); }
    static void onHistory(WebKitBackForwardList*, WebKitBackForwardListItem*, gpointer, gpointer data) {
        static_cast<WebKitPage*>(data)->events->onHistoryChanged();
    }
    static GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
        std::u16string uri = utf16(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
        static_cast<WebKitPage*>(data)->events->onNewWindowRequested(
            uri, webkit_navigation_action_is_user_gesture(action) != FALSE);
        return nullptr;
    }
    static void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer data) {
        auto* page = static_cast<WebKitPage*>(data);
        if (webkit_download_get_web_view(download) == page->view) {
            g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), page);
            // The download may outlive the page: it lets go of the page when the page goes.
            std::shared_ptr<bool> living = page->alive;
            g_object_set_data_full(G_OBJECT(download), "brelo-page-alive", new std::shared_ptr<bool>(living),
                                   [](gpointer held) { delete static_cast<std::shared_ptr<bool>*>(held); });
        }
    }
    static gboolean onDecideDestination(WebKitDownload* download, char* suggestedName, gpointer data) {
        auto* living = static_cast<std::shared_ptr<bool>*>(g_object_get_data(G_OBJECT(download), "brelo-page-alive"));
        if (living == nullptr || !**living) {
            webkit_download_cancel(download);
            return TRUE;
        }
        auto* page = static_cast<WebKitPage*>(data);
        WebKitURIResponse* response = webkit_download_get_response(download);
        std::u16string uri = utf16(webkit_uri_request_get_uri(webkit_download_get_request(download)));
        std::u16string mimeType = response != nullptr ? utf16(webkit_uri_response_get_mime_type(response)) : u"";
        int64_t length = response != nullptr ? static_cast<int64_t>(webkit_uri_response_get_content_length(response)) : 0;
        if (page->events->onDownloadStarting(uri, mimeType, length, utf16(suggestedName))) {
            webkit_download_cancel(download);
            return TRUE;
        }
        return FALSE;
    }
    static void onScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
        auto* page = static_cast<WebKitPage*>(data);
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        char* json = jsc_value_to_string(value);
        page->events->onWebMessage(page->getSource(), utf16(json));
        g_free(json);
    }
    static void onScriptDone(GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<PendingScript> pending(static_cast<PendingScript*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
        if (!*pending->alive) {
            if (error != nullptr) {
                g_error_free(error);
            }
            if (value != nullptr) {
                g_object_unref(value);
            }
            return;
        }
        if (value == nullptr) {
            g_error_free(error);
            pending->callback(E_FAIL, u"null");
            return;
        }
        char* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
        std::u16string text = json != nullptr ? utf16(json) : u"null";
        g_free(json);
        g_object_unref(value);
        pending->callback(S_OK, text);
    }

    PageEvents* events;
    WebKitWebContext* context;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    WebKitUserContentManager* content = nullptr;
    WebKitWebView* view = nullptr;
    GtkWidget* plug = nullptr;
    uint64_t navigationId = 0;
    uint64_t cancelledId = 0;
    bool failed = false;
    bool began = false;
    bool committed = false;
    bool carriesExtraHeaders = false;
    // Loads this page asked the engine for whose navigation decision is still to come.
    int ownLoads = 0;
    // Loads refused so that they start again with their headers; their interruption is no failure.
    int ignoredLoads = 0;
    std::u16string reissuedUri;
    std::u16string pendingDataUri;
    std::u16string currentDataUri;

    static uint64_t lastNavigationId;
};

uint64_t WebKitPage::lastNavigationId = 0;

WebKitBrowserEngine::WebKitBrowserEngine() : state(std::make_unique<State>()) {}

WebKitBrowserEngine::~WebKitBrowserEngine() = default;

HRESULT WebKitBrowserEngine::open(const std::u16string& userDataFolder) {
    if (state->context != nullptr) {
        return S_OK;
    }
    if (userDataFolder.empty()) {
        return E_INVALIDARG;
    }
    std::string folder = utf8(userDataFolder);
    std::string cache = folder + "/cache";
    state->data = webkit_website_data_manager_new("base-data-directory", folder.c_str(), "base-cache-directory",
                                                  cache.c_str(), nullptr);
    state->context = webkit_web_context_new_with_website_data_manager(state->data);
    state->cookies = webkit_website_data_manager_get_cookie_manager(state->data);
    std::string cookieFile = folder + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(state->cookies, cookieFile.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    webkit_cookie_manager_set_accept_policy(state->cookies, WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY);
    return S_OK;
}

std::unique_ptr<webview2::BrowserPage> WebKitBrowserEngine::createPage(HWND browserWindow, PageEvents* events) {
    if (state->context == nullptr) {
        return nullptr;
    }
    return std::make_unique<WebKitPage>(state->context, browserWindow, events);
}

void WebKitBrowserEngine::getCookies(const std::u16string&,
                                     std::function<void(HRESULT, std::vector<CookieData>)> done) {
    if (state->cookies == nullptr) {
        done(E_FAIL, {});
        return;
    }
    using Done = std::function<void(HRESULT, std::vector<CookieData>)>;
    webkit_cookie_manager_get_all_cookies(
        state->cookies, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Done> callback(static_cast<Done*>(data));
            GError* error = nullptr;
            GList* list = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, &error);
            if (error != nullptr) {
                g_error_free(error);
                (*callback)(E_FAIL, {});
                return;
            }
            std::vector<CookieData> cookies;
            for (GList* entry = list; entry != nullptr; entry = entry->next) {
                cookies.push_back(cookieDataOf(static_cast<SoupCookie*>(entry->data)));
            }
            g_list_free_full(list, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
            (*callback)(S_OK, std::move(cookies));
        },
        new Done(std::move(done)));
}

HRESULT WebKitBrowserEngine::addOrUpdateCookie(const CookieData& cookie) {
    if (state->cookies == nullptr) {
        return E_FAIL;
    }
    SoupCookie* made = makeSoupCookie(cookie);
    webkit_cookie_manager_add_cookie(state->cookies, made, nullptr, nullptr, nullptr);
    soup_cookie_free(made);
    return S_OK;
}

HRESULT WebKitBrowserEngine::deleteCookie(const CookieData& cookie) {
    if (state->cookies == nullptr) {
        return E_FAIL;
    }
    SoupCookie* made = makeSoupCookie(cookie);
    webkit_cookie_manager_delete_cookie(state->cookies, made, nullptr, nullptr, nullptr);
    soup_cookie_free(made);
    return S_OK;
}

HRESULT WebKitBrowserEngine::deleteAllCookies() {
    if (state->data == nullptr) {
        return E_FAIL;
    }
    webkit_website_data_manager_clear(state->data, WEBKIT_WEBSITE_DATA_COOKIES, 0, nullptr, nullptr, nullptr);
    return S_OK;
}

}  // namespace compat::gtk
