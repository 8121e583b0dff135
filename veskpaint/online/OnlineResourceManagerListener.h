#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

// Hears how a requested online resource's download goes; told on the main thread.
class OnlineResourceManagerListener {
public:
    virtual ~OnlineResourceManagerListener() = default;
    // Never called by the manager; kept for listeners that show a start.
    virtual void onOnlineResourceDownloadStart() {}
    virtual void onOnlineResourceDownloadSucceeded(brelo::String name) {}
    virtual void onOnlineResourceDownloadFailed(brelo::String name, brelo::String message) {}
    virtual void onOnlineResourceDownloadProgress(brelo::String name, int percent) {}
};

}  // namespace veskpaint
