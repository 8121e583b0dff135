// Hiding and showing the editing screen's interface and switching its toolbar position.
#include "veskpaint/canvas/CanvasBars.h"
#include "veskpaint/canvas/CanvasView.h"

namespace veskpaint {

void CanvasView::setIsUiHidden(bool hidden, bool animated) {
    if (hidden == uiHidden) {
        return;
    }
    uiHidden = hidden;
    if (bars == nullptr) {
        return;
    }
    if (!hidden) {
        layoutIfNeeded();
    }
    bars->updateFloatingWindows(animated);
    if (!bars->canShowBars()) {
        return;
    }
    if (hidden) {
        bars->hideBars(animated);
    } else {
        bars->showBars(animated);
    }
    bars->onBarsLayoutChanged();
}

void CanvasView::onToolPopupChanged(bool barsMayShow, bool animated) {
    if (bars == nullptr || uiHidden) {
        return;
    }
    const bool canShow = bars->canShowBars();
    if (barsMayShow && canShow) {
        bars->showBars(animated);
    } else if (!barsMayShow && !canShow) {
        bars->hideBars(animated);
    }
}

void CanvasView::onUpperMenuShown(bool shown) {
    upperMenuShown = shown;
    if (bars == nullptr) {
        return;
    }
    if (shown) {
        bars->hideBarsForUpperMenu(toolbarPosition);
    } else {
        bars->switchBarsToPosition(toolbarPosition);
        bars->onBarsLayoutChanged();
    }
    bars->updateFloatingWindows(true);
}

void CanvasView::setToolbarPosition(int32_t value) {
    if (value == toolbarPosition) {
        return;
    }
    toolbarPosition = value;
    if (bars != nullptr && !uiHidden && bars->canShowBars()) {
        bars->switchBarsToPosition(value);
        bars->onBarsLayoutChanged();
    }
}

}  // namespace veskpaint
