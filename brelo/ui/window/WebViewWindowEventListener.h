#pragma once

#include <cstdint>
#include <string>

#include "brelo/engine/String.h"

namespace brelo {

class DownloadEntry;
class File;
class WebViewWindow;

// What a web view window tells its owner about navigations and downloads. Held weakly.
class WebViewWindowEventListener {
public:
    virtual ~WebViewWindowEventListener() = default;
    // Asked after the window's own checks; false stops the navigation.
    virtual bool onWebViewWindowShouldStartLoading(WebViewWindow* window, const String& url, int navigationType) {
        return true;
    }
    // True takes the page's download over (the web view's own is cancelled); the owner
    // usually queues it with enqueueDownload.
    virtual bool onWebViewWindowDownloadStarting(WebViewWindow* window, const String& url, const String& mimeType,
                                                 const String& fileName, int64_t totalBytes) {
        return false;
    }
    virtual void onWebViewWindowDownloadFinished(WebViewWindow* window, const File& file, DownloadEntry* entry) {}
    // The transfer broke off.
    virtual void onWebViewWindowDownloadError(WebViewWindow* window, DownloadEntry* entry) {}
    // The server answered with something other than the file, or the file could not be kept.
    virtual void onWebViewWindowDownloadFailed(WebViewWindow* window, DownloadEntry* entry, int code,
                                               const std::string& statusMessage) {}
    // Never called by the window itself: subclasses that close on a link of their own do.
    virtual void onWebViewWindowClosedByPage(WebViewWindow* window) {}
};

}  // namespace brelo
