#pragma once

#include <cstdint>
#include <string>

#include "brelo/engine/String.h"
#include "brelo/io/File.h"

namespace brelo {

// One download queued by a web view window; the window's queue owns it.
class DownloadEntry {
public:
    static constexpr int32_t kStateWaiting = 0;
    static constexpr int32_t kStateFinished = 1;
    static constexpr int32_t kStateFailed = 2;
    static constexpr int32_t kStateCancelled = 3;

    // Replaced by the target of a redirect.
    String url;
    String pageUrl;
    // Empty sends no Referer header.
    String referer;
    int32_t redirectsLeft = 0;
    File directory;
    // Empty lets the response or the default name decide.
    String fileName;
    int32_t state = kStateWaiting;
    // Free bytes of the storage when the entry was queued.
    int64_t freeSpace = -1;
    // -1 until a response announces it.
    int64_t contentLength = -1;
    File partialFile;
    // The download needs this many times its length free; below 1 nothing is checked.
    float storageFactor = 0.0f;
    std::string userAgent;
};

}  // namespace brelo
