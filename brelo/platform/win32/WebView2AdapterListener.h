#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "compat/win32/Types.h"

class ICoreWebView2WebResourceRequest;
class ICoreWebView2WebResourceResponse;

namespace brelo {

class WebView2Adapter;

// What an embedded browser tells its owner; every notification has a default, so an owner
// overrides only what it needs. Main thread.
class WebView2AdapterListener {
public:
    static constexpr int kNavigationUserInitiated = 0;
    static constexpr int kNavigationOther = 5;

    virtual ~WebView2AdapterListener() = default;
    virtual void onWebViewWindowCreated(WebView2Adapter* adapter, HWND browserWindow) {}
    // False cancels the navigation.
    virtual bool shouldStartLoading(WebView2Adapter* adapter, const String& url, int navigationType) { return true; }
    virtual void onStartLoading(WebView2Adapter* adapter) {}
    virtual void onFinishLoading(WebView2Adapter* adapter) {}
    virtual void onFailLoading(WebView2Adapter* adapter, const String& pageKey, int errorCode, String message) {}
    virtual void onJavaScriptEvaluated(WebView2Adapter* adapter, int requestId, const String& result,
                                       const String& error) {}
    // True: the listener takes the download over and the browser's own is cancelled.
    virtual bool onDownloadStarting(WebView2Adapter* adapter, const String& url, const String& mimeType,
                                    const String& fileName, int64_t totalBytes) {
        return false;
    }
    virtual void onHistoryChanged(WebView2Adapter* adapter) {}
    virtual void onTitleChanged(WebView2Adapter* adapter, String title) {}
    // Setting *response answers the request.
    virtual void onWebResourceRequested(WebView2Adapter* adapter, const String& url, bool isPageRequest,
                                        int resourceContext, ICoreWebView2WebResourceRequest* request,
                                        ICoreWebView2WebResourceResponse** response) {}
    virtual void onDevToolsProtocolMethodExecuted(WebView2Adapter* adapter, int requestId, bool succeeded,
                                                  String result) {}
};

}  // namespace brelo
