#pragma once

#include <cstdint>

#include "compat/win32/Com.h"
#include "compat/win32/Types.h"
#include "compat/win32/Window.h"

// The embedded browser's interfaces as the system calls them: the loader functions, the
// environment, the controller that places a browser in a host window, the browser with
// its events, its settings and its cookies. Signatures are simplified where no caller
// depends on the detail; interface versions are separate interfaces reached through
// QueryInterface. Completions and events arrive later on the thread that made the
// environment, never inside the call that caused them.

using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;

struct EventRegistrationToken {
    int64_t value;
};

enum COREWEBVIEW2_WEB_ERROR_STATUS : int32_t {
    COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN = 0,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT = 1,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED = 2,
    COREWEBVIEW2_WEB_ERROR_STATUS_CLIENT_CERTIFICATE_CONTAINS_ERRORS = 3,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_REVOKED = 4,
    COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_IS_INVALID = 5,
    COREWEBVIEW2_WEB_ERROR_STATUS_SERVER_UNREACHABLE = 6,
    COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT = 7,
    COREWEBVIEW2_WEB_ERROR_STATUS_ERROR_HTTP_INVALID_SERVER_RESPONSE = 8,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_ABORTED = 9,
    COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET = 10,
    COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED = 11,
    COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT = 12,
    COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED = 13,
    COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED = 14,
    COREWEBVIEW2_WEB_ERROR_STATUS_REDIRECT_FAILED = 15,
    COREWEBVIEW2_WEB_ERROR_STATUS_UNEXPECTED_ERROR = 16,
};

using COREWEBVIEW2_WEB_RESOURCE_CONTEXT = int32_t;
constexpr COREWEBVIEW2_WEB_RESOURCE_CONTEXT COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL = 0;
constexpr COREWEBVIEW2_WEB_RESOURCE_CONTEXT COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT = 1;
using COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS = uint32_t;
constexpr COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL =
    0xFFFFFFFF;

class ICoreWebView2;
class ICoreWebView2Controller;
class ICoreWebView2Environment;
class ICoreWebView2Cookie;
class ICoreWebView2CookieList;

// Interface identifiers, for QueryInterface of the later interface versions.
constexpr IID IID_ICoreWebView2_4 = {0x20d02d59, 0x6df2, 0x42dc, {0xbd, 0x06, 0xf9, 0x8a, 0x69, 0x4b, 0x13, 0x02}};
constexpr IID IID_ICoreWebView2_22 = {0xdb75dfc7, 0xa857, 0x4632, {0xa3, 0x98, 0x69, 0x69, 0xdd, 0xe2, 0x6c, 0x0a}};
constexpr IID IID_ICoreWebView2Controller4 = {0x97d418d5, 0xa426, 0x4e49,
                                              {0xa1, 0x51, 0xe1, 0xa1, 0x0f, 0x32, 0x7d, 0x9e}};

class ICoreWebView2EnvironmentOptions : public IUnknown {
public:
    virtual HRESULT get_AdditionalBrowserArguments(LPWSTR* value) = 0;
    virtual HRESULT put_AdditionalBrowserArguments(LPCWSTR value) = 0;
    virtual HRESULT get_Language(LPWSTR* value) = 0;
    virtual HRESULT put_Language(LPCWSTR value) = 0;
    virtual HRESULT get_TargetCompatibleBrowserVersion(LPWSTR* value) = 0;
    virtual HRESULT put_TargetCompatibleBrowserVersion(LPCWSTR value) = 0;
    virtual HRESULT get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL* allow) = 0;
    virtual HRESULT put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL allow) = 0;
};

class ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : public IUnknown {
public:
    virtual HRESULT Invoke(HRESULT result, ICoreWebView2Environment* environment) = 0;
};

class ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : public IUnknown {
public:
    virtual HRESULT Invoke(HRESULT result, ICoreWebView2Controller* controller) = 0;
};

class ICoreWebView2Environment : public IUnknown {
public:
    virtual HRESULT CreateCoreWebView2Controller(HWND parentWindow,
                                                 ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
    virtual HRESULT get_BrowserVersionString(LPWSTR* version) = 0;
};

class ICoreWebView2Controller : public IUnknown {
public:
    virtual HRESULT get_IsVisible(BOOL* visible) = 0;
    virtual HRESULT put_IsVisible(BOOL visible) = 0;
    virtual HRESULT get_Bounds(RECT* bounds) = 0;
    virtual HRESULT put_Bounds(RECT bounds) = 0;
    virtual HRESULT get_ParentWindow(HWND* parent) = 0;
    virtual HRESULT Close() = 0;
    virtual HRESULT get_CoreWebView2(ICoreWebView2** webView) = 0;
};

class ICoreWebView2Controller4 : public ICoreWebView2Controller {
public:
    virtual HRESULT get_AllowExternalDrop(BOOL* allow) = 0;
    virtual HRESULT put_AllowExternalDrop(BOOL allow) = 0;
};

class ICoreWebView2Settings : public IUnknown {
public:
    virtual HRESULT get_IsScriptEnabled(BOOL* value) = 0;
    virtual HRESULT put_IsScriptEnabled(BOOL value) = 0;
    virtual HRESULT get_IsWebMessageEnabled(BOOL* value) = 0;
    virtual HRESULT put_IsWebMessageEnabled(BOOL value) = 0;
    virtual HRESULT get_AreDefaultScriptDialogsEnabled(BOOL* value) = 0;
    virtual HRESULT put_AreDefaultScriptDialogsEnabled(BOOL value) = 0;
    virtual HRESULT get_IsStatusBarEnabled(BOOL* value) = 0;
    virtual HRESULT put_IsStatusBarEnabled(BOOL value) = 0;
    virtual HRESULT get_AreDevToolsEnabled(BOOL* value) = 0;
    virtual HRESULT put_AreDevToolsEnabled(BOOL value) = 0;
    virtual HRESULT get_AreDefaultContextMenusEnabled(BOOL* value) = 0;
    virtual HRESULT put_AreDefaultContextMenusEnabled(BOOL value) = 0;
    virtual HRESULT get_AreHostObjectsAllowed(BOOL* value) = 0;
    virtual HRESULT put_AreHostObjectsAllowed(BOOL value) = 0;
    virtual HRESULT get_IsZoomControlEnabled(BOOL* value) = 0;
    virtual HRESULT put_IsZoomControlEnabled(BOOL value) = 0;
    virtual HRESULT get_IsBuiltInErrorPageEnabled(BOOL* value) = 0;
    virtual HRESULT put_IsBuiltInErrorPageEnabled(BOOL value) = 0;
};

class ICoreWebView2HttpRequestHeaders : public IUnknown {
public:
    // S_OK with the value, or HRESULT_FROM_WIN32(ERROR_NOT_FOUND) without one.
    virtual HRESULT GetHeader(LPCWSTR name, LPWSTR* value) = 0;
    virtual HRESULT SetHeader(LPCWSTR name, LPCWSTR value) = 0;
    virtual HRESULT RemoveHeader(LPCWSTR name) = 0;
};

class ICoreWebView2WebResourceRequest : public IUnknown {
public:
    virtual HRESULT get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT get_Method(LPWSTR* method) = 0;
    virtual HRESULT get_Headers(ICoreWebView2HttpRequestHeaders** headers) = 0;
};

// A response a handler gives in place of the network's; the stand-in's engines do not
// serve such responses, so nothing here makes one.
class ICoreWebView2WebResourceResponse : public IUnknown {
public:
    virtual HRESULT get_StatusCode(int* statusCode) = 0;
};

class ICoreWebView2NavigationStartingEventArgs : public IUnknown {
public:
    virtual HRESULT get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT get_IsUserInitiated(BOOL* userInitiated) = 0;
    virtual HRESULT get_IsRedirected(BOOL* redirected) = 0;
    virtual HRESULT get_RequestHeaders(ICoreWebView2HttpRequestHeaders** headers) = 0;
    virtual HRESULT get_Cancel(BOOL* cancel) = 0;
    virtual HRESULT put_Cancel(BOOL cancel) = 0;
    virtual HRESULT get_NavigationId(uint64_t* navigationId) = 0;
};

class ICoreWebView2NavigationCompletedEventArgs : public IUnknown {
public:
    virtual HRESULT get_IsSuccess(BOOL* success) = 0;
    virtual HRESULT get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* status) = 0;
    virtual HRESULT get_NavigationId(uint64_t* navigationId) = 0;
};

class ICoreWebView2SourceChangedEventArgs : public IUnknown {
public:
    virtual HRESULT get_IsNewDocument(BOOL* isNewDocument) = 0;
};

class ICoreWebView2ContentLoadingEventArgs : public IUnknown {
public:
    virtual HRESULT get_IsErrorPage(BOOL* isErrorPage) = 0;
    virtual HRESULT get_NavigationId(uint64_t* navigationId) = 0;
};

class ICoreWebView2NewWindowRequestedEventArgs : public IUnknown {
public:
    virtual HRESULT get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT get_IsUserInitiated(BOOL* userInitiated) = 0;
    virtual HRESULT get_Handled(BOOL* handled) = 0;
    virtual HRESULT put_Handled(BOOL handled) = 0;
};

class ICoreWebView2WebResourceRequestedEventArgs : public IUnknown {
public:
    virtual HRESULT get_Request(ICoreWebView2WebResourceRequest** request) = 0;
    virtual HRESULT get_Response(ICoreWebView2WebResourceResponse** response) = 0;
    virtual HRESULT put_Response(ICoreWebView2WebResourceResponse* response) = 0;
    virtual HRESULT get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) = 0;
};

// The download's details are read from the event itself (the platform reaches them
// through a download operation object; nothing here depends on that object).
class ICoreWebView2DownloadStartingEventArgs : public IUnknown {
public:
    virtual HRESULT get_Uri(LPWSTR* uri) = 0;
    virtual HRESULT get_MimeType(LPWSTR* mimeType) = 0;
    virtual HRESULT get_TotalBytesToReceive(int64_t* totalBytes) = 0;
    virtual HRESULT get_ResultFilePath(LPWSTR* path) = 0;
    virtual HRESULT get_Cancel(BOOL* cancel) = 0;
    virtual HRESULT put_Cancel(BOOL cancel) = 0;
};

class ICoreWebView2WebMessageReceivedEventArgs : public IUnknown {
public:
    virtual HRESULT get_Source(LPWSTR* source) = 0;
    virtual HRESULT get_WebMessageAsJson(LPWSTR* json) = 0;
    // E_INVALIDARG when the message is not a string.
    virtual HRESULT TryGetWebMessageAsString(LPWSTR* text) = 0;
};

template <typename Args>
class ICoreWebView2EventHandler : public IUnknown {
public:
    virtual HRESULT Invoke(ICoreWebView2* sender, Args* args) = 0;
};

using ICoreWebView2NavigationStartingEventHandler = ICoreWebView2EventHandler<ICoreWebView2NavigationStartingEventArgs>;
using ICoreWebView2NavigationCompletedEventHandler =
    ICoreWebView2EventHandler<ICoreWebView2NavigationCompletedEventArgs>;
using ICoreWebView2SourceChangedEventHandler = ICoreWebView2EventHandler<ICoreWebView2SourceChangedEventArgs>;
using ICoreWebView2ContentLoadingEventHandler = ICoreWebView2EventHandler<ICoreWebView2ContentLoadingEventArgs>;
using ICoreWebView2NewWindowRequestedEventHandler =
    ICoreWebView2EventHandler<ICoreWebView2NewWindowRequestedEventArgs>;
using ICoreWebView2WebResourceRequestedEventHandler =
    ICoreWebView2EventHandler<ICoreWebView2WebResourceRequestedEventArgs>;
using ICoreWebView2DownloadStartingEventHandler = ICoreWebView2EventHandler<ICoreWebView2DownloadStartingEventArgs>;
using ICoreWebView2WebMessageReceivedEventHandler =
    ICoreWebView2EventHandler<ICoreWebView2WebMessageReceivedEventArgs>;
// The history and title events carry no arguments.
using ICoreWebView2HistoryChangedEventHandler = ICoreWebView2EventHandler<IUnknown>;
using ICoreWebView2DocumentTitleChangedEventHandler = ICoreWebView2EventHandler<IUnknown>;

class ICoreWebView2ExecuteScriptCompletedHandler : public IUnknown {
public:
    virtual HRESULT Invoke(HRESULT errorCode, LPCWSTR resultObjectAsJson) = 0;
};

class ICoreWebView2CallDevToolsProtocolMethodCompletedHandler : public IUnknown {
public:
    virtual HRESULT Invoke(HRESULT errorCode, LPCWSTR returnObjectAsJson) = 0;
};

class ICoreWebView2GetCookiesCompletedHandler : public IUnknown {
public:
    virtual HRESULT Invoke(HRESULT result, ICoreWebView2CookieList* cookies) = 0;
};

class ICoreWebView2Cookie : public IUnknown {
public:
    virtual HRESULT get_Name(LPWSTR* name) = 0;
    virtual HRESULT get_Value(LPWSTR* value) = 0;
    virtual HRESULT put_Value(LPCWSTR value) = 0;
    virtual HRESULT get_Domain(LPWSTR* domain) = 0;
    virtual HRESULT get_Path(LPWSTR* path) = 0;
    // Seconds since 1970 UTC; -1 for a session cookie.
    virtual HRESULT get_Expires(double* expires) = 0;
    virtual HRESULT put_Expires(double expires) = 0;
    virtual HRESULT get_IsHttpOnly(BOOL* httpOnly) = 0;
    virtual HRESULT put_IsHttpOnly(BOOL httpOnly) = 0;
    virtual HRESULT get_SameSite(int32_t* sameSite) = 0;
    virtual HRESULT put_SameSite(int32_t sameSite) = 0;
    virtual HRESULT get_IsSecure(BOOL* secure) = 0;
    virtual HRESULT put_IsSecure(BOOL secure) = 0;
    virtual HRESULT get_IsSession(BOOL* session) = 0;
};

class ICoreWebView2CookieList : public IUnknown {
public:
    virtual HRESULT get_Count(UINT* count) = 0;
    virtual HRESULT GetValueAtIndex(UINT index, ICoreWebView2Cookie** cookie) = 0;
};

class ICoreWebView2CookieManager : public IUnknown {
public:
    virtual HRESULT CreateCookie(LPCWSTR name, LPCWSTR value, LPCWSTR domain, LPCWSTR path,
                                 ICoreWebView2Cookie** cookie) = 0;
    // An empty uri lists every cookie.
    virtual HRESULT GetCookies(LPCWSTR uri, ICoreWebView2GetCookiesCompletedHandler* handler) = 0;
    virtual HRESULT AddOrUpdateCookie(ICoreWebView2Cookie* cookie) = 0;
    virtual HRESULT DeleteCookie(ICoreWebView2Cookie* cookie) = 0;
    virtual HRESULT DeleteAllCookies() = 0;
};

class ICoreWebView2 : public IUnknown {
public:
    virtual HRESULT get_Settings(ICoreWebView2Settings** settings) = 0;
    virtual HRESULT get_Source(LPWSTR* uri) = 0;
    virtual HRESULT Navigate(LPCWSTR uri) = 0;
    virtual HRESULT NavigateToString(LPCWSTR htmlContent) = 0;
    virtual HRESULT add_NavigationStarting(ICoreWebView2NavigationStartingEventHandler* handler,
                                           EventRegistrationToken* token) = 0;
    virtual HRESULT remove_NavigationStarting(EventRegistrationToken token) = 0;
    virtual HRESULT add_ContentLoading(ICoreWebView2ContentLoadingEventHandler* handler,
                                       EventRegistrationToken* token) = 0;
    virtual HRESULT remove_ContentLoading(EventRegistrationToken token) = 0;
    virtual HRESULT add_SourceChanged(ICoreWebView2SourceChangedEventHandler* handler, EventRegistrationToken* token) = 0;
    virtual HRESULT remove_SourceChanged(EventRegistrationToken token) = 0;
    virtual HRESULT add_HistoryChanged(ICoreWebView2HistoryChangedEventHandler* handler,
                                       EventRegistrationToken* token) = 0;
    virtual HRESULT remove_HistoryChanged(EventRegistrationToken token) = 0;
    virtual HRESULT add_NavigationCompleted(ICoreWebView2NavigationCompletedEventHandler* handler,
                                            EventRegistrationToken* token) = 0;
    virtual HRESULT remove_NavigationCompleted(EventRegistrationToken token) = 0;
    virtual HRESULT add_NewWindowRequested(ICoreWebView2NewWindowRequestedEventHandler* handler,
                                           EventRegistrationToken* token) = 0;
    virtual HRESULT remove_NewWindowRequested(EventRegistrationToken token) = 0;
    virtual HRESULT add_WebResourceRequested(ICoreWebView2WebResourceRequestedEventHandler* handler,
                                             EventRegistrationToken* token) = 0;
    virtual HRESULT remove_WebResourceRequested(EventRegistrationToken token) = 0;
    virtual HRESULT add_DocumentTitleChanged(ICoreWebView2DocumentTitleChangedEventHandler* handler,
                                             EventRegistrationToken* token) = 0;
    virtual HRESULT remove_DocumentTitleChanged(EventRegistrationToken token) = 0;
    virtual HRESULT add_WebMessageReceived(ICoreWebView2WebMessageReceivedEventHandler* handler,
                                           EventRegistrationToken* token) = 0;
    virtual HRESULT remove_WebMessageReceived(EventRegistrationToken token) = 0;
    virtual HRESULT get_DocumentTitle(LPWSTR* title) = 0;
    virtual HRESULT ExecuteScript(LPCWSTR javaScript, ICoreWebView2ExecuteScriptCompletedHandler* handler) = 0;
    virtual HRESULT CallDevToolsProtocolMethod(LPCWSTR methodName, LPCWSTR parametersAsJson,
                                               ICoreWebView2CallDevToolsProtocolMethodCompletedHandler* handler) = 0;
    virtual HRESULT get_CanGoBack(BOOL* canGoBack) = 0;
    virtual HRESULT get_CanGoForward(BOOL* canGoForward) = 0;
    virtual HRESULT GoBack() = 0;
    virtual HRESULT GoForward() = 0;
    virtual HRESULT Reload() = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT get_CookieManager(ICoreWebView2CookieManager** cookieManager) = 0;
};

class ICoreWebView2_4 : public ICoreWebView2 {
public:
    virtual HRESULT add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* handler,
                                         EventRegistrationToken* token) = 0;
    virtual HRESULT remove_DownloadStarting(EventRegistrationToken token) = 0;
};

class ICoreWebView2_22 : public ICoreWebView2_4 {
public:
    virtual HRESULT AddWebResourceRequestedFilterWithRequestSourceKinds(
        LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT resourceContext,
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS requestSourceKinds) = 0;
};

// The loader functions. Without a browser runtime (no engine installed, see
// BrowserEngine.h) they fail with HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), as the platform
// does on a machine without one.
HRESULT GetAvailableCoreWebView2BrowserVersionString(LPCWSTR browserExecutableFolder, LPWSTR* versionInfo);
// result: -1, 0 or 1 as version1 is older than, equal to or newer than version2.
HRESULT CompareBrowserVersions(LPCWSTR version1, LPCWSTR version2, int* result);
HRESULT CreateCoreWebView2EnvironmentWithOptions(LPCWSTR browserExecutableFolder, LPCWSTR userDataFolder,
                                                 ICoreWebView2EnvironmentOptions* options,
                                                 ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);
