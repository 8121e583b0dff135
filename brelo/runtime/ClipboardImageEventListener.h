#pragma once

#include <memory>
#include <vector>

#include "brelo/engine/String.h"

namespace brelo {

class BreloWaitIndicatorScope;
class ClipboardData;
class ClipboardManager;

// Told on the main thread when a clipboard job ends. An empty error text means success;
// the wait indicator scope of the job comes back to be closed when the receiver is done.
class ClipboardImageEventListener {
public:
    virtual ~ClipboardImageEventListener() = default;
    virtual void onClipboardImageSaved(ClipboardManager* manager, const String& error,
                                       std::unique_ptr<BreloWaitIndicatorScope> waitScope) {}
    // The items are those handed to loadClipboard, filled; empty after an error.
    virtual void onClipboardImageLoaded(ClipboardManager* manager, std::vector<std::unique_ptr<ClipboardData>> items,
                                        const String& error, std::unique_ptr<BreloWaitIndicatorScope> waitScope) {}
};

}  // namespace brelo
