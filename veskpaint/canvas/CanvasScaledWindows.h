#pragma once

namespace brelo {
class DataInputStream;
class DataOutputStream;
}  // namespace brelo

namespace veskpaint {

// A window of the editing screen whose state survives its being built again.
class CanvasWindowState {
public:
    virtual ~CanvasWindowState() = default;
    virtual void saveState(brelo::DataOutputStream& out) = 0;
    virtual void restoreState(brelo::DataInputStream& in) = 0;
};

// The screen's windows as a change of screen scale rebuilds them: each open window is built
// again at the new scale and given the state of the old one. The windows are built elsewhere.
class CanvasScaledWindows {
public:
    virtual ~CanvasScaledWindows() = default;
    // The drawers, floating twins, tool selection window and tool popups, rebuilt by their
    // owners before the file menu and the tool window.
    virtual void recreateLayerAndPanelWindows() = 0;
    // Null when not open.
    virtual CanvasWindowState* getFileMenuWindow() = 0;
    virtual CanvasWindowState* getToolWindow() = 0;
    virtual bool isBrushToolWindow() = 0;
    // Closes the windows over the canvas without animation, the file menu only when asked.
    virtual void closeFloatingWindows(bool withFileMenu) = 0;
    virtual CanvasWindowState* reopenFileMenuWindow() = 0;
    virtual CanvasWindowState* reopenToolWindow() = 0;
    // The colour windows and the tools' popups, rebuilt after the tool window.
    virtual void recreateColorAndToolPopups() = 0;
};

}  // namespace veskpaint
