// Rebuilding the editing screen's open windows when the screen scale changes.
#include <memory>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "veskpaint/canvas/CanvasScaledWindows.h"
#include "veskpaint/canvas/CanvasView.h"

namespace veskpaint {

namespace {

// One in-memory snapshot: written in order, read back in the same order.
class StateSnapshot {
public:
    StateSnapshot() : out(&bytes, false) {}
    void save(CanvasWindowState* window) {
        if (window != nullptr) {
            window->saveState(out);
        }
    }
    // Opened after the last save; reads in the order the states were written.
    void startReading() {
        out.flush();
        input = std::make_unique<brelo::ByteArrayInputStream>(bytes.getBuffer(), bytes.getLength());
        in = std::make_unique<brelo::DataInputStream>(input.get(), false);
    }
    void restore(CanvasWindowState* window) {
        if (window != nullptr && in) {
            window->restoreState(*in);
        }
    }

private:
    brelo::ByteArrayOutputStream bytes;
    brelo::DataOutputStream out;
    std::unique_ptr<brelo::ByteArrayInputStream> input;
    std::unique_ptr<brelo::DataInputStream> in;
};

}  // namespace

void CanvasView::onChangeScreenScale() {
    View::onChangeScreenScale();
    if (layerManager == nullptr) {
        return;
    }
    // The canvas control keeps its place and the user's view: the scale changes the pixels
    // behind a layout point, not the layout.
    if (scaledWindows == nullptr) {
        return;
    }
    scaledWindows->recreateLayerAndPanelWindows();
    // The brush tool window's tab, scroll and selection are put back last, after every
    // other window has settled.
    std::unique_ptr<StateSnapshot> brushWindowState;
    if (scaledWindows->getToolWindow() != nullptr && scaledWindows->isBrushToolWindow()) {
        brushWindowState = std::make_unique<StateSnapshot>();
        brushWindowState->save(scaledWindows->getToolWindow());
    }
    CanvasWindowState* fileMenu = scaledWindows->getFileMenuWindow();
    CanvasWindowState* toolWindow = scaledWindows->getToolWindow();
    if (fileMenu != nullptr || toolWindow != nullptr) {
        StateSnapshot shared;
        shared.save(fileMenu);
        shared.save(toolWindow);
        const bool hadFileMenu = fileMenu != nullptr;
        const bool hadToolWindow = toolWindow != nullptr;
        scaledWindows->closeFloatingWindows(hadFileMenu);
        CanvasWindowState* newFileMenu = hadFileMenu ? scaledWindows->reopenFileMenuWindow() : nullptr;
        CanvasWindowState* newToolWindow = hadToolWindow ? scaledWindows->reopenToolWindow() : nullptr;
        shared.startReading();
        shared.restore(newFileMenu);
        shared.restore(newToolWindow);
    }
    scaledWindows->recreateColorAndToolPopups();
    if (brushWindowState && scaledWindows->getToolWindow() != nullptr && scaledWindows->isBrushToolWindow()) {
        brushWindowState->startReading();
        brushWindowState->restore(scaledWindows->getToolWindow());
    }
}

}  // namespace veskpaint
