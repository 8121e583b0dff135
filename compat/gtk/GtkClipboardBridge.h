#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "compat/win32/Clipboard.h"

// The X clipboard behind the stand-in's clipboard, through GTK: text as UTF-8 text
// targets (line ends as X applications expect them, LF), "PNG" and "image/png" both as
// "image/png", and every other registered format under its own name as the target.
// Formats without an X counterpart (the device-independent bitmaps) stay in the process.
// GTK is only touched on the display's thread; calls from other threads are handed to it
// and wait for it, so the display's thread must keep running its message loop meanwhile.

namespace compat::gtk {

class GtkClipboardBridge : public win32::ClipboardBackend {
public:
    // After GTK is initialized; displayThreadId is the thread that runs GTK's main context.
    explicit GtkClipboardBridge(DWORD displayThreadId);

    void publish(const win32::ClipboardContent& content) override;
    bool isForeignFormatAvailable(UINT format) override;
    bool readForeignFormat(UINT format, std::vector<uint8_t>* bytes) override;

    // The X target a format travels under; empty when it has none.
    static std::string targetOf(UINT format);

private:
    // False when the display's thread did not run the work within the bound.
    bool runOnDisplayThread(const std::function<void()>& work);

    DWORD displayThreadId;
    // Touched on the display's thread only: the offer whose loss means another
    // application took the clipboard.
    uint64_t currentOffer = 0;
};

}  // namespace compat::gtk
