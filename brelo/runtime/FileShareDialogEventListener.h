#pragma once

#include "brelo/engine/String.h"

namespace brelo {

// Hears how a share of a file that a screen asked the engine for ended.
class FileShareDialogEventListener {
public:
    virtual ~FileShareDialogEventListener() = default;
    virtual void onFileShareDialogCancelled(int requestId, const String& filePath) {}
    // result is the platform window's own record of the completion; it stays the window's.
    virtual void onFileShareDialogCompleted(int requestId, const String& filePath, const String& targetName,
                                            void* result) {}
    virtual void onFileShareDialogFailed(int requestId, const String& filePath, const String& message) {}
};

}  // namespace brelo
