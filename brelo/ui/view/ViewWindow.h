#pragma once

#include <memory>

#include "brelo/component/GestureTouchEventListener.h"
#include "brelo/ui/view/KeyCodeType.h"

namespace brelo {

class Control;
class DataInputStream;
class DataOutputStream;

// A window as its screen keeps, draws, hits, closes and saves it. The window classes
// implement it on their control; the screen owns every window in one of its places.
class ViewWindow : public GestureTouchEventListener {
public:
    // Show animations.
    static constexpr int kShowNone = 0;
    static constexpr int kShowMove = 1;
    static constexpr int kShowFade = 2;
    static constexpr int kShowMoveAndFade = 3;

    ~ViewWindow() override = default;

    // The window as a control: view link, hit test, drawing, layout, alpha and theme.
    virtual Control* getControl() = 0;

    // A tap outside closes it; never the top window; a top window taking every hit.
    virtual bool isClosedByOutsideTap() const = 0;
    virtual bool isPassive() const = 0;
    virtual bool isInputBlocking() const = 0;
    virtual bool isFloating() const = 0;
    // A table modal bar or a table window in a bar mode.
    virtual bool isModalBar() const { return false; }
    // A popup table window.
    virtual bool isPopupTable() const { return false; }

    virtual void showWindow(int animationType) = 0;
    virtual void onOpened() {}
    // Hands the window back when it left its screen at once; empty while it animates out
    // (it leaves through the screen's removeWindow when the animation ends).
    virtual std::unique_ptr<ViewWindow> close(bool animated) = 0;
    virtual bool isClosing() const = 0;
    virtual bool isCloseAnimationRunning() const = 0;
    // Closing begins.
    virtual void notifyClose() {}
    // Its screen is about to close it because it closes all of its windows.
    virtual void notifyForcedToClose() {}
    // Its listeners hear that it finished.
    virtual void notifyFinish() {}
    virtual bool canUserClose() const { return true; }
    virtual bool isBlocking() const { return false; }
    virtual void setIsTopWindow(bool last) {}
    virtual void layoutWindow() = 0;
    // The Cancel and Done commands: true when the window handled the command itself;
    // otherwise the screen closes it on Cancel and leaves it on Done.
    virtual bool handleCancelCommand(bool animated) { return false; }
    virtual bool handleDoneCommand(bool animated) { return false; }

    // Keys reach the top window first; true takes the key.
    virtual bool onWindowKeyDown(KeyCodeType key, double time) { return false; }
    virtual bool onWindowKeyPress(KeyCodeType key, int repeatCount, double time) { return false; }
    virtual bool onWindowKeyUp(KeyCodeType key, int repeatCount, double time) { return false; }

    virtual void saveState(DataOutputStream* out) {}
    virtual void restoreState(DataInputStream* in, bool rebuilt) {}
    virtual void onPrepareStateSave() {}
    virtual void onStateRestored(DataInputStream* in) {}

    // The screen's lifecycle, passed on to every window.
    virtual void onViewAttached() {}
    virtual void onViewStarted() {}
    virtual void onViewDrawingStarted() {}
    virtual void onViewEnteredForeground() {}
    virtual void onViewEnteredBackground() {}
    virtual void onViewDrawingStopped() {}
    virtual void onViewStopped() {}
    virtual void onViewDetached() {}
};

// The window that shows the screen is busy.
class ViewWaitIndicator : public virtual ViewWindow {
public:
    static constexpr double kShowDelay = 0.5;

    virtual bool showsCancelButton() const { return false; }
    // Its listener hears that the user cancelled the wait.
    virtual void cancelWait() {}
    virtual void setShowDelay(double seconds) {}
    virtual void setAppearAnimationType(int animationType) {}
};

}  // namespace brelo
