#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

class Win32ShareDialog;

// The outcome of one share: exactly one of the three, on the owner window's thread.
class Win32ShareDialogListener {
public:
    virtual ~Win32ShareDialogListener() = default;
    virtual void onShareDialogCompleted(Win32ShareDialog* dialog, int32_t requestId, const String& filePath,
                                        const String& targetName) {}
    virtual void onShareDialogFailed(Win32ShareDialog* dialog, int32_t requestId, const String& filePath,
                                     const String& message) {}
    virtual void onShareDialogCancelled(Win32ShareDialog* dialog, int32_t requestId, const String& filePath) {}
};

}  // namespace brelo
