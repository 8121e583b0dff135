#pragma once

#include <string>
#include <vector>

#include "compat/win32/Monitor.h"
#include "compat/win32/Window.h"

// The in-process window manager behind Window.h: its seam for a display back end, and
// the test functions that deliver what Windows would (input, activation, size changes).

namespace compat::win32 {

// A display back end (the GTK one in compat/gtk) that shows the windows natively. Called
// on the window's thread; rectangles are client areas in screen pixels (top-level) or
// relative to the parent's client area (children).
class NativeWindowHost {
public:
    virtual ~NativeWindowHost() = default;
    virtual void createNativeWindow(HWND hwnd, HWND parent, const RECT& clientRect, const std::u16string& title) = 0;
    virtual void destroyNativeWindow(HWND hwnd) = 0;
    virtual void showNativeWindow(HWND hwnd, bool visible) = 0;
    virtual void moveNativeWindow(HWND hwnd, const RECT& clientRect) = 0;
    virtual void setNativeWindowTitle(HWND hwnd, const std::u16string& title) = 0;
    // What the window painted (EndPaint): 0xAARRGGBB premultiplied rows of stride bytes.
    virtual void presentNativeWindow(HWND hwnd, const uint32_t* argb, int width, int height, int stride) {}
    // The class icon of a top-level window (LoadIconW), right after it was created.
    virtual void setNativeWindowIcon(HWND hwnd, HICON icon) {}
    // Waits on the host's thread until wakeFd is readable, the host has events or
    // timeoutMilliseconds (-1: none) pass.
    virtual void waitForWork(int wakeFd, int timeoutMilliseconds) = 0;
    virtual DWORD getHostThreadId() = 0;
};

// The image file of an icon that LoadIconW gave; empty for anything else.
std::string getIconImagePath(HICON icon);
// The class icon a window was created with; null when its class has none.
HICON getWindowClassIcon(HWND hwnd);

// Null goes back to the headless manager. Set before the first window is created.
void setNativeWindowHost(NativeWindowHost* host);
NativeWindowHost* getNativeWindowHost();

// What the display back end (or a test) reports about a window, as Windows would send
// it: the new client area (WM_SIZE, WM_MOVE), activation (WM_ACTIVATEAPP, WM_ACTIVATE,
// focus), closing (WM_CLOSE). On the window's thread.
void notifyClientAreaChanged(HWND hwnd, const RECT& clientRect);
void notifyActivated(HWND hwnd, bool active);
void notifyCloseRequested(HWND hwnd);

// Input for a window, queued on its thread behind posted messages as Windows does. The
// key message carries the repeat flag (bit 30), the extended flag (bit 24) and the scan
// code (bits 16-23); a key-down with a character also queues WM_CHAR.
void injectKey(HWND hwnd, UINT virtualKey, UINT scanCode, bool extended, bool down, bool repeat,
               char16_t character);
// msg is a WM_MOUSEMOVE/WM_*BUTTON* message; x and y in client pixels; keys the MK_ bits.
void injectMouse(HWND hwnd, UINT message, int x, int y, WPARAM keys);
// WM_MOUSEWHEEL with delta (120 per notch) at screen pixels (x, y).
void injectWheel(HWND hwnd, int delta, int x, int y, WPARAM keys);
// Any message, queued as input (the display back end's translated events).
void injectInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct RecordedMessageBox {
    HWND owner;
    std::u16string text;
    std::u16string caption;
    UINT type;
};
std::vector<RecordedMessageBox> takeMessageBoxes();
// Answers of the next boxes that no presenter shows, in order; once they are used up a box
// answers with its default button.
void queueMessageBoxAnswer(int answer);
void clearMessageBoxAnswers();

// The scale of every monitor in percent (100 at start); a back end with a screen replaces
// the monitors themselves with setMonitors (Monitor.h).
void setMonitorScale(int percent);
// Tests: the next SetUserObjectInformationW fails.
void setUserObjectInformationFailure(bool fail);
struct WindowEffects {
    bool layered;
    BYTE alpha;
    bool hasRegion;
    RECT region;
    int regionRadius;
};
WindowEffects getWindowEffects(HWND hwnd);
// Test-only handle for a window that never existed (never handed out by CreateWindowExW).
HWND invalidWindowForTesting();

}  // namespace compat::win32
