#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/io/File.h"
#include "brelo/net/Url.h"

namespace brelo {

class CookieManager;

// One queued download. Without a destination the body is collected in memory.
class DownloadTask : public Object {
public:
    // Removes the temporary file when there is one, ignoring failures.
    void deleteTemporaryFile();
    bool isFileDownload() const { return !destination.isEmpty(); }

    int32_t taskId = 0;
    int32_t type = 0;
    Url url;
    Url referrerUrl;
    // A file, or a directory when the path ends with '/' or names an existing directory.
    File destination;
    String userAgent;
    File temporaryFile;
    std::unordered_map<std::string, std::string> headers;
    Weak<CookieManager> cookieManager;
};

}  // namespace brelo
