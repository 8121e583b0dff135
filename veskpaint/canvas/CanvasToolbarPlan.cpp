#include "veskpaint/canvas/CanvasToolbarPlan.h"

namespace veskpaint {

int32_t CanvasToolbarPlan::getExtraToolbarKind(int32_t artType) {
    if (artType == 1) {
        return kExtraToolbarAnimation;
    }
    return artType >= 2 && artType <= 5 ? kExtraToolbarBrushPattern : kExtraToolbarNone;
}

std::vector<CanvasToolbarPlan::Button> CanvasToolbarPlan::getButtons(bool editMode, int32_t toolPanelSide,
                                                                     bool wideLayout) {
    std::vector<Button> buttons;
    buttons.push_back({792, 853, 568, true});
    if (!editMode || toolPanelSide == kToolPanelUndocked) {
        buttons.push_back({784, 4, 568, true});
    }
    buttons.push_back({785, -1, -1, true});
    buttons.push_back({786, -1, 560, true});
    buttons.push_back({787, 5, 561, true});
    if (wideLayout) {
        buttons.push_back({789, 7, 563, true});
        buttons.push_back({790, 8, 564, true});
    }
    buttons.push_back({788, 6, 562, true});
    buttons.push_back({791, 12, 565, false});
    return buttons;
}

}  // namespace veskpaint
