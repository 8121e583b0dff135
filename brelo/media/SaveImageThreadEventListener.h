#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class SaveImageThread;

// The outcome of an image save, on the main thread.
class SaveImageThreadEventListener {
public:
    virtual ~SaveImageThreadEventListener() = default;
    virtual void onSaveImageThreadSucceeded(SaveImageThread* thread, const String& path) {}
    virtual void onSaveImageThreadFailed(SaveImageThread* thread, const String& message) {}
    virtual void onSaveImageThreadCanceled(SaveImageThread* thread) {}
};

}  // namespace brelo
