#pragma once

#include "compat/win32/Types.h"

// The display back end of the window manager: with an X11 display, GTK 3 (GDK on its
// X11 back end) shows the windows natively, its events become the Win32 messages, and
// the message loop of the calling thread waits in GLib's main context. No GTK header is
// needed by callers.

namespace compat::gtk {

// Opens the display; true makes the calling thread the display's thread and every
// window from now on a native one. False (no display) leaves the manager headless.
bool initialize();
bool isInitialized();
// The X display (an Xlib Display*) the windows are shown on; null when not initialized.
void* getNativeDisplay();
// The X window of a window's native window; 0 when it has none.
unsigned long getNativeWindowId(HWND hwnd);
// The X visual id of a window's native window; 0 when it has none.
unsigned long getNativeVisualId(HWND hwnd);
// The native window is mapped on the screen (input can reach it).
bool isNativeWindowViewable(HWND hwnd);

}  // namespace compat::gtk
