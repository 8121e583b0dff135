#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"

namespace brelo {

class MediaManager;

// The answer to one request of the media manager, on the main thread. The wait scope comes
// back by value: keeping it keeps the wait indicator up, letting it go takes it down.
class MediaLibraryEventListener {
public:
    virtual ~MediaLibraryEventListener() = default;
    virtual void onMediaLibrarySaveImageFinished(MediaManager* manager, int requestId, const String& fileName,
                                                 int format, int result, const String& message,
                                                 std::unique_ptr<BreloWaitIndicatorScope> waitScope) {}
    virtual void onMediaLibrarySaveFileFinished(MediaManager* manager, int requestId, const String& path,
                                                const String& mimeType, int result, const String& message,
                                                std::unique_ptr<BreloWaitIndicatorScope> waitScope) {}
    virtual void onMediaLibraryRegisterFileFinished(MediaManager* manager, int requestId, const String& path,
                                                    const String& mimeType, bool succeeded, const String& message) {}
};

}  // namespace brelo
