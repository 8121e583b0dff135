#pragma once

#include <vector>

#include "brelo/ui/view/ViewCommandSelector.h"

namespace veskpaint {

// Puts the editing screen's command contexts 0 to 3 between the framework's focus and back
// conditions, and asks the screen which of them is active.
class CanvasCommandSelector : public brelo::ViewCommandSelector {
public:
    std::vector<int> getViewConditions() override { return {0, 2, 1, 3}; }
    bool isViewConditionMet(int condition) override;
};

}  // namespace veskpaint
