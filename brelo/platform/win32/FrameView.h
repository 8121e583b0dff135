#pragma once

#include "compat/win32/Types.h"

struct MSG;

namespace brelo {

class FrameEngine;

// What the frame window asks of its GL child view: its window, its set-up and tear-down,
// and the frame's window state, keys and focus handed on. The view implements it.
class FrameView {
public:
    virtual ~FrameView() = default;

    virtual HWND getWindow() const = 0;
    // Makes the child window (and its drawing surface) in the frame window.
    virtual void create() = 0;
    virtual void destroy() = 0;
    virtual void setEngine(FrameEngine* engine) = 0;
    virtual void updateScaleFactor() = 0;
    // After each dispatched message of the loop.
    virtual void onMessageDispatched() {}
    virtual bool preTranslateMessage(const MSG* message) { return false; }
    virtual void onFrameFocusGained() {}
    virtual void onFrameFocusLost() {}
    // True when the view took the key.
    virtual bool onFrameKeyDown(WPARAM wParam, LPARAM lParam) { return false; }
    virtual bool onFrameSysKeyDown(WPARAM wParam, LPARAM lParam) { return false; }
    virtual bool onFrameKeyUp(WPARAM wParam, LPARAM lParam) { return false; }
    virtual bool onFrameSysKeyUp(WPARAM wParam, LPARAM lParam) { return false; }
    virtual void onFrameNonClientDoubleClick(LRESULT hitTest) {}
    virtual void onWindowMoved() {}
    virtual void onWindowShown() {}
    virtual void onWindowHidden() {}
    virtual void onWindowClosing() {}
    virtual void onWindowActivated() {}
    virtual void onWindowDeactivated() {}
    virtual void onWindowMaximized() {}
    virtual void onWindowMinimized() {}
    virtual void onWindowRestored() {}
    virtual void onApplicationActivated() {}
    virtual void onApplicationDeactivated() {}
};

}  // namespace brelo
