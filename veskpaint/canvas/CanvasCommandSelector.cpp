#include "veskpaint/canvas/CanvasCommandSelector.h"

#include "veskpaint/canvas/CanvasView.h"

namespace veskpaint {

bool CanvasCommandSelector::isViewConditionMet(int condition) {
    if (condition >= 0 && condition <= 3) {
        const auto* screen = dynamic_cast<const CanvasView*>(getView());
        return screen != nullptr && screen->isCommandContextActive(condition);
    }
    return ViewCommandSelector::isViewConditionMet(condition);
}

}  // namespace veskpaint
