// The editing screen's one alert at a time and the answers to its alerts.
#include <memory>
#include <utility>

#include "brelo/runtime/AlertBox.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/canvas/CanvasScreenWindows.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

bool CanvasView::isCriticalAlertTag(int32_t tag) {
    switch (tag) {
        case kAlertReplayError:
        case kAlertCloseEdit:
        case kAlertRestoreError:
        case kAlertIOThreadError:
        case kAlertMemoryLack:
        case kAlertStorageFull:
            return true;
        default:
            return false;
    }
}

void CanvasView::openColorWindow() {
    if (screenWindows == nullptr || screenWindows->isColorWindowOpen()) {
        return;
    }
    const Layer* current = layerManager != nullptr ? layerManager->getCurrentLayer() : nullptr;
    if (viewMode == Edit && current != nullptr && current->isSelectionLayer()) {
        auto alert = std::make_unique<brelo::AlertBox>(
            kAlertColorOnSelectionLayer, brelo::StringUtil::localize(brelo::String(U"Canvas_Selection_Layer")),
            brelo::StringUtil::localize(brelo::String(U"Canvas_Disable_Color_SelectionLayer")), false);
        alert->addButton(brelo::StringUtil::localize(brelo::String(U"OK")));
        showAlert(std::move(alert));
        return;
    }
    closeFloatingWindows(1, true);
    screenWindows->openColorWindow();
}

void CanvasView::showAlert(std::unique_ptr<brelo::AlertBox> alert) {
    if (!alert) {
        return;
    }
    dismissAlerts(true);
    alertBox = std::move(alert);
    alertBox->setEventListener(getWeak<brelo::AlertBoxEventListener>());
    alertBox->show();
}

bool CanvasView::dismissAlerts(bool silenceCritical, bool* wasCritical) {
    // The canvas control's own alert: the newer-file error, never answered when dismissed.
    const bool canvasCritical = shownAlertTag == kCanvasAlertTag;
    if (canvasCritical) {
        shownAlertTag = 0;
    }
    bool closed = false;
    bool critical = false;
    if (alertBox && !alertBox->getIsClosed()) {
        critical = isCriticalAlertTag(alertBox->getTag());
        const bool silent = silenceCritical && (canvasCritical || critical);
        // Closing from code tells no listener: the screen answers itself unless silenced.
        std::unique_ptr<brelo::AlertBox> closing = std::move(alertBox);
        closing->close();
        const int32_t tag = closing->getTag();
        const int32_t answer = closing->cancelButtonIndex;
        answeredAlert = std::move(closing);
        closed = true;
        if (!silent) {
            onAlertAnswer(tag, answer);
        }
    }
    alertBox.reset();
    if (wasCritical != nullptr) {
        *wasCritical = canvasCritical || critical;
    }
    return closed || canvasCritical;
}

void CanvasView::onAlertBoxButtonTapped(brelo::AlertBox* alert, int buttonIndex) {
    if (alert == nullptr || alert != alertBox.get()) {
        return;
    }
    const int32_t tag = alert->getTag();
    answeredAlert = std::move(alertBox);
    onAlertAnswer(tag, buttonIndex);
}

void CanvasView::onAlertAnswer(int32_t tag, int32_t answer) {
    alertBox.reset();
    switch (tag) {
        case kAlertIOThreadError:
        case kAlertMemoryLack:
        case kAlertStorageFull:
        case kAlertReplayError:
        case kAlertRestoreError:
            requestClose(-1);
            break;
        case kAlertCloseEdit:
            requestClose(0);
            break;
        case kAlertOpenOtherArt:
            if (answer == 0) {
                requestClose(3);
            }
            break;
        case kAlertBackWithWaitingOpen:
            if (answer == 0) {
                requestClose(0);
            }
            break;
        default:
            break;
    }
}

}  // namespace veskpaint
