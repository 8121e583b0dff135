#include "brelo/ui/control/Panel.h"

#include <utility>

#include "brelo/ui/control/PanelWindow.h"

namespace brelo {

Panel::Panel() = default;

Panel::Panel(int32_t id) : Control(id) {}

Panel::Panel(Weak<PanelWindow> window) : window(std::move(window)) {}

Panel::~Panel() { window = Weak<PanelWindow>(); }

int Panel::getWindowLayoutType() const {
    // Held locked so the window cannot go while it answers.
    if (WeakLock<PanelWindow> owner = window.lock()) {
        return owner->getLayoutType(owner->getWindowView());
    }
    return PanelWindow::kLayoutTypeNone;
}

}  // namespace brelo
