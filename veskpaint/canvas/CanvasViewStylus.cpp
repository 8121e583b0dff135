// Stylus barrel buttons, their shortcuts and palm rejection on the editing screen.
#include "brelo/engine/SystemClock.h"
#include "brelo/ui/view/CommandManager.h"
#include "veskpaint/app/DigitalStylus.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/canvas/CanvasViewCommand.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint {

namespace {

bool isBrushBaseTool(int32_t type) {
    return type == CanvasView::kToolBrush || type == CanvasView::kToolEraser || type == 6 || type == 7 ||
           type == CanvasView::kToolSpecial;
}

}  // namespace

void CanvasView::onDigitalStylusAttached(DigitalStylus* stylus) {
    if (stylus == nullptr) {
        return;
    }
    currentStylus = stylus;
    if (stylus->getType() == 10 && canvas != nullptr) {
        canvas->fitToView(true, true);
        fadeZoomLabel();
    }
}

void CanvasView::onDigitalStylusChanged(DigitalStylus* stylus) {
    if (stylus != nullptr) {
        currentStylus = stylus;
    }
}

void CanvasView::onDigitalStylusDetached(DigitalStylus* stylus) {
    if (stylus != nullptr && stylus == currentStylus) {
        currentStylus = nullptr;
        stylusButtonPressTimes.clear();
    }
}

void CanvasView::onDigitalStylusButtonDown(int32_t button) {
    if (currentStylus == nullptr || viewMode != Edit || !canvasReady || closeRequested || button < 0 ||
        button >= currentStylus->getButtonCount()) {
        return;
    }
    stylusButtonPressTimes[button] = brelo::SystemClock::getCurrentTime();
}

void CanvasView::onDigitalStylusButtonCancel(int32_t button) {
    if (currentStylus == nullptr || viewMode != Edit || !canvasReady || closeRequested || button < 0 ||
        button >= currentStylus->getButtonCount()) {
        return;
    }
    auto found = stylusButtonPressTimes.find(button);
    if (found != stylusButtonPressTimes.end()) {
        found->second = 0.0;
    }
}

void CanvasView::onDigitalStylusButtonUp(int32_t button) {
    if (currentStylus == nullptr || viewMode != Edit || !canvasReady || closeRequested || button < 0 ||
        button >= currentStylus->getButtonCount()) {
        return;
    }
    int32_t action = kStylusActionNothing;
    auto found = stylusButtonPressTimes.find(button);
    if (found != stylusButtonPressTimes.end() && found->second != 0.0) {
        found->second = 0.0;
        const ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        int32_t setting = kStylusActionNothing;
        if (button == 0) {
            setting = configuration->getDigitalStylusButton1Function();
        } else if (button == 1) {
            setting = configuration->getDigitalStylusButton2Function();
        } else if (button - 2 < configuration->getStylusTabletButtonFunctionCount()) {
            setting = configuration->getStylusTabletButtonFunction(button - 2);
        }
        action = DigitalStylus::resolveButtonAction(currentStylus->getType(), button, setting);
    }
    runStylusButtonAction(action);
}

void CanvasView::runStylusButtonAction(int32_t action) {
    if (isScreenBlocked() || getPressCount() > 0) {
        return;
    }
    brelo::CommandManager* manager = getCommandManager();
    const auto run = [manager](int32_t command) { manager->executeCommand(command, 0); };
    switch (action) {
        case 0: run(CanvasViewCommand::kCommandSwapBrushEraser); break;
        case 1:
            if (!getIsBrushPatternMode() && storedToolType != kToolSpuit) {
                closeFloatingWindows(1, true);
                changeCurrentTool(kToolSpuit, true);
            }
            break;
        case 2: run(CanvasViewCommand::kCommandToolbarLayout); break;
        case 3:
            if (canvas != nullptr) {
                canvas->fitToView(true, true);
            }
            fadeZoomLabel();
            break;
        case 4: run(kCommandUndo); break;
        case 5: run(kCommandRedo); break;
        case 6:
            if (!isBrushBaseTool(getCurrentToolType())) {
                run(CanvasViewCommand::kCommandBrush);
            }
            run(CanvasViewCommand::kCommandToolWindow);
            break;
        case 7: run(CanvasViewCommand::kCommandColorWindow); break;
        case 8: run(CanvasViewCommand::kCommandLayerWindow); break;
        case 9:
            if (currentStylus != nullptr) {
                ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
                const int32_t next =
                    currentStylus->getNextPalmRejectionMode(configuration->getSelectionPalmRejectionType());
                configuration->setLastSelectionPalmRejectionType(currentStylus->getType(), next);
                configuration->setSelectionPalmRejectionType(next);
            }
            break;
        case 12: run(66); break;
        case 14:
            if (!getIsBrushPatternMode()) {
                closeFloatingWindows(1, true);
                changeCurrentTool(toolTypeBeforeSwitch, false);
            }
            break;
        default: break;
    }
}

bool CanvasView::shouldRejectTouch(int32_t pointerType, int32_t phase) const {
    return viewMode == Edit &&
           ConfigurationChunk::getConfigurationChunk()->getSelectionPalmRejectionType() ==
               DigitalStylus::kPalmRejectionCanvas &&
           pointerType == 0 && phase != 3 && currentStylus != nullptr &&
           currentStylus->isSupportedPalmRejectionMode(DigitalStylus::kPalmRejectionCanvas);
}

}  // namespace veskpaint
