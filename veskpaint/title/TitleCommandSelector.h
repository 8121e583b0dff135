#pragma once

#include <vector>

#include "brelo/ui/view/ViewCommandSelector.h"

namespace veskpaint {

// The start screen's command conditions: its own condition 0 (the tutorial tip shows) ranks
// above the framework's back, done, cancel and always conditions, so the tip's Close keys win
// over the framework's Close while it shows.
class TitleCommandSelector : public brelo::ViewCommandSelector {
public:
    std::vector<int> getViewConditions() override;
};

}  // namespace veskpaint
