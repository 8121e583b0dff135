#pragma once

#include <cstdint>

namespace brelo {

class Downloader;
class File;
class String;

// Hears the downloads of a downloader, on its window's thread. Returning true asks to be
// taken off the downloader's list.
class DownloaderListener {
public:
    virtual ~DownloaderListener() = default;
    virtual bool onDownloadStarted(Downloader* downloader, int taskId, int type) { return false; }
    // total is -1 when the server does not tell the size.
    virtual bool onDownloadProgressChanged(Downloader* downloader, int taskId, int type, int64_t receivedBytes,
                                           int64_t totalBytes) {
        return false;
    }
    virtual bool onDownloadPaused(Downloader* downloader, int taskId, int type) { return false; }
    virtual bool onDownloadResumed(Downloader* downloader, int taskId, int type) { return false; }
    virtual bool onDownloadDataReceived(Downloader* downloader, int taskId, int type, const uint8_t* data,
                                        int length) {
        return false;
    }
    virtual bool onDownloadFileReceived(Downloader* downloader, int taskId, int type, const File& file) {
        return false;
    }
    virtual bool onDownloadFailed(Downloader* downloader, int taskId, int type, const String& message) {
        return false;
    }
    virtual bool onDownloadCancelled(Downloader* downloader, int taskId, int type) { return false; }
};

}  // namespace brelo
