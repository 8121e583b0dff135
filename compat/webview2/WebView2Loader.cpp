#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compat/webview2/BrowserEngine.h"
#include "compat/webview2/ComObject.h"
#include "compat/webview2/Dispatcher.h"
#include "compat/win32/Window.h"

namespace compat::webview2 {

namespace {

BrowserEngine* installedEngine = nullptr;

constexpr HRESULT kNoRuntime = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
// What the platform answers for calls on a browser whose controller was closed.
constexpr HRESULT kClosed = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

HRESULT copyOut(const std::u16string& text, LPWSTR* out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc((text.size() + 1) * sizeof(WCHAR)));
    if (copy == nullptr) {
        return E_OUTOFMEMORY;
    }
    std::copy(text.begin(), text.end(), copy);
    copy[text.size()] = 0;
    *out = copy;
    return S_OK;
}

std::u16string textOf(LPCWSTR text) {
    return text != nullptr ? std::u16string(text) : std::u16string();
}

template <typename T>
HRESULT hand(T* object, T** out) {
    if (out == nullptr) {
        return E_POINTER;
    }
    object->AddRef();
    *out = object;
    return S_OK;
}

bool sameName(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

// Handlers of one event, by token, in registration order.
template <typename Handler>
class HandlerList {
public:
    HRESULT add(Handler* handler, EventRegistrationToken* token, int64_t* nextToken) {
        if (handler == nullptr || token == nullptr) {
            return E_POINTER;
        }
        token->value = ++*nextToken;
        handlers.emplace_back(token->value, ComPtr<Handler>(handler));
        return S_OK;
    }
    HRESULT remove(EventRegistrationToken token) {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(),
                                      [&](const auto& entry) { return entry.first == token.value; }),
                       handlers.end());
        return S_OK;
    }
    template <typename Args>
    void invoke(ICoreWebView2* sender, Args* args) {
        // A handler may remove handlers while it runs; the copy keeps them alive.
        auto current = handlers;
        for (auto& entry : current) {
            entry.second->Invoke(sender, args);
        }
    }
    void clear() { handlers.clear(); }

private:
    std::vector<std::pair<int64_t, ComPtr<Handler>>> handlers;
};

class HttpRequestHeaders final : public ComImpl<ICoreWebView2HttpRequestHeaders> {
public:
    explicit HttpRequestHeaders(HeaderList* list) : list(list) {}

    HRESULT GetHeader(LPCWSTR name, LPWSTR* value) override {
        for (const auto& header : *list) {
            if (sameName(header.first, textOf(name))) {
                return copyOut(header.second, value);
            }
        }
        return kNotFound;
    }
    HRESULT SetHeader(LPCWSTR name, LPCWSTR value) override {
        if (name == nullptr || value == nullptr) {
            return E_INVALIDARG;
        }
        for (auto& header : *list) {
            if (sameName(header.first, name)) {
                header.second = value;
                return S_OK;
            }
        }
        list->emplace_back(name, value);
        return S_OK;
    }
    HRESULT RemoveHeader(LPCWSTR name) override {
        list->erase(std::remove_if(list->begin(), list->end(),
                                   [&](const auto& header) { return sameName(header.first, textOf(name)); }),
                    list->end());
        return S_OK;
    }

private:
    HeaderList* list;
};

class WebResourceRequest final : public ComImpl<ICoreWebView2WebResourceRequest> {
public:
    WebResourceRequest(std::u16string uri, HeaderList* headers) : uri(std::move(uri)), headers(headers) {}
    HRESULT get_Uri(LPWSTR* out) override { return copyOut(uri, out); }
    HRESULT get_Method(LPWSTR* out) override { return copyOut(u"GET", out); }
    HRESULT get_Headers(ICoreWebView2HttpRequestHeaders** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = new HttpRequestHeaders(headers);
        return S_OK;
    }

private:
    std::u16string uri;
    HeaderList* headers;
};

class NavigationStartingArgs final : public ComImpl<ICoreWebView2NavigationStartingEventArgs> {
public:
    NavigationStartingArgs(std::u16string uri, bool userInitiated, bool redirected, uint64_t navigationId)
        : uri(std::move(uri)), userInitiated(userInitiated), redirected(redirected), navigationId(navigationId) {}
    HRESULT get_Uri(LPWSTR* out) override { return copyOut(uri, out); }
    HRESULT get_IsUserInitiated(BOOL* out) override { return put(out, userInitiated); }
    HRESULT get_IsRedirected(BOOL* out) override { return put(out, redirected); }
    HRESULT get_RequestHeaders(ICoreWebView2HttpRequestHeaders** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = new HttpRequestHeaders(&headers);
        return S_OK;
    }
    HRESULT get_Cancel(BOOL* out) override { return put(out, cancel); }
    HRESULT put_Cancel(BOOL value) override {
        cancel = value != FALSE;
        return S_OK;
    }
    HRESULT get_NavigationId(uint64_t* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = navigationId;
        return S_OK;
    }
    bool isCancelled() const { return cancel; }

    static HRESULT put(BOOL* out, bool value) {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = value ? TRUE : FALSE;
        return S_OK;
    }

private:
    std::u16string uri;
    bool userInitiated;
    bool redirected;
    uint64_t navigationId;
    bool cancel = false;
    HeaderList headers;
};

HRESULT putBool(BOOL* out, bool value) {
    return NavigationStartingArgs::put(out, value);
}

HRESULT putId(uint64_t* out, uint64_t value) {
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = value;
    return S_OK;
}

class NavigationCompletedArgs final : public ComImpl<ICoreWebView2NavigationCompletedEventArgs> {
public:
    NavigationCompletedArgs(uint64_t navigationId, bool success, COREWEBVIEW2_WEB_ERROR_STATUS status)
        : navigationId(navigationId), success(success), status(status) {}
    HRESULT get_IsSuccess(BOOL* out) override { return putBool(out, success); }
    HRESULT get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = status;
        return S_OK;
    }
    HRESULT get_NavigationId(uint64_t* out) override { return putId(out, navigationId); }

private:
    uint64_t navigationId;
    bool success;
    COREWEBVIEW2_WEB_ERROR_STATUS status;
};

class SourceChangedArgs final : public ComImpl<ICoreWebView2SourceChangedEventArgs> {
public:
    explicit SourceChangedArgs(bool newDocument) : newDocument(newDocument) {}
    HRESULT get_IsNewDocument(BOOL* out) override { return putBool(out, newDocument); }

private:
    bool newDocument;
};

class ContentLoadingArgs final : public ComImpl<ICoreWebView2ContentLoadingEventArgs> {
public:
    explicit ContentLoadingArgs(uint64_t navigationId) : navigationId(navigationId) {}
    HRESULT get_IsErrorPage(BOOL* out) override { return putBool(out, false); }
    HRESULT get_NavigationId(uint64_t* out) override { return putId(out, navigationId); }

private:
    uint64_t navigationId;
};

class NewWindowRequestedArgs final : public ComImpl<ICoreWebView2NewWindowRequestedEventArgs> {
public:
    NewWindowRequestedArgs(std::u16string uri, bool userInitiated) : uri(std::move(uri)), userInitiated(userInitiated) {}
    HRESULT get_Uri(LPWSTR* out) override { return copyOut(uri, out); }
    HRESULT get_IsUserInitiated(BOOL* out) override { return putBool(out, userInitiated); }
    HRESULT get_Handled(BOOL* out) override { return putBool(out, handled); }
    HRESULT put_Handled(BOOL value) override {
        handled = value != FALSE;
        return S_OK;
    }
    bool isHandled() const { return handled; }

private:
    std::u16string uri;
    bool userInitiated;
    bool handled = false;
};

class WebResourceRequestedArgs final : public ComImpl<ICoreWebView2WebResourceRequestedEventArgs> {
public:
    WebResourceRequestedArgs(std::u16string uri, HeaderList* headers)
        : request(new WebResourceRequest(std::move(uri), headers)) {
        request->Release();
    }
    HRESULT get_Request(ICoreWebView2WebResourceRequest** out) override { return hand(request.get(), out); }
    HRESULT get_Response(ICoreWebView2WebResourceResponse** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = response.get();
        if (*out != nullptr) {
            (*out)->AddRef();
        }
        return S_OK;
    }
    HRESULT put_Response(ICoreWebView2WebResourceResponse* value) override {
        response = ComPtr<ICoreWebView2WebResourceResponse>(value);
        return S_OK;
    }
    HRESULT get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
        return S_OK;
    }

private:
    ComPtr<ICoreWebView2WebResourceRequest> request;
    ComPtr<ICoreWebView2WebResourceResponse> response;
};

class DownloadStartingArgs final : public ComImpl<ICoreWebView2DownloadStartingEventArgs> {
public:
    DownloadStartingArgs(std::u16string uri, std::u16string mimeType, int64_t totalBytes, std::u16string path)
        : uri(std::move(uri)), mimeType(std::move(mimeType)), totalBytes(totalBytes), path(std::move(path)) {}
    HRESULT get_Uri(LPWSTR* out) override { return copyOut(uri, out); }
    HRESULT get_MimeType(LPWSTR* out) override { return copyOut(mimeType, out); }
    HRESULT get_TotalBytesToReceive(int64_t* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = totalBytes;
        return S_OK;
    }
    HRESULT get_ResultFilePath(LPWSTR* out) override { return copyOut(path, out); }
    HRESULT get_Cancel(BOOL* out) override { return putBool(out, cancel); }
    HRESULT put_Cancel(BOOL value) override {
        cancel = value != FALSE;
        return S_OK;
    }
    bool isCancelled() const { return cancel; }

private:
    std::u16string uri;
    std::u16string mimeType;
    int64_t totalBytes;
    std::u16string path;
    bool cancel = false;
};

class WebMessageReceivedArgs final : public ComImpl<ICoreWebView2WebMessageReceivedEventArgs> {
public:
    WebMessageReceivedArgs(std::u16string source, std::u16string json)
        : source(std::move(source)), json(std::move(json)) {}
    HRESULT get_Source(LPWSTR* out) override { return copyOut(source, out); }
    HRESULT get_WebMessageAsJson(LPWSTR* out) override { return copyOut(json, out); }
    HRESULT TryGetWebMessageAsString(LPWSTR* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        // Only a JSON string without escapes is read back as plain text here; the
        // system's pages post plain strings.
        if (json.size() < 2 || json.front() != u'"' || json.back() != u'"' ||
            json.find(u'\\') != std::u16string::npos) {
            *out = nullptr;
            return E_INVALIDARG;
        }
        return copyOut(json.substr(1, json.size() - 2), out);
    }

private:
    std::u16string source;
    std::u16string json;
};

class Settings final : public ComImpl<ICoreWebView2Settings> {
public:
#define BRELO_WEBVIEW2_SETTING(Name, initial)                       \
    HRESULT get_##Name(BOOL* out) override { return putBool(out, Name); } \
    HRESULT put_##Name(BOOL value) override {                       \
        Name = value != FALSE;                                      \
        return S_OK;                                                \
    }                                                               \
    bool Name = initial;
    BRELO_WEBVIEW2_SETTING(IsScriptEnabled, true)
    BRELO_WEBVIEW2_SETTING(IsWebMessageEnabled, true)
    BRELO_WEBVIEW2_SETTING(AreDefaultScriptDialogsEnabled, true)
    BRELO_WEBVIEW2_SETTING(IsStatusBarEnabled, true)
    BRELO_WEBVIEW2_SETTING(AreDevToolsEnabled, true)
    BRELO_WEBVIEW2_SETTING(AreDefaultContextMenusEnabled, true)
    BRELO_WEBVIEW2_SETTING(AreHostObjectsAllowed, true)
    BRELO_WEBVIEW2_SETTING(IsZoomControlEnabled, true)
    BRELO_WEBVIEW2_SETTING(IsBuiltInErrorPageEnabled, true)
#undef BRELO_WEBVIEW2_SETTING
};

class Cookie final : public ComImpl<ICoreWebView2Cookie> {
public:
    explicit Cookie(CookieData data) : data(std::move(data)) {}
    HRESULT get_Name(LPWSTR* out) override { return copyOut(data.name, out); }
    HRESULT get_Value(LPWSTR* out) override { return copyOut(data.value, out); }
    HRESULT put_Value(LPCWSTR value) override {
        data.value = textOf(value);
        return S_OK;
    }
    HRESULT get_Domain(LPWSTR* out) override { return copyOut(data.domain, out); }
    HRESULT get_Path(LPWSTR* out) override { return copyOut(data.path, out); }
    HRESULT get_Expires(double* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = data.expires;
        return S_OK;
    }
    HRESULT put_Expires(double value) override {
        data.expires = value;
        data.isSession = value < 0;
        return S_OK;
    }
    HRESULT get_IsHttpOnly(BOOL* out) override { return putBool(out, data.isHttpOnly); }
    HRESULT put_IsHttpOnly(BOOL value) override {
        data.isHttpOnly = value != FALSE;
        return S_OK;
    }
    HRESULT get_SameSite(int32_t* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = data.sameSite;
        return S_OK;
    }
    HRESULT put_SameSite(int32_t value) override {
        data.sameSite = value;
        return S_OK;
    }
    HRESULT get_IsSecure(BOOL* out) override { return putBool(out, data.isSecure); }
    HRESULT put_IsSecure(BOOL value) override {
        data.isSecure = value != FALSE;
        return S_OK;
    }
    HRESULT get_IsSession(BOOL* out) override { return putBool(out, data.isSession); }

    CookieData data;
};

class CookieList final : public ComImpl<ICoreWebView2CookieList> {
public:
    explicit CookieList(std::vector<CookieData> cookies) : cookies(std::move(cookies)) {}
    HRESULT get_Count(UINT* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = static_cast<UINT>(cookies.size());
        return S_OK;
    }
    HRESULT GetValueAtIndex(UINT index, ICoreWebView2Cookie** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (index >= cookies.size()) {
            return E_INVALIDARG;
        }
        *out = new Cookie(cookies[index]);
        return S_OK;
    }

private:
    std::vector<CookieData> cookies;
};

// Cookies made elsewhere are refused: only this manager's cookies carry their data.
const CookieData* cookieDataOf(ICoreWebView2Cookie* cookie) {
    auto* own = dynamic_cast<Cookie*>(cookie);
    return own != nullptr ? &own->data : nullptr;
}

class CookieManager final : public ComImpl<ICoreWebView2CookieManager> {
public:
    HRESULT CreateCookie(LPCWSTR name, LPCWSTR value, LPCWSTR domain, LPCWSTR path, ICoreWebView2Cookie** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (name == nullptr || value == nullptr || domain == nullptr || path == nullptr) {
            return E_INVALIDARG;
        }
        CookieData data;
        data.name = name;
        data.value = value;
        data.domain = domain;
        data.path = path;
        *out = new Cookie(std::move(data));
        return S_OK;
    }
    HRESULT GetCookies(LPCWSTR uri, ICoreWebView2GetCookiesCompletedHandler* handler) override {
        if (handler == nullptr) {
            return E_POINTER;
        }
        BrowserEngine* engine = getBrowserEngine();
        if (engine == nullptr) {
            return kNoRuntime;
        }
        ComPtr<ICoreWebView2GetCookiesCompletedHandler> held(handler);
        engine->getCookies(textOf(uri), [held](HRESULT result, std::vector<CookieData> cookies) {
            // Completions never run inside the call that asked for them.
            postLater([held, result, cookies = std::move(cookies)]() mutable {
                CookieList* made = new CookieList(std::move(cookies));
                held->Invoke(result, result == S_OK ? made : nullptr);
                made->Release();
            });
        });
        return S_OK;
    }
    HRESULT AddOrUpdateCookie(ICoreWebView2Cookie* cookie) override { return withData(cookie, &BrowserEngine::addOrUpdateCookie); }
    HRESULT DeleteCookie(ICoreWebView2Cookie* cookie) override { return withData(cookie, &BrowserEngine::deleteCookie); }
    HRESULT DeleteAllCookies() override {
        BrowserEngine* engine = getBrowserEngine();
        return engine != nullptr ? engine->deleteAllCookies() : kNoRuntime;
    }

private:
    HRESULT withData(ICoreWebView2Cookie* cookie, HRESULT (BrowserEngine::*operation)(const CookieData&)) {
        const CookieData* data = cookie != nullptr ? cookieDataOf(cookie) : nullptr;
        if (data == nullptr) {
            return E_INVALIDARG;
        }
        BrowserEngine* engine = getBrowserEngine();
        return engine != nullptr ? (engine->*operation)(*data) : kNoRuntime;
    }
};

class WebView final : public ComImpl<ICoreWebView2_22>, public PageEvents {
public:
    explicit WebView(HWND browserWindow) : settings(new Settings()), cookieManager(new CookieManager()) {
        settings->Release();
        cookieManager->Release();
        page = getBrowserEngine()->createPage(browserWindow, this);
    }

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object != nullptr && (iid == IID_ICoreWebView2_4 || iid == IID_ICoreWebView2_22)) {
            *object = static_cast<ICoreWebView2_22*>(this);
            AddRef();
            return S_OK;
        }
        return ComImpl<ICoreWebView2_22>::QueryInterface(iid, object);
    }

    void close() {
        if (dispatching > 0 && page) {
            // Closed from a handler while the page reports: the page's own code is still on
            // the stack, so it goes once that code has returned.
            page->detach();
            std::shared_ptr<BrowserPage> retired(std::move(page));
            ComPtr<WebView> keep(this);
            postLater([retired, keep]() {});
        }
        page.reset();
        navigationStarting.clear();
        contentLoading.clear();
        sourceChanged.clear();
        historyChanged.clear();
        navigationCompleted.clear();
        newWindowRequested.clear();
        webResourceRequested.clear();
        documentTitleChanged.clear();
        webMessageReceived.clear();
        downloadStarting.clear();
    }
    BrowserPage* getPage() const { return page.get(); }

    HRESULT get_Settings(ICoreWebView2Settings** out) override { return hand<ICoreWebView2Settings>(settings.get(), out); }
    HRESULT get_Source(LPWSTR* out) override { return page ? copyOut(page->getSource(), out) : kClosed; }
    HRESULT Navigate(LPCWSTR uri) override {
        if (!page) {
            return kClosed;
        }
        if (uri == nullptr || *uri == 0) {
            return E_INVALIDARG;
        }
        page->navigate(uri);
        return S_OK;
    }
    HRESULT NavigateToString(LPCWSTR html) override {
        if (!page) {
            return kClosed;
        }
        if (html == nullptr) {
            return E_INVALIDARG;
        }
        page->navigateToString(html);
        return S_OK;
    }
    HRESULT ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler* handler) override {
        if (!page) {
            return kClosed;
        }
        if (script == nullptr) {
            return E_INVALIDARG;
        }
        ComPtr<ICoreWebView2ExecuteScriptCompletedHandler> held(handler);
        bool enabled = settings->IsScriptEnabled;
        if (!enabled) {
            postLater([held]() {
                if (held) {
                    held->Invoke(S_OK, u"null");
                }
            });
            return S_OK;
        }
        page->executeScript(script, [held](HRESULT result, const std::u16string& json) {
            if (held) {
                held->Invoke(result, result == S_OK ? json.c_str() : u"null");
            }
        });
        return S_OK;
    }
    HRESULT CallDevToolsProtocolMethod(LPCWSTR method, LPCWSTR,
                                       ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) override {
        if (!page) {
            return kClosed;
        }
        ComPtr<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler> held(handler);
        // Only the forced reload is served; any other method is unknown to the stand-in.
        bool reload = textOf(method) == u"Page.reload";
        if (reload) {
            page->reloadBypassingCache();
        }
        postLater([held, reload]() {
            if (held) {
                held->Invoke(reload ? S_OK : E_NOTIMPL, reload ? u"{}" : u"null");
            }
        });
        return S_OK;
    }
    HRESULT get_CanGoBack(BOOL* out) override { return page ? putBool(out, page->canGoBack()) : kClosed; }
    HRESULT get_CanGoForward(BOOL* out) override { return page ? putBool(out, page->canGoForward()) : kClosed; }
    HRESULT GoBack() override { return run(&BrowserPage::goBack); }
    HRESULT GoForward() override { return run(&BrowserPage::goForward); }
    HRESULT Reload() override { return run(&BrowserPage::reload); }
    HRESULT Stop() override { return run(&BrowserPage::stop); }
    HRESULT get_DocumentTitle(LPWSTR* out) override { return page ? copyOut(page->getTitle(), out) : kClosed; }
    HRESULT get_CookieManager(ICoreWebView2CookieManager** out) override {
        return hand<ICoreWebView2CookieManager>(cookieManager.get(), out);
    }
    HRESULT AddWebResourceRequestedFilterWithRequestSourceKinds(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT,
                                                                COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS) override {
        if (uri == nullptr) {
            return E_INVALIDARG;
        }
        filters.emplace_back(uri);
        return S_OK;
    }

#define BRELO_WEBVIEW2_EVENT(Name, Handler)                                                  \
    HRESULT add_##Name(Handler* handler, EventRegistrationToken* token) override {           \
        return Name##Handlers().add(handler, token, &nextToken);                            \
    }                                                                                        \
    HRESULT remove_##Name(EventRegistrationToken token) override { return Name##Handlers().remove(token); }
    BRELO_WEBVIEW2_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler)
    BRELO_WEBVIEW2_EVENT(ContentLoading, ICoreWebView2ContentLoadingEventHandler)
    BRELO_WEBVIEW2_EVENT(SourceChanged, ICoreWebView2SourceChangedEventHandler)
    BRELO_WEBVIEW2_EVENT(HistoryChanged, ICoreWebView2HistoryChangedEventHandler)
    BRELO_WEBVIEW2_EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler)
    BRELO_WEBVIEW2_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler)
    BRELO_WEBVIEW2_EVENT(WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler)
    BRELO_WEBVIEW2_EVENT(DocumentTitleChanged, ICoreWebView2DocumentTitleChangedEventHandler)
    BRELO_WEBVIEW2_EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler)
    BRELO_WEBVIEW2_EVENT(DownloadStarting, ICoreWebView2DownloadStartingEventHandler)
#undef BRELO_WEBVIEW2_EVENT

    bool onNavigationStarting(const std::u16string& uri, bool userInitiated, bool redirected,
                              uint64_t navigationId) override {
        DispatchScope scope(&dispatching);
        ComPtr<WebView> keep(this);
        auto* args = new NavigationStartingArgs(uri, userInitiated, redirected, navigationId);
        navigationStarting.invoke(this, args);
        bool allowed = !args->isCancelled();
        args->Release();
        return allowed;
    }
    void onPageRequest(const std::u16string& uri, HeaderList* headers) override {
        DispatchScope scope(&dispatching);
        if (filters.empty()) {
            return;
        }
        ComPtr<WebView> keep(this);
        auto* args = new WebResourceRequestedArgs(uri, headers);
        webResourceRequested.invoke(this, args);
        args->Release();
    }
    void onSourceChanged(bool newDocument) override {
        DispatchScope scope(&dispatching);
        fire(sourceChanged, new SourceChangedArgs(newDocument));
    }
    void onContentLoading(uint64_t navigationId) override {
        DispatchScope scope(&dispatching);
        fire(contentLoading, new ContentLoadingArgs(navigationId));
    }
    void onNavigationCompleted(uint64_t navigationId, bool success, COREWEBVIEW2_WEB_ERROR_STATUS status) override {
        DispatchScope scope(&dispatching);
        fire(navigationCompleted, new NavigationCompletedArgs(navigationId, success, status));
    }
    void onHistoryChanged() override {
        DispatchScope scope(&dispatching);
        ComPtr<WebView> keep(this);
        historyChanged.invoke<IUnknown>(this, nullptr);
    }
    void onTitleChanged() override {
        DispatchScope scope(&dispatching);
        ComPtr<WebView> keep(this);
        documentTitleChanged.invoke<IUnknown>(this, nullptr);
    }
    bool onNewWindowRequested(const std::u16string& uri, bool userInitiated) override {
        DispatchScope scope(&dispatching);
        ComPtr<WebView> keep(this);
        auto* args = new NewWindowRequestedArgs(uri, userInitiated);
        newWindowRequested.invoke(this, args);
        bool handled = args->isHandled();
        args->Release();
        return handled;
    }
    void onWebMessage(const std::u16string& source, const std::u16string& json) override {
        DispatchScope scope(&dispatching);
        if (!settings->IsWebMessageEnabled) {
            return;
        }
        fire(webMessageReceived, new WebMessageReceivedArgs(source, json));
    }
    bool onDownloadStarting(const std::u16string& uri, const std::u16string& mimeType, int64_t totalBytes,
                            const std::u16string& resultFilePath) override {
        DispatchScope scope(&dispatching);
        ComPtr<WebView> keep(this);
        auto* args = new DownloadStartingArgs(uri, mimeType, totalBytes, resultFilePath);
        downloadStarting.invoke(this, args);
        bool cancelled = args->isCancelled();
        args->Release();
        return cancelled;
    }

private:
    struct DispatchScope {
        explicit DispatchScope(int* depth) : depth(depth) { ++*depth; }
        ~DispatchScope() { --*depth; }
        int* depth;
    };

    HandlerList<ICoreWebView2NavigationStartingEventHandler>& NavigationStartingHandlers() { return navigationStarting; }
    HandlerList<ICoreWebView2ContentLoadingEventHandler>& ContentLoadingHandlers() { return contentLoading; }
    HandlerList<ICoreWebView2SourceChangedEventHandler>& SourceChangedHandlers() { return sourceChanged; }
    HandlerList<ICoreWebView2HistoryChangedEventHandler>& HistoryChangedHandlers() { return historyChanged; }
    HandlerList<ICoreWebView2NavigationCompletedEventHandler>& NavigationCompletedHandlers() {
        return navigationCompleted;
    }
    HandlerList<ICoreWebView2NewWindowRequestedEventHandler>& NewWindowRequestedHandlers() { return newWindowRequested; }
    HandlerList<ICoreWebView2WebResourceRequestedEventHandler>& WebResourceRequestedHandlers() {
        return webResourceRequested;
    }
    HandlerList<ICoreWebView2DocumentTitleChangedEventHandler>& DocumentTitleChangedHandlers() {
        return documentTitleChanged;
    }
    HandlerList<ICoreWebView2WebMessageReceivedEventHandler>& WebMessageReceivedHandlers() { return webMessageReceived; }
    HandlerList<ICoreWebView2DownloadStartingEventHandler>& DownloadStartingHandlers() { return downloadStarting; }

    template <typename Handler, typename Args>
    void fire(HandlerList<Handler>& list, Args* args) {
        ComPtr<WebView> keep(this);
        list.invoke(this, args);
        args->Release();
    }

    HRESULT run(void (BrowserPage::*operation)()) {
        if (!page) {
            return kClosed;
        }
        (page.get()->*operation)();
        return S_OK;
    }

    ComPtr<Settings> settings;
    ComPtr<CookieManager> cookieManager;
    std::unique_ptr<BrowserPage> page;
    std::vector<std::u16string> filters;
    int64_t nextToken = 0;
    int dispatching = 0;
    HandlerList<ICoreWebView2NavigationStartingEventHandler> navigationStarting;
    HandlerList<ICoreWebView2ContentLoadingEventHandler> contentLoading;
    HandlerList<ICoreWebView2SourceChangedEventHandler> sourceChanged;
    HandlerList<ICoreWebView2HistoryChangedEventHandler> historyChanged;
    HandlerList<ICoreWebView2NavigationCompletedEventHandler> navigationCompleted;
    HandlerList<ICoreWebView2NewWindowRequestedEventHandler> newWindowRequested;
    HandlerList<ICoreWebView2WebResourceRequestedEventHandler> webResourceRequested;
    HandlerList<ICoreWebView2DocumentTitleChangedEventHandler> documentTitleChanged;
    HandlerList<ICoreWebView2WebMessageReceivedEventHandler> webMessageReceived;
    HandlerList<ICoreWebView2DownloadStartingEventHandler> downloadStarting;
};

LRESULT browserWindowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

HWND createBrowserWindow(HWND parent) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = browserWindowProcedure;
    windowClass.lpszClassName = kBrowserWindowClassName;
    // Registering again on a later controller fails harmlessly: the class stays.
    RegisterClassExW(&windowClass);
    return CreateWindowExW(0, kBrowserWindowClassName, u"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent, nullptr,
                           nullptr, nullptr);
}

class Controller final : public ComImpl<ICoreWebView2Controller4> {
public:
    explicit Controller(HWND parent) : parent(parent), browserWindow(createBrowserWindow(parent)) {
        webView = ComPtr<WebView>(new WebView(browserWindow));
        webView->Release();
    }
    ~Controller() { Close(); }

    HRESULT QueryInterface(const IID& iid, void** object) override {
        if (object != nullptr && iid == IID_ICoreWebView2Controller4) {
            *object = static_cast<ICoreWebView2Controller4*>(this);
            AddRef();
            return S_OK;
        }
        return ComImpl<ICoreWebView2Controller4>::QueryInterface(iid, object);
    }
    HRESULT get_IsVisible(BOOL* out) override { return putBool(out, visible); }
    HRESULT put_IsVisible(BOOL value) override {
        if (!webView) {
            return kClosed;
        }
        visible = value != FALSE;
        ShowWindow(browserWindow, visible ? SW_SHOW : SW_HIDE);
        place();
        return S_OK;
    }
    HRESULT get_Bounds(RECT* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = bounds;
        return S_OK;
    }
    HRESULT put_Bounds(RECT value) override {
        if (!webView) {
            return kClosed;
        }
        bounds = value;
        SetWindowPos(browserWindow, nullptr, bounds.left, bounds.top, std::max<LONG>(0, bounds.right - bounds.left),
                     std::max<LONG>(0, bounds.bottom - bounds.top), SWP_NOZORDER);
        place();
        return S_OK;
    }
    HRESULT get_ParentWindow(HWND* out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        *out = parent;
        return S_OK;
    }
    HRESULT Close() override {
        if (!webView) {
            return S_OK;
        }
        webView->close();
        webView.reset();
        if (IsWindow(browserWindow)) {
            DestroyWindow(browserWindow);
        }
        browserWindow = nullptr;
        return S_OK;
    }
    HRESULT get_CoreWebView2(ICoreWebView2** out) override {
        if (out == nullptr) {
            return E_POINTER;
        }
        if (!webView) {
            return kClosed;
        }
        *out = webView.get();
        webView->AddRef();
        return S_OK;
    }
    HRESULT get_AllowExternalDrop(BOOL* out) override { return putBool(out, allowExternalDrop); }
    HRESULT put_AllowExternalDrop(BOOL value) override {
        allowExternalDrop = value != FALSE;
        return S_OK;
    }

private:
    void place() {
        if (webView && webView->getPage() != nullptr) {
            webView->getPage()->updatePlacement(bounds, visible);
        }
    }

    HWND parent;
    HWND browserWindow;
    ComPtr<WebView> webView;
    RECT bounds{0, 0, 0, 0};
    bool visible = true;
    bool allowExternalDrop = true;
};

class Environment final : public ComImpl<ICoreWebView2Environment> {
public:
    HRESULT CreateCoreWebView2Controller(HWND parent,
                                         ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override {
        if (handler == nullptr) {
            return E_POINTER;
        }
        if (!IsWindow(parent)) {
            return E_INVALIDARG;
        }
        ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> held(handler);
        ComPtr<Environment> keep(this);
        postLater([held, keep, parent]() {
            if (getBrowserEngine() == nullptr || !IsWindow(parent)) {
                held->Invoke(E_ABORT, nullptr);
                return;
            }
            auto* controller = new Controller(parent);
            held->Invoke(S_OK, controller);
            controller->Release();
        });
        return S_OK;
    }
    HRESULT get_BrowserVersionString(LPWSTR* out) override {
        BrowserEngine* engine = getBrowserEngine();
        return engine != nullptr ? copyOut(engine->getVersion(), out) : kNoRuntime;
    }
};

std::vector<uint64_t> versionParts(const std::u16string& version, bool* valid) {
    std::vector<uint64_t> parts;
    uint64_t current = 0;
    bool digits = false;
    *valid = true;
    for (char16_t c : version) {
        if (c == u' ') {
            break;  // a channel name may follow the number
        }
        if (c == u'.') {
            *valid = *valid && digits;
            parts.push_back(current);
            current = 0;
            digits = false;
        } else if (c >= u'0' && c <= u'9') {
            current = current * 10 + static_cast<uint64_t>(c - u'0');
            digits = true;
        } else {
            *valid = false;
        }
    }
    *valid = *valid && digits;
    parts.push_back(current);
    return parts;
}

}  // namespace

void setBrowserEngine(BrowserEngine* engine) {
    installedEngine = engine;
}

BrowserEngine* getBrowserEngine() {
    return installedEngine;
}

}  // namespace compat::webview2

using compat::webview2::getBrowserEngine;

HRESULT GetAvailableCoreWebView2BrowserVersionString(LPCWSTR, LPWSTR* versionInfo) {
    if (versionInfo == nullptr) {
        return E_POINTER;
    }
    *versionInfo = nullptr;
    auto* engine = getBrowserEngine();
    if (engine == nullptr) {
        return compat::webview2::kNoRuntime;
    }
    return compat::webview2::copyOut(engine->getVersion(), versionInfo);
}

HRESULT CompareBrowserVersions(LPCWSTR version1, LPCWSTR version2, int* result) {
    if (version1 == nullptr || version2 == nullptr || result == nullptr) {
        return E_INVALIDARG;
    }
    bool valid1 = false;
    bool valid2 = false;
    auto parts1 = compat::webview2::versionParts(version1, &valid1);
    auto parts2 = compat::webview2::versionParts(version2, &valid2);
    if (!valid1 || !valid2) {
        return E_INVALIDARG;
    }
    size_t count = std::max(parts1.size(), parts2.size());
    parts1.resize(count, 0);
    parts2.resize(count, 0);
    *result = parts1 < parts2 ? -1 : parts1 == parts2 ? 0 : 1;
    return S_OK;
}

HRESULT CreateCoreWebView2EnvironmentWithOptions(LPCWSTR, LPCWSTR userDataFolder, ICoreWebView2EnvironmentOptions*,
                                                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    if (handler == nullptr) {
        return E_POINTER;
    }
    auto* engine = getBrowserEngine();
    if (engine == nullptr) {
        return compat::webview2::kNoRuntime;
    }
    HRESULT opened = engine->open(compat::webview2::textOf(userDataFolder));
    if (opened != S_OK) {
        return opened;
    }
    compat::ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> held(handler);
    compat::webview2::postLater([held]() {
        auto* environment = new compat::webview2::Environment();
        held->Invoke(S_OK, environment);
        environment->Release();
    });
    return S_OK;
}
