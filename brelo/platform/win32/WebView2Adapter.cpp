#include "brelo/platform/win32/WebView2Adapter.h"

#include <algorithm>
#include <cmath>

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/FileSystem.h"
#include "brelo/net/WebViewCookieManager.h"
#include "brelo/platform/win32/CoreWebView2EnvironmentOptions.h"
#include "brelo/platform/win32/WebView2AdapterListener.h"
#include "brelo/platform/win32/WebView2CookieStore.h"
#include "brelo/platform/win32/Win32Window.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/util/Sha256Hash.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Thread.h"
#include "compat/win32/Window.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {

// The loading ring: its side and padding in view units, the corner radius of its window and
// the window's opacity.
constexpr double kIndicatorSize = 56.0;
constexpr double kIndicatorPadding = 10.0;
constexpr double kIndicatorRadius = 10.0;
constexpr uint32_t kIndicatorAlpha = 204;

constexpr char16_t kBrowserClassPrefix[] = u"Chrome_WidgetWin";
constexpr int kBrowserClassNameCapacity = 256;
constexpr char32_t kHtmlDataUrlPrefix[] = U"data:text/html;";
constexpr char32_t kCharsetPrefix[] = U"charset=";
constexpr char32_t kBase64Prefix[] = U"base64,";
constexpr char32_t kRequiredCharset[] = U"utf-8";
constexpr int kWebErrorConnectionAborted = 9;
constexpr int kWebErrorOperationCanceled = 14;

struct WebErrorName {
    const char* name;
    int errorCode;
};

// Indexed by the web error status.
constexpr WebErrorName kWebErrorNames[] = {
    {"UNKNOWN", 0},
    {"CERTIFICATE_COMMON_NAME_IS_INCORRECT", 12},
    {"CERTIFICATE_EXPIRED", 12},
    {"CLIENT_CERTIFICATE_CONTAINS_ERRORS", 12},
    {"CERTIFICATE_REVOKED", 12},
    {"CERTIFICATE_IS_INVALID", 12},
    {"SERVER_UNREACHABLE", 7},
    {"TIMEOUT", 4},
    {"HTTP_INVALID_SERVER_RESPONSE", 10},
    {"CONNECTION_ABORTED", 1},
    {"CONNECTION_RESET", 7},
    {"DISCONNECTED", 7},
    {"CANNOT_CONNECT", 7},
    {"HOST_NAME_NOT_RESOLVED", 5},
    {"OPERATION_CANCELED", 1},
    {"REDIRECT_FAILED", 6},
    {"UNEXPECTED_ERROR", 15},
};

compat::ComPtr<ICoreWebView2Environment> sharedBrowserEnvironment;
DWORD browserPreparedThread = 0;

// A failed platform call during the browser's set-up; becomes the reported Exception.
struct BrowserSetUpError {
    HRESULT result;
};

void checkSetUp(HRESULT result) {
    if (result != S_OK) {
        throw BrowserSetUpError{result};
    }
}

Exception browserCallError(const char32_t* prefix, HRESULT result) {
    return Exception(WebView2Adapter::kErrorInvalidState,
                     String(prefix) + ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(result)));
}

void checkCall(HRESULT result, const char32_t* prefix) {
    if (result != S_OK) {
        throw browserCallError(prefix, result);
    }
}

String takeString(LPWSTR text) {
    String value = text != nullptr ? String(text) : String();
    CoTaskMemFree(text);
    return value;
}

bool runtimeCheckPasses() {
    LPWSTR version = nullptr;
    if (GetAvailableCoreWebView2BrowserVersionString(nullptr, &version) != S_OK || version == nullptr) {
        CoTaskMemFree(version);
        return false;
    }
    int order = -1;
    HRESULT compared = CompareBrowserVersions(version, WebView2Adapter::kRequiredRuntimeVersion, &order);
    CoTaskMemFree(version);
    return compared == S_OK && order >= 0;
}

// The lowercase host of an absolute URL; empty when it has none.
String hostOfUrl(const String& url) {
    size_t scheme = url.find(U"://");
    if (scheme == String::npos) {
        return String();
    }
    size_t start = scheme + 3;
    size_t end = url.find_first_of(U"/?#", start);
    String authority = url.substr(start, end == String::npos ? String::npos : end - start);
    size_t at = authority.rfind(U'@');
    if (at != String::npos) {
        authority.erase(0, at + 1);
    }
    size_t portStart = authority.rfind(U':');
    if (portStart != String::npos && authority.find(U']', portStart) == String::npos) {
        authority.erase(portStart);
    }
    std::transform(authority.begin(), authority.end(), authority.begin(),
                   [](char32_t c) { return c >= U'A' && c <= U'Z' ? c + 32 : c; });
    return authority;
}

String stripEnclosingQuotes(LPCWSTR json) {
    if (json == nullptr) {
        return String();
    }
    String text(json);
    if (text.size() >= 2 && text.front() == U'"' && text.back() == U'"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

bool isBase64Payload(const String& payload) {
    if (payload.empty() || payload.size() % 4 != 0) {
        return false;
    }
    size_t padding = payload.find(U'=');
    if (padding != String::npos && (payload.size() - padding > 2 ||
                                    payload.find_first_not_of(U'=', padding) != String::npos)) {
        return false;
    }
    size_t end = padding == String::npos ? payload.size() : padding;
    return std::all_of(payload.begin(), payload.begin() + static_cast<ptrdiff_t>(end), [](char32_t c) {
        return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'+' ||
               c == U'/';
    });
}

}  // namespace

// Completion handlers hold the adapter, so it lives while they run.
class WebView2Adapter::EnvironmentCompletedHandler final
    : public compat::ComImpl<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler> {
public:
    HRESULT Invoke(HRESULT result, ICoreWebView2Environment* environment) override {
        if (result != S_OK) {
            return result;
        }
        sharedBrowserEnvironment = compat::ComPtr<ICoreWebView2Environment>(environment);
        return S_OK;
    }
};

class WebView2Adapter::ControllerCompletedHandler final
    : public compat::ComImpl<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> {
public:
    explicit ControllerCompletedHandler(WebView2Adapter* adapter) : adapter(adapter) {}
    HRESULT Invoke(HRESULT result, ICoreWebView2Controller* controller) override {
        return adapter->onCreateControllerCompleted(result, controller);
    }

private:
    compat::ComPtr<WebView2Adapter> adapter;
};

class WebView2Adapter::ScriptCompletedHandler final
    : public compat::ComImpl<ICoreWebView2ExecuteScriptCompletedHandler> {
public:
    ScriptCompletedHandler(WebView2Adapter* adapter, int requestId) : adapter(adapter), requestId(requestId) {}
    HRESULT Invoke(HRESULT errorCode, LPCWSTR resultJson) override {
        adapter->onScriptCompleted(requestId, errorCode, resultJson);
        return S_OK;
    }

private:
    compat::ComPtr<WebView2Adapter> adapter;
    int requestId;
};

class WebView2Adapter::ProtocolMethodCompletedHandler final
    : public compat::ComImpl<ICoreWebView2CallDevToolsProtocolMethodCompletedHandler> {
public:
    ProtocolMethodCompletedHandler(WebView2Adapter* adapter, int requestId) : adapter(adapter), requestId(requestId) {}
    HRESULT Invoke(HRESULT errorCode, LPCWSTR resultJson) override {
        adapter->onProtocolMethodCompleted(requestId, errorCode, resultJson);
        return S_OK;
    }

private:
    compat::ComPtr<WebView2Adapter> adapter;
    int requestId;
};

// The history and title handlers are separate objects; they do not hold the adapter,
// which removes them before it goes.
class WebView2Adapter::HistoryChangedHandler final : public compat::ComImpl<ICoreWebView2HistoryChangedEventHandler> {
public:
    explicit HistoryChangedHandler(WebView2Adapter* adapter) : adapter(adapter) {}
    HRESULT Invoke(ICoreWebView2*, IUnknown*) override {
        adapter->onHistoryChanged();
        return S_OK;
    }

private:
    WebView2Adapter* adapter;
};

class WebView2Adapter::DocumentTitleChangedHandler final
    : public compat::ComImpl<ICoreWebView2DocumentTitleChangedEventHandler> {
public:
    explicit DocumentTitleChangedHandler(WebView2Adapter* adapter) : adapter(adapter) {}
    HRESULT Invoke(ICoreWebView2*, IUnknown*) override {
        adapter->onDocumentTitleChanged();
        return S_OK;
    }

private:
    WebView2Adapter* adapter;
};

WebView2Adapter::WebView2Adapter(WebView2AdapterListener* listener) : listener(listener) {}

WebView2Adapter::~WebView2Adapter() {
    close();
}

void WebView2Adapter::prepareEnvironment() {
    if (browserPreparedThread != 0) {
        return;
    }
    if (!runtimeCheckPasses()) {
        return;
    }
    String directory = FileSystem::getApplicationDataDirectoryPath(0);
    if (directory.empty()) {
        throw Exception(kErrorFailedInitialize, U"Failed to get the path of the cache directory.");
    }
    File folder(directory);
    folder.appendPath(String(kDataFolderName));
    auto* options = new CoreWebView2EnvironmentOptions();
    options->put_AdditionalBrowserArguments(nullptr);
    options->put_Language(nullptr);
    options->put_TargetCompatibleBrowserVersion(kRequiredRuntimeVersion);
    options->put_AllowSingleSignOnUsingOSPrimaryAccount(FALSE);
    auto* handler = new EnvironmentCompletedHandler();
    // The system takes the folder's own path here (the platform form of a path is POSIX).
    std::u16string folderPath = folder.toString().toUtf16();
    HRESULT result = CreateCoreWebView2EnvironmentWithOptions(nullptr, folderPath.c_str(), options, handler);
    handler->Release();
    options->Release();
    if (result != S_OK) {
        throw Exception::fromHresultError(winrt::hresult_error(result), kErrorFailedInitialize,
                                          U"Failed to prepare the environment for WebView: ");
    }
    browserPreparedThread = GetCurrentThreadId();
}

void WebView2Adapter::releaseEnvironment() {
    browserPreparedThread = 0;
    sharedBrowserEnvironment.reset();
}

bool WebView2Adapter::isRuntimeAvailable() {
    if (browserPreparedThread != 0 && sharedBrowserEnvironment) {
        return true;
    }
    return runtimeCheckPasses();
}

String WebView2Adapter::getRequiredRuntimeVersion() {
    return String(kRequiredRuntimeVersion);
}

HRESULT WebView2Adapter::QueryInterface(const IID& iid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    if (iid == IID_IUnknown) {
        *object = static_cast<ICoreWebView2NavigationStartingEventHandler*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

uint32_t WebView2Adapter::AddRef() {
    return ++count;
}

uint32_t WebView2Adapter::Release() {
    uint32_t left = --count;
    if (left == 0) {
        delete this;
    }
    return left;
}

void WebView2Adapter::create(Win32Window* newHost) {
    if (newHost == nullptr) {
        return;
    }
    host = newHost;
    if (!sharedBrowserEnvironment) {
        // Only start-up prepares the environment; without it there is no browser to make.
        throw Exception::fromHresultError(winrt::hresult_error(HRESULT_FROM_WIN32(ERROR_INVALID_STATE)),
                                          kErrorFailedInitialize, U"Failed to create WebView: ");
    }
    auto* handler = new ControllerCompletedHandler(this);
    HRESULT result = sharedBrowserEnvironment->CreateCoreWebView2Controller(host->getWindow(), handler);
    handler->Release();
    if (result != S_OK) {
        throw Exception::fromHresultError(winrt::hresult_error(result), kErrorFailedInitialize,
                                          U"Failed to create WebView: ");
    }
    try {
        namespace Xaml = winrt::Windows::UI::Xaml;
        progressRing = std::make_unique<Xaml::Controls::ProgressRing>();
        progressRing->Width(kIndicatorSize);
        progressRing->Height(kIndicatorSize);
        progressRing->Padding(Xaml::Thickness{kIndicatorPadding, kIndicatorPadding, kIndicatorPadding, kIndicatorPadding});
        progressRing->Background(Xaml::Media::SolidColorBrush(winrt::Windows::UI::Colors::Black()));
        indicatorWindow = host->addXamlElement(*progressRing, nullptr);
    } catch (const winrt::hresult_error& error) {
        throw Exception::fromHresultError(error, kErrorFailedInitialize, U"Failed to create WebView: ");
    }
    ShowWindow(indicatorWindow, SW_HIDE);
    const float scale = host->getScaleFactor();
    const float side = std::round(static_cast<float>(kIndicatorSize) * scale);
    Win32Window::setRoundedRegion(indicatorWindow, Vector(side, side),
                                  static_cast<int>(std::lround(kIndicatorRadius * scale)));
    Win32Window::setWindowAlpha(indicatorWindow, kIndicatorAlpha);
}

bool WebView2Adapter::isIndicatorReady() const {
    return progressRing != nullptr && indicatorWindow != nullptr && IsWindow(indicatorWindow);
}

void WebView2Adapter::setLoadingIndicatorEnabled(bool enabled) {
    loadingIndicatorEnabled = enabled;
    if (controller && isIndicatorReady()) {
        updateLoadingIndicator();
    }
}

void WebView2Adapter::showLoadingIndicator() {
    if (!isIndicatorReady() || progressRing->IsActive()) {
        return;
    }
    progressRing->IsActive(true);
    if (browserWindow != nullptr) {
        SetWindowPos(browserWindow, indicatorWindow, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    updateLoadingIndicator();
}

void WebView2Adapter::hideLoadingIndicator() {
    if (!isIndicatorReady() || !progressRing->IsActive()) {
        return;
    }
    progressRing->IsActive(false);
    updateLoadingIndicator();
}

void WebView2Adapter::updateLoadingIndicator() {
    if (!isIndicatorReady()) {
        return;
    }
    bool active = false;
    try {
        active = progressRing->IsActive();
    } catch (const winrt::hresult_error&) {
        // An unreadable ring counts as not spinning.
    }
    ShowWindow(indicatorWindow, visible && loadingIndicatorEnabled && active ? SW_SHOW : SW_HIDE);
}

HRESULT WebView2Adapter::onCreateControllerCompleted(HRESULT result, ICoreWebView2Controller* newController) {
    if (result != S_OK) {
        return result;
    }
    try {
        setUpWebView(newController);
    } catch (const BrowserSetUpError& error) {
        ThreadManager::handleException(Exception::fromHresultError(
            winrt::hresult_error(error.result), kErrorFailedInitialize, U"Failed to prepare WebView: "));
        return error.result;
    } catch (const Exception& exception) {
        ThreadManager::handleException(exception);
    } catch (const std::bad_alloc& error) {
        ThreadManager::handleException(error);
    }
    return S_OK;
}

void WebView2Adapter::setUpWebView(ICoreWebView2Controller* newController) {
    if (newController == nullptr) {
        throw BrowserSetUpError{E_POINTER};
    }
    controller = compat::ComPtr<ICoreWebView2Controller>(newController);
    checkSetUp(controller->get_CoreWebView2(webView.put()));
    cookieStore.reset();
    attachCookieManagers();
    applyRectangle();
    findBrowserWindow();
    compat::ComPtr<ICoreWebView2Controller4> controller4;
    checkSetUp(controller->QueryInterface(IID_ICoreWebView2Controller4, reinterpret_cast<void**>(controller4.put())));
    checkSetUp(controller4->put_AllowExternalDrop(FALSE));

    eventTokens.assign(9, EventRegistrationToken{0});
    checkSetUp(webView->add_NavigationStarting(this, &eventTokens[0]));
    checkSetUp(webView->add_SourceChanged(this, &eventTokens[1]));
    checkSetUp(webView->add_ContentLoading(this, &eventTokens[2]));
    auto* historyHandler = new HistoryChangedHandler(this);
    HRESULT added = webView->add_HistoryChanged(historyHandler, &eventTokens[3]);
    historyHandler->Release();
    checkSetUp(added);
    checkSetUp(webView->add_NavigationCompleted(this, &eventTokens[4]));
    checkSetUp(webView->add_NewWindowRequested(this, &eventTokens[5]));
    compat::ComPtr<ICoreWebView2_22> webView22;
    checkSetUp(webView->QueryInterface(IID_ICoreWebView2_22, reinterpret_cast<void**>(webView22.put())));
    checkSetUp(webView22->AddWebResourceRequestedFilterWithRequestSourceKinds(
        u"*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL, COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL));
    checkSetUp(webView->add_WebResourceRequested(this, &eventTokens[6]));
    auto* titleHandler = new DocumentTitleChangedHandler(this);
    added = webView->add_DocumentTitleChanged(titleHandler, &eventTokens[7]);
    titleHandler->Release();
    checkSetUp(added);
    compat::ComPtr<ICoreWebView2_4> webView4;
    checkSetUp(webView->QueryInterface(IID_ICoreWebView2_4, reinterpret_cast<void**>(webView4.put())));
    checkSetUp(webView4->add_DownloadStarting(this, &eventTokens[8]));

    compat::ComPtr<ICoreWebView2Settings> settings;
    checkSetUp(webView->get_Settings(settings.put()));
    checkSetUp(settings->put_IsScriptEnabled(TRUE));
    checkSetUp(settings->put_IsWebMessageEnabled(TRUE));
    checkSetUp(settings->put_AreDefaultScriptDialogsEnabled(TRUE));
    checkSetUp(settings->put_AreDevToolsEnabled(FALSE));
    checkSetUp(settings->put_AreHostObjectsAllowed(FALSE));
    checkSetUp(settings->put_IsZoomControlEnabled(TRUE));
    checkSetUp(settings->put_IsBuiltInErrorPageEnabled(FALSE));

    applyVisible();
    applySystemMenuDisabled();
    flushPendingRequests();
}

void WebView2Adapter::attachCookieManagers() {
    if (!webView) {
        return;
    }
    compat::ComPtr<ICoreWebView2CookieManager> manager;
    checkSetUp(webView->get_CookieManager(manager.put()));
    cookieStore = std::make_shared<WebView2CookieStore>(manager.get());
    for (WebViewCookieManager* cookieManager : cookieManagers) {
        cookieManager->setWebView(cookieStore);
    }
}

void WebView2Adapter::flushPendingRequests() {
    while (!pendingRequests.empty() && webView) {
        std::unique_ptr<PendingRequest> request = std::move(pendingRequests.front());
        pendingRequests.pop_front();
        switch (request->kind) {
            case PendingRequest::kLoadUrl:
                loadUrl(request->arguments[0], std::move(request->headers));
                break;
            case PendingRequest::kLoadHtmlContent:
                loadHtmlContent(request->arguments[0], request->arguments[1]);
                break;
            case PendingRequest::kLoadHtmlFile:
                loadHtmlFile(*request->file, request->arguments[0], request->arguments[1]);
                break;
            case PendingRequest::kEvaluateJavaScript:
                evaluateJavaScript(request->requestId, request->arguments[0]);
                break;
            default:
                break;
        }
    }
}

void WebView2Adapter::findBrowserWindow() {
    if (host == nullptr) {
        return;
    }
    HWND hostWindow = host->getWindow();
    LONG left = static_cast<LONG>(std::trunc(rectangle.x));
    LONG top = static_cast<LONG>(std::trunc(rectangle.y));
    LONG right = static_cast<LONG>(std::trunc(rectangle.x + rectangle.width));
    LONG bottom = static_cast<LONG>(std::trunc(rectangle.y + rectangle.height));
    HWND taken = nullptr;
    HWND child = nullptr;
    for (;;) {
        SetLastError(ERROR_SUCCESS);
        child = FindWindowExW(hostWindow, child, nullptr, nullptr);
        if (child == nullptr) {
            DWORD error = GetLastError();
            if (error != ERROR_SUCCESS) {
                throw browserCallError(U"Failed to get the child window: ", HRESULT_FROM_WIN32(error));
            }
            break;
        }
        WCHAR className[kBrowserClassNameCapacity];
        if (GetClassNameW(child, className, kBrowserClassNameCapacity) == 0) {
            throw browserCallError(U"Failed to get the class name of the child window: ",
                                   HRESULT_FROM_WIN32(GetLastError()));
        }
        if (std::u16string(className).rfind(kBrowserClassPrefix, 0) != 0) {
            continue;
        }
        taken = child;
        RECT bounds{};
        if (GetWindowRect(child, &bounds)) {
            POINT corners[2] = {{bounds.left, bounds.top}, {bounds.right, bounds.bottom}};
            MapWindowPoints(nullptr, hostWindow, corners, 2);
            if (corners[0].x == left && corners[0].y == top && corners[1].x == right && corners[1].y == bottom) {
                break;
            }
        }
    }
    if (taken == nullptr) {
        return;
    }
    browserWindow = taken;
    if (!enabled) {
        EnableWindow(browserWindow, FALSE);
    }
    if (listener != nullptr) {
        listener->onWebViewWindowCreated(this, browserWindow);
    }
}

void WebView2Adapter::applyRectangle() {
    if (!controller) {
        return;
    }
    RECT bounds{static_cast<LONG>(std::trunc(rectangle.x)), static_cast<LONG>(std::trunc(rectangle.y)),
                static_cast<LONG>(std::trunc(rectangle.x + rectangle.width)),
                static_cast<LONG>(std::trunc(rectangle.y + rectangle.height))};
    checkCall(controller->put_Bounds(bounds), U"Failed to set the rectangle of WebView: ");
    if (!isIndicatorReady() || host == nullptr) {
        return;
    }
    const float scale = host->getScaleFactor();
    const int size = static_cast<int>(std::lround(kIndicatorSize * scale));
    RECT previous{};
    const bool hadSize = GetWindowRect(indicatorWindow, &previous) != FALSE;
    const int x = static_cast<int>(std::lround((rectangle.width - static_cast<float>(size)) * 0.5f + rectangle.x));
    if (SetWindowPos(indicatorWindow, nullptr, x, static_cast<int>(std::trunc(rectangle.y)), size, size,
                     SWP_NOZORDER) != FALSE &&
        (!hadSize || previous.right - previous.left != size || previous.bottom - previous.top != size)) {
        Win32Window::setRoundedRegion(indicatorWindow, Vector(static_cast<float>(size), static_cast<float>(size)),
                                      static_cast<int>(std::lround(kIndicatorRadius * scale)));
    }
}

void WebView2Adapter::applyVisible() {
    if (!controller) {
        return;
    }
    checkCall(controller->put_IsVisible(visible ? TRUE : FALSE), U"Failed to change the visibility of WebView: ");
}

void WebView2Adapter::applySystemMenuDisabled() {
    if (!webView) {
        return;
    }
    compat::ComPtr<ICoreWebView2Settings> settings;
    HRESULT result = webView->get_Settings(settings.put());
    if (result == S_OK) {
        result = settings->put_IsStatusBarEnabled(systemMenuDisabled ? FALSE : TRUE);
    }
    if (result == S_OK) {
        result = settings->put_AreDefaultContextMenusEnabled(systemMenuDisabled ? FALSE : TRUE);
    }
    if (result != S_OK) {
        throw Exception::fromHresultError(winrt::hresult_error(result), kErrorInvalidState,
                                          U"Failed to change disable state of system menu: ");
    }
}

void WebView2Adapter::close() {
    if (indicatorWindow != nullptr) {
        ShowWindow(indicatorWindow, SW_HIDE);
    }
    if (webView) {
        if (!navigationTable.empty()) {
            webView->Stop();
        }
        if (eventTokens.size() == 9) {
            webView->remove_NavigationStarting(eventTokens[0]);
            webView->remove_SourceChanged(eventTokens[1]);
            webView->remove_ContentLoading(eventTokens[2]);
            webView->remove_HistoryChanged(eventTokens[3]);
            webView->remove_NavigationCompleted(eventTokens[4]);
            webView->remove_NewWindowRequested(eventTokens[5]);
            webView->remove_WebResourceRequested(eventTokens[6]);
            webView->remove_DocumentTitleChanged(eventTokens[7]);
            compat::ComPtr<ICoreWebView2_4> webView4;
            if (webView->QueryInterface(IID_ICoreWebView2_4, reinterpret_cast<void**>(webView4.put())) == S_OK) {
                webView4->remove_DownloadStarting(eventTokens[8]);
            }
        }
        eventTokens.clear();
        for (WebViewCookieManager* manager : cookieManagers) {
            manager->setWebView(nullptr);
        }
        cookieStore.reset();
        webView.reset();
    }
    if (controller) {
        controller->Close();
        controller.reset();
    }
    browserWindow = nullptr;
    if (indicatorWindow != nullptr) {
        if (host != nullptr) {
            host->removeXamlElement(indicatorWindow);
        }
        indicatorWindow = nullptr;
    }
}

WebView2Adapter::PageRecord* WebView2Adapter::putPageRecord(const String& key) {
    auto found = pageTable.find(key);
    if (found != pageTable.end()) {
        return found->second.get();
    }
    auto record = std::make_unique<PageRecord>();
    record->key = key;
    PageRecord* made = record.get();
    pageTable.emplace(key, std::move(record));
    return made;
}

void WebView2Adapter::removePageRecord(PageRecord* record) {
    for (auto entry = navigationTable.begin(); entry != navigationTable.end();) {
        entry = entry->second == record ? navigationTable.erase(entry) : std::next(entry);
    }
    auto found = pageTable.find(record->key);
    if (found != pageTable.end() && found->second.get() == record) {
        pageTable.erase(found);
    }
}

void WebView2Adapter::startNavigation(const String& key, HRESULT result, const char32_t* prefix) {
    if (result == S_OK) {
        return;
    }
    auto found = pageTable.find(key);
    if (found != pageTable.end()) {
        removePageRecord(found->second.get());
    }
    throw browserCallError(prefix, result);
}

void WebView2Adapter::loadUrl(const String& url) {
    loadUrl(url, {});
}

void WebView2Adapter::loadUrl(const String& url, std::unordered_map<String, String> headers) {
    if (!webView) {
        auto request = std::make_unique<PendingRequest>();
        request->kind = PendingRequest::kLoadUrl;
        request->arguments = {url};
        request->headers = std::move(headers);
        pendingRequests.push_back(std::move(request));
        return;
    }
    bool tracked = pageTable.count(url) != 0;
    PageRecord* record = putPageRecord(url);
    if (!tracked) {
        record->headers = std::move(headers);
        record->headerHost = hostOfUrl(url);
    }
    startNavigation(url, webView->Navigate(url.toUtf16().c_str()), U"Failed to start loading the page: ");
}

void WebView2Adapter::loadHtmlContent(const String& html, const String& baseUrl) {
    if (!webView) {
        auto request = std::make_unique<PendingRequest>();
        request->kind = PendingRequest::kLoadHtmlContent;
        request->arguments = {html, baseUrl};
        pendingRequests.push_back(std::move(request));
        return;
    }
    String key = getContentDigest(html);
    bool tracked = pageTable.count(key) != 0;
    PageRecord* record = putPageRecord(key);
    if (!tracked) {
        record->htmlContent = html;
    }
    startNavigation(key, webView->NavigateToString(html.toUtf16().c_str()),
                    U"Failed to start loading the html content: ");
}

void WebView2Adapter::loadHtmlFile(const File& file, const String& unused1, const String& unused2) {
    if (!webView) {
        auto request = std::make_unique<PendingRequest>();
        request->kind = PendingRequest::kLoadHtmlFile;
        request->arguments = {unused1, unused2};
        request->file = std::make_unique<File>(file);
        pendingRequests.push_back(std::move(request));
        return;
    }
    String url = file.toFileUrl();
    putPageRecord(url);
    startNavigation(url, webView->Navigate(url.toUtf16().c_str()), U"Failed to start loading the html file: ");
}

void WebView2Adapter::evaluateJavaScript(int requestId, const String& script) {
    if (!webView) {
        auto request = std::make_unique<PendingRequest>();
        request->kind = PendingRequest::kEvaluateJavaScript;
        request->arguments = {script};
        request->requestId = requestId;
        pendingRequests.push_back(std::move(request));
        return;
    }
    auto* handler = new ScriptCompletedHandler(this, requestId);
    HRESULT result = webView->ExecuteScript(script.toUtf16().c_str(), handler);
    handler->Release();
    if (result != S_OK) {
        throw Exception::fromHresultError(winrt::hresult_error(result), kErrorInvalidState,
                                          U"Failed to start evaluating the script: ");
    }
}

void WebView2Adapter::executeDevToolsProtocolMethod(int requestId, const String& method,
                                                    const String& parametersJson) {
    if (!webView) {
        // Not queued: a protocol call only means something for the page already shown.
        throw Exception::fromHresultError(winrt::hresult_error(HRESULT_FROM_WIN32(ERROR_INVALID_STATE)),
                                          kErrorInvalidState, U"Failed to start execute DevTools protocol method: ");
    }
    auto* handler = new ProtocolMethodCompletedHandler(this, requestId);
    HRESULT result =
        webView->CallDevToolsProtocolMethod(method.toUtf16().c_str(), parametersJson.toUtf16().c_str(), handler);
    handler->Release();
    if (result != S_OK) {
        throw Exception::fromHresultError(winrt::hresult_error(result), kErrorInvalidState,
                                          U"Failed to start execute DevTools protocol method: ");
    }
}

void WebView2Adapter::goBack() {
    if (webView) {
        checkCall(webView->GoBack(), U"Failed to back the page in the history: ");
    }
}

void WebView2Adapter::goForward() {
    if (webView) {
        checkCall(webView->GoForward(), U"Failed to forward the page in the history: ");
    }
}

bool WebView2Adapter::canGoBack() {
    BOOL value = FALSE;
    return webView && webView->get_CanGoBack(&value) == S_OK && value != FALSE;
}

bool WebView2Adapter::canGoForward() {
    BOOL value = FALSE;
    return webView && webView->get_CanGoForward(&value) == S_OK && value != FALSE;
}

void WebView2Adapter::reload() {
    if (webView) {
        checkCall(webView->Reload(), U"Failed to start reloading the page: ");
    }
}

void WebView2Adapter::stopLoading() {
    if (webView) {
        checkCall(webView->Stop(), U"Failed to stop the navigation: ");
    }
}

String WebView2Adapter::getUrl() {
    if (!webView) {
        return String();
    }
    LPWSTR source = nullptr;
    checkCall(webView->get_Source(&source), U"Failed to get the url of the page: ");
    return takeString(source);
}

void WebView2Adapter::setRectangle(const Rectangle& newRectangle) {
    bool same = newRectangle.state == rectangle.state &&
                (rectangle.state != Rectangle::kStateNormal ||
                 (newRectangle.x == rectangle.x && newRectangle.y == rectangle.y &&
                  newRectangle.width == rectangle.width && newRectangle.height == rectangle.height));
    if (same) {
        return;
    }
    rectangle = newRectangle;
    if (controller && IsWindow(browserWindow)) {
        applyRectangle();
    }
}

void WebView2Adapter::setVisible(bool newVisible) {
    if (newVisible == visible) {
        return;
    }
    visible = newVisible;
    if (controller && IsWindow(browserWindow)) {
        applyVisible();
        updateLoadingIndicator();
    }
}

void WebView2Adapter::setEnabled(bool newEnabled) {
    if (newEnabled == enabled) {
        return;
    }
    enabled = newEnabled;
    if (controller && IsWindow(browserWindow)) {
        EnableWindow(browserWindow, enabled ? TRUE : FALSE);
    }
}

void WebView2Adapter::setSystemMenuDisabled(bool disabled) {
    if (disabled == systemMenuDisabled) {
        return;
    }
    systemMenuDisabled = disabled;
    if (webView && IsWindow(browserWindow)) {
        applySystemMenuDisabled();
    }
}

void WebView2Adapter::addCookieManager(WebViewCookieManager* manager) {
    if (manager == nullptr || std::find(cookieManagers.begin(), cookieManagers.end(), manager) != cookieManagers.end()) {
        return;
    }
    cookieManagers.push_back(manager);
    if (webView) {
        if (!cookieStore) {
            attachCookieManagers();
            return;
        }
        manager->setWebView(cookieStore);
    }
}

void WebView2Adapter::removeCookieManager(WebViewCookieManager* manager) {
    auto found = std::find(cookieManagers.begin(), cookieManagers.end(), manager);
    if (found == cookieManagers.end()) {
        return;
    }
    manager->setWebView(nullptr);
    cookieManagers.erase(found);
}

void WebView2Adapter::synchronizeCookieManagers() {
    for (WebViewCookieManager* manager : cookieManagers) {
        manager->synchronizeFromWebView();
    }
}

String WebView2Adapter::getContentDigest(const String& html) {
    std::string bytes = html.toUtf8();
    uint8_t digest[Sha256Hash::kDigestLength];
    Sha256Hash::calculate(bytes.data(), static_cast<int>(bytes.size()), digest);
    return StringUtil::toHexString(digest, sizeof(digest), false);
}

bool WebView2Adapter::decodeHtmlDataUrl(const String& url, String* html) {
    const String prefix(kHtmlDataUrlPrefix);
    const String charsetPrefix(kCharsetPrefix);
    if (url.compare(0, prefix.size(), prefix) != 0 ||
        url.compare(prefix.size(), charsetPrefix.size(), charsetPrefix) != 0) {
        return false;
    }
    size_t charsetStart = prefix.size() + charsetPrefix.size();
    size_t charsetEnd = url.find(U';', charsetStart);
    if (charsetStart >= url.size() || charsetEnd == String::npos ||
        url.substr(charsetStart, charsetEnd - charsetStart) != String(kRequiredCharset)) {
        return false;
    }
    const String base64Prefix(kBase64Prefix);
    if (url.compare(charsetEnd + 1, base64Prefix.size(), base64Prefix) != 0) {
        return false;
    }
    String payload = url.substr(charsetEnd + 1 + base64Prefix.size());
    if (!isBase64Payload(payload)) {
        return false;
    }
    std::string text = payload.toUtf8();
    int64_t size = StringUtil::decodeBase64(text, nullptr, 0);
    if (size <= 0) {
        return false;
    }
    std::string bytes(static_cast<size_t>(size), '\0');
    StringUtil::decodeBase64(text, reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int>(size));
    if (html != nullptr) {
        *html = String::fromUtf8Text(bytes);
    }
    return true;
}

String WebView2Adapter::getPageKey(const String& url) {
    String html;
    return decodeHtmlDataUrl(url, &html) ? getContentDigest(html) : url;
}

void WebView2Adapter::getErrorOfStatus(int status, int* errorCode, String* message) {
    if (status >= 0 && status < static_cast<int>(std::size(kWebErrorNames))) {
        *errorCode = kWebErrorNames[status].errorCode;
        *message = String(U"ERROR_") + String(kWebErrorNames[status].name);
    } else {
        *errorCode = kUnknownStatusErrorCode;
        *message = String(U"ERROR_") + String(std::to_string(status).c_str());
    }
}

HRESULT WebView2Adapter::Invoke(ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
    compat::ComPtr<WebView2Adapter> keep(this);
    LPWSTR uri = nullptr;
    BOOL userInitiated = FALSE;
    BOOL redirected = FALSE;
    uint64_t navigationId = 0;
    args->get_Uri(&uri);
    args->get_IsUserInitiated(&userInitiated);
    args->get_IsRedirected(&redirected);
    args->get_NavigationId(&navigationId);
    String url = takeString(uri);
    String key = getPageKey(url);

    PageRecord* record = nullptr;
    auto known = navigationTable.find(navigationId);
    bool isNew = known == navigationTable.end();
    if (isNew) {
        bool tracked = pageTable.count(key) != 0;
        record = putPageRecord(key);
        if (!tracked) {
            record->userInitiated = userInitiated != FALSE;
        }
        record->navigationId = navigationId;
        navigationTable[navigationId] = record;
    } else {
        record = known->second;
        if (redirected != FALSE && record->key != key) {
            auto other = pageTable.find(key);
            if (other != pageTable.end()) {
                removePageRecord(other->second.get());
            }
            auto node = pageTable.extract(record->key);
            node.key() = key;
            record->key = key;
            pageTable.insert(std::move(node));
        }
    }
    int navigationType = record->userInitiated ? WebView2AdapterListener::kNavigationUserInitiated
                                               : WebView2AdapterListener::kNavigationOther;
    bool allowed = listener == nullptr || listener->shouldStartLoading(this, url, navigationType);
    if (!allowed) {
        args->put_Cancel(TRUE);
        removePageRecord(record);
        if (!isNew) {
            hideLoadingIndicator();
            if (listener != nullptr) {
                listener->onFinishLoading(this);
            }
        }
        return S_OK;
    }
    if (isNew) {
        if (listener != nullptr) {
            listener->onStartLoading(this);
        }
        showLoadingIndicator();
    }
    return S_OK;
}

HRESULT WebView2Adapter::Invoke(ICoreWebView2*, ICoreWebView2SourceChangedEventArgs*) {
    return S_OK;
}

HRESULT WebView2Adapter::Invoke(ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
    return S_OK;
}

HRESULT WebView2Adapter::Invoke(ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs* args) {
    compat::ComPtr<WebView2Adapter> keep(this);
    synchronizeCookieManagers();
    BOOL success = FALSE;
    COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
    uint64_t navigationId = 0;
    args->get_IsSuccess(&success);
    args->get_WebErrorStatus(&status);
    args->get_NavigationId(&navigationId);
    auto found = navigationTable.find(navigationId);
    if (found == navigationTable.end()) {
        return status == kWebErrorConnectionAborted || status == kWebErrorOperationCanceled ? S_OK : E_FAIL;
    }
    String key = found->second->key;
    removePageRecord(found->second);
    hideLoadingIndicator();
    if (listener == nullptr) {
        return S_OK;
    }
    if (success != FALSE) {
        listener->onFinishLoading(this);
    } else {
        int errorCode = 0;
        String message;
        getErrorOfStatus(status, &errorCode, &message);
        listener->onFailLoading(this, key, errorCode, message);
    }
    return S_OK;
}

HRESULT WebView2Adapter::Invoke(ICoreWebView2* sender, ICoreWebView2NewWindowRequestedEventArgs* args) {
    HRESULT result = args->put_Handled(TRUE);
    if (result != S_OK) {
        return result;
    }
    LPWSTR uri = nullptr;
    BOOL userInitiated = FALSE;
    args->get_Uri(&uri);
    args->get_IsUserInitiated(&userInitiated);
    String url = takeString(uri);
    String key = getPageKey(url);
    if (pageTable.count(key) == 0) {
        putPageRecord(key)->userInitiated = userInitiated != FALSE;
    }
    return sender->Navigate(url.toUtf16().c_str());
}

HRESULT WebView2Adapter::Invoke(ICoreWebView2*, ICoreWebView2WebResourceRequestedEventArgs* args) {
    compat::ComPtr<ICoreWebView2WebResourceRequest> request;
    HRESULT result = args->get_Request(request.put());
    if (result != S_OK) {
        return result;
    }
    LPWSTR uri = nullptr;
    request->get_Uri(&uri);
    String url = takeString(uri);
    auto found = pageTable.find(getPageKey(url));
    bool isPageRequest = found != pageTable.end();
    if (isPageRequest) {
        compat::ComPtr<ICoreWebView2HttpRequestHeaders> headers;
        result = request->get_Headers(headers.put());
        if (result != S_OK) {
            return result;
        }
        // Extra headers often carry credentials: a redirect to another host must not receive them.
        const PageRecord& record = *found->second;
        if (!record.headers.empty() && hostOfUrl(url) == record.headerHost) {
            for (const auto& header : record.headers) {
                headers->SetHeader(header.first.toUtf16().c_str(), header.second.toUtf16().c_str());
            }
        }
    }
    if (listener != nullptr) {
        COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL;
        args->get_ResourceContext(&context);
        ICoreWebView2WebResourceResponse* response = nullptr;
        listener->onWebResourceRequested(this, url, isPageRequest, context, request.get(), &response);
        if (response != nullptr) {
            args->put_Response(response);
        }
    }
    return S_OK;
}

HRESULT WebView2Adapter::Invoke(ICoreWebView2*, ICoreWebView2DownloadStartingEventArgs* args) {
    compat::ComPtr<WebView2Adapter> keep(this);
    synchronizeCookieManagers();
    LPWSTR text = nullptr;
    args->get_ResultFilePath(&text);
    String path = takeString(text);
    String fileName = path.empty() ? String() : File(path).getName();
    args->get_Uri(&text);
    String url = takeString(text);
    args->get_MimeType(&text);
    String mimeType = takeString(text);
    int64_t totalBytes = 0;
    args->get_TotalBytesToReceive(&totalBytes);
    if (listener != nullptr && listener->onDownloadStarting(this, url, mimeType, fileName, totalBytes)) {
        args->put_Cancel(TRUE);
    }
    return S_OK;
}

void WebView2Adapter::onHistoryChanged() {
    if (listener != nullptr) {
        listener->onHistoryChanged(this);
    }
}

void WebView2Adapter::onDocumentTitleChanged() {
    String title;
    if (webView) {
        LPWSTR text = nullptr;
        HRESULT result = webView->get_DocumentTitle(&text);
        if (result != S_OK) {
            ThreadManager::handleException(browserCallError(U"Failed to get the title of the page: ", result));
            return;
        }
        title = takeString(text);
    }
    if (listener != nullptr) {
        listener->onTitleChanged(this, title);
    }
}

void WebView2Adapter::onScriptCompleted(int requestId, HRESULT errorCode, LPCWSTR resultJson) {
    String result = stripEnclosingQuotes(resultJson);
    String error = errorCode != S_OK ? ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(errorCode)) : String();
    if (listener != nullptr) {
        listener->onJavaScriptEvaluated(this, requestId, result, error);
    }
}

void WebView2Adapter::onProtocolMethodCompleted(int requestId, HRESULT errorCode, LPCWSTR resultJson) {
    bool succeeded = errorCode == S_OK;
    String result = succeeded ? stripEnclosingQuotes(resultJson)
                              : ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(errorCode));
    if (listener != nullptr) {
        listener->onDevToolsProtocolMethodExecuted(this, requestId, succeeded, result);
    }
}

}  // namespace brelo
