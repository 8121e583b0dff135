// The editing screen's key commands, toolbar button taps and tap gestures.
#include <memory>

#include "brelo/engine/SystemClock.h"
#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/CommandState.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasBars.h"
#include "veskpaint/canvas/CanvasCommandSelector.h"
#include "veskpaint/canvas/CanvasEditRecorder.h"
#include "veskpaint/canvas/CanvasScreenWindows.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/canvas/CanvasViewCommand.h"
#include "veskpaint/canvas/LinearTransform.h"
#include "veskpaint/chunk/PanZoomChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

namespace {

// The file menu's keys: built once, kept for the whole process.
const brelo::CommandKeybindInfo& fileMenuRecord() {
    static const brelo::CommandKeybindInfo record{CanvasView::kCommandFileMenu, brelo::String(U"Back"), {2, 225}, {-1}};
    return record;
}

}  // namespace

bool CanvasView::isScreenBlocked() const { return getModalWindow() != nullptr; }

bool CanvasView::isCommandContextActive(int32_t context) const {
    // The canvas context; the others belong to tools that claim them while they run.
    return context == 0 && viewMode == Edit && !isScreenBlocked();
}

CanvasViewCommand* CanvasView::getViewCommand() {
    if (!viewCommand) {
        viewCommand = std::make_unique<CanvasViewCommand>(this);
    }
    return viewCommand.get();
}

std::unique_ptr<brelo::ViewCommandSelector> CanvasView::createCommandSelector() {
    return std::make_unique<CanvasCommandSelector>();
}

void CanvasView::setUpCommands() {
    brelo::CommandManager* manager = getCommandManager();
    getViewCommand()->unregisterCommands(manager);
    getViewCommand()->registerCommands(manager);
    View::setUpCommands();
    if (viewMode == Edit) {
        manager->registerCommands(&fileMenuRecord(), 1, this);
    }
}

void CanvasView::onKeyboardShortcutChanged() { getViewCommand()->reregisterCommands(getCommandManager()); }

brelo::CommandState CanvasView::getCommandState(brelo::CommandManager* manager, int commandId, int condition,
                                                int trigger) {
    if (commandId != kCommandFileMenu) {
        return View::getCommandState(manager, commandId, condition, trigger);
    }
    brelo::CommandState state;
    if (manager != getCommandManager() || condition != -1) {
        return state;
    }
    state.state = viewMode == Edit && !isScreenBlocked() && getPressCount() == 0 && screenWindows != nullptr
                      ? brelo::CommandState::kRunnable
                      : brelo::CommandState::kDisabled;
    return state;
}

void CanvasView::onCommand(brelo::CommandManager* manager, int commandId, int condition, int trigger) {
    if (commandId != kCommandFileMenu) {
        View::onCommand(manager, commandId, condition, trigger);
        return;
    }
    if (getCommandState(manager, commandId, condition, trigger).state == brelo::CommandState::kRunnable) {
        screenWindows->openFileMenu();
    }
}

void CanvasView::onToolbarButtonTap(int32_t buttonId) {
    brelo::CommandManager* manager = getCommandManager();
    const auto run = [manager](int32_t command) { manager->executeCommand(command, 0); };
    switch (buttonId) {
        case kButtonToolSelection:
            if (screenWindows == nullptr) {
                return;
            }
            screenWindows->closeTutorial(9);
            if (screenWindows->isToolSelectionPopupOpen()) {
                return;
            }
            closeFloatingWindows(1, true);
            screenWindows->openToolSelectionPopup();
            return;
        case kButtonTool: run(CanvasViewCommand::kCommandToolWindow); return;
        case kButtonColor: run(CanvasViewCommand::kCommandColorWindow); return;
        case kButtonToolbarPosition: run(CanvasViewCommand::kCommandToolbarLayout); return;
        case kButtonLayer: run(CanvasViewCommand::kCommandLayerWindow); return;
        case kButtonFileMenu:
            if (screenWindows != nullptr) {
                screenWindows->closeTutorial(15);
            }
            run(kCommandFileMenu);
            return;
        case kButtonEraserToggle: run(CanvasViewCommand::kCommandSwapBrushEraser); return;
        default: return;
    }
}

bool CanvasView::onGestureTouch(int gesture) {
    if (isScreenBlocked()) {
        return false;
    }
    if (View::onGestureTouch(gesture)) {
        return true;
    }
    const ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    brelo::CommandManager* manager = getCommandManager();
    if (gesture == kTwoFingerTap) {
        return !configuration->getConfigurationFlag(kFlagNoTwoFingerUndo) && manager->executeCommand(kCommandUndo, 0);
    }
    if (gesture == kThreeFingerTap) {
        return !configuration->getConfigurationFlag(kFlagNoThreeFingerRedo) &&
               manager->executeCommand(kCommandRedo, 0);
    }
    return false;
}

void CanvasView::closeFloatingWindows(int32_t reason, bool animated) {
    if (screenWindows != nullptr) {
        screenWindows->closeFloatingWindows(reason, animated);
    }
}

void CanvasView::toggleToolbarLayout() {
    closeFloatingWindows(1, true);
    const bool toFullScreen = toolbarPosition == 0;
    setToolbarPosition(toFullScreen ? 1 : 0);
    if (bars != nullptr) {
        bars->updateFloatingWindows(true);
    }
    // The replay shows the layout switch in place: the view itself does not move.
    if (canvas == nullptr || editRecorder == nullptr || !editRecorder->isDrawingFileOpen()) {
        return;
    }
    const LinearTransform current = canvas->getLinearTransform(true);
    auto chunk = std::make_unique<PanZoomChunk>();
    const double now = brelo::SystemClock::getCurrentTime();
    chunk->setStartTime(now);
    chunk->EndTime = now;
    chunk->StartOriginX = chunk->EndOriginX = current.translation.x;
    chunk->StartOriginY = chunk->EndOriginY = current.translation.y;
    chunk->StartZoom = chunk->EndZoom = current.scale;
    chunk->StartAngle = chunk->EndAngle = current.rotation;
    chunk->StartDirection = chunk->EndDirection = 0;
    chunk->ViewMode = toFullScreen ? PanZoomChunk::kViewModeToFullScreen : PanZoomChunk::kViewModeToToolbar;
    editRecorder->addChunkToPaintVectorFile(std::move(chunk));
}

void CanvasView::swapBrushAndEraser() {
    closeFloatingWindows(1, true);
    if (layerManager == nullptr) {
        changeCurrentTool(kToolEraser, true);
        return;
    }
    changeCurrentTool(storedToolType == kToolBrush ? kToolEraser : kToolBrush, true);
}

void CanvasView::showCommandMessage(const brelo::String& text) {
    if (isScreenBlocked() || (screenWindows != nullptr && screenWindows->isSettingsWindowOpen())) {
        return;
    }
    lastCommandMessage = text;
}

}  // namespace veskpaint
