#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "compat/win32/Types.h"

struct MSG;

namespace brelo {

class AlertBoxService;
class FrameEngine;

// What the frame window asks of its GL child view (its window, its set-up and tear-down,
// the frame's window state, keys and focus handed on) and what the engine asks of the view
// it draws into (frames, wake-ups, pointers, the wait indicator). The view implements it.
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
    // The first screen window laid over the frame, and the last one gone.
    virtual void onCoveredByScreenWindow() {}
    virtual void onUncoveredByScreenWindow() {}

    // Any thread. Frames still wanted: the count is raised to at least count, never added to.
    virtual void requestRendering(int count) = 0;
    // Any thread. As requestRendering, without asking the main thread to paint.
    virtual void raiseRenderingCount(int count) = 0;
    // Seconds between frames the view asks for by itself; 0 for none.
    virtual void setRenderingInterval(double seconds) = 0;
    virtual double getRenderingInterval() = 0;
    // Any thread: main-thread work was queued.
    virtual void wakeUp() = 0;
    // Forgets every pointer in contact without sending events.
    virtual void clearActivePointers() = 0;
    // Any thread. A show with a delay shows nothing when a hide comes first.
    virtual void setWaitIndicatorVisible(bool visible, double delaySeconds) = 0;
    virtual void setWaitIndicatorMessageVisible(bool visible) = 0;
    virtual void setWaitIndicatorMessage(const String& text) = 0;
    virtual void setWaitIndicatorProgressBarVisible(bool visible) = 0;
    // 0 to 1.
    virtual void setWaitIndicatorProgressValue(float value) = 0;

    // The frame window's share of a file for the engine; data is the engine's, passed on.
    virtual void showShareDialog(int requestId, const String& filePath, const String& auxiliaryText,
                                 std::shared_ptr<void> data) {}
    virtual void closeShareDialog() {}
    // The engine lets input reach its screens again, or blocks it: the view drops the
    // pointers it still tracks, cancelling the pressed ones.
    virtual void onInputEnabled() {}
    virtual void onInputDisabled() {}
    // A touch screen is among the pointer devices the view knows.
    virtual bool hasTouchDevice() const { return false; }
    // The view's native alert dialogs; null when it has none.
    virtual AlertBoxService* getAlertBoxService() const { return nullptr; }
};

}  // namespace brelo
