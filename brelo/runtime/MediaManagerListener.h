#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class MediaManager;
class Win32FileSaveDialog;

// Lets the application dress the Save dialog (file types, suggested name) by MIME type.
class MediaManagerListener {
public:
    virtual ~MediaManagerListener() = default;
    virtual void onMediaManagerPrepareSaveDialog(MediaManager* manager, Win32FileSaveDialog* dialog, int requestId,
                                                 const String& path, const String& mimeType) {}
    virtual void onMediaManagerSaveDialogClosed(MediaManager* manager, Win32FileSaveDialog* dialog, int requestId,
                                                const String& path, const String& mimeType, bool cancelled) {}
};

}  // namespace brelo
