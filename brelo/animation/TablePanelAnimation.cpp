#include "brelo/animation/TablePanelAnimation.h"

#include "brelo/component/Component.h"

namespace brelo {

TablePanelAnimation::TablePanelAnimation(Component* panel, double duration)
    : TablePopupWindowAnimation(panel != nullptr ? panel->getWeak<Component>() : Weak<Component>(), duration) {}

}  // namespace brelo
