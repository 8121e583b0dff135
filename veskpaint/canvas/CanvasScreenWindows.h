#pragma once

#include <cstdint>

namespace veskpaint {

// The windows and tutorials of the editing screen that its key commands, toolbar buttons and
// gestures open and close. The windows belong to panels built elsewhere; the screen reaches
// them only through this interface, and a screen without one offers none of them.
class CanvasScreenWindows {
public:
    virtual ~CanvasScreenWindows() = default;

    // Closes every window over the canvas (the drawers, floating twins, tool window...).
    virtual void closeFloatingWindows(int32_t reason, bool animated) = 0;

    virtual bool isToolWindowOpen() const = 0;
    virtual void openToolWindow(bool animated) = 0;
    virtual bool isLayerWindowOpen() const = 0;
    virtual void openLayerWindow(bool animated) = 0;
    virtual bool isColorWindowOpen() const = 0;
    virtual void openColorWindow() = 0;
    // Whether one of the screen's two colour buttons is there and visible.
    virtual bool isColorButtonVisible() const = 0;

    virtual bool isSettingsWindowOpen() const = 0;
    // Opens the settings window after the drawing in progress has been finished.
    virtual void openSettingsWindow() = 0;
    virtual void closeSettingsWindow() = 0;
    virtual bool isShortcutWindowOpen() const = 0;
    virtual void openShortcutWindow() = 0;
    virtual void closeShortcutWindow() = 0;
    virtual void openEffectSelector() = 0;
    virtual bool isToolSelectionPopupOpen() const = 0;
    virtual void openToolSelectionPopup() = 0;
    virtual void openFileMenu() = 0;

    virtual void closeTutorial(int32_t type) = 0;
};

}  // namespace veskpaint
