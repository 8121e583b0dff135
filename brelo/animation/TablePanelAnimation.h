#pragma once

#include "brelo/animation/TablePopupWindowAnimation.h"

namespace brelo {

// The table popup window animation of a panel that lives in a host popup window: the
// frame and centring offset move the host window, the content area, layout and scroll
// act on the panel and its table.
class TablePanelAnimation : public TablePopupWindowAnimation {
public:
    TablePanelAnimation(Component* panel, double duration);
};

}  // namespace brelo
