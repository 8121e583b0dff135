#pragma once

namespace brelo {

class AbsWindow;

// Hears about the life of the windows it is registered with. Windows hold their listeners
// weakly and lock each one while telling it, so a listener may go away at any time.
// The notifications do nothing by default; the key questions answer false (not taken).
class AbsWindowEventListener {
public:
    virtual ~AbsWindowEventListener() = default;

    // showWindow begins.
    virtual void onWindowStartOpening(AbsWindow* window) {}
    // The screen has put the window into its window list.
    virtual void onWindowAddedToView(AbsWindow* window) {}
    virtual void onWindowStartClosing(AbsWindow* window) {}
    // The opening animation ended, or the window opened without one.
    virtual void onWindowFinishOpening(AbsWindow* window) {}
    // The closing animation ended, or the window closed without one.
    virtual void onWindowFinishClosing(AbsWindow* window) {}
    // The screen is about to close the window because it closes all of its windows.
    virtual void onWindowForcedToClose(AbsWindow* window) {}
    virtual void onWindowStateRestored(AbsWindow* window) {}
    // Windows that pass their keys on ask their listeners these.
    virtual bool onWindowKeyDown(AbsWindow* window, int keyCode, double time) { return false; }
    virtual bool onWindowKeyPress(AbsWindow* window, int keyCode, int value, double time) { return false; }
    virtual bool onWindowKeyUp(AbsWindow* window, int keyCode, int value, double time) { return false; }
    virtual bool onWindowKeyCancel(AbsWindow* window, int keyCode, int value, double time) { return false; }
};

}  // namespace brelo
