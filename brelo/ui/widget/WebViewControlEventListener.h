#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

// What a web view control tells its owner, tagged with the control's id. A url of a page
// loaded from HTML text arrives as "about:blank".
class WebViewControlEventListener {
public:
    virtual ~WebViewControlEventListener() = default;
    // False refuses the navigation.
    virtual bool onWebViewControlShouldStartLoad(int32_t controlId, const String& url, int navigationType) {
        return true;
    }
    virtual void onWebViewControlStartLoad(int32_t controlId) {}
    virtual void onWebViewControlFinishLoad(int32_t controlId) {}
    virtual void onWebViewControlFailLoad(int32_t controlId, int errorCode, const String& message, const String& url) {}
    virtual void onWebViewControlEvaluateJavaScriptComplete(int32_t controlId, int requestId, const String& result,
                                                            const String& error) {}
    // True takes the download over: the web view's own is cancelled.
    virtual bool onWebViewControlDownloadStart(const String& url, const String& mimeType, const String& fileName,
                                               int64_t totalBytes) {
        return false;
    }
    virtual void onWebViewControlHistoryChange(int32_t controlId) {}
};

}  // namespace brelo
