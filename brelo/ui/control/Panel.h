#pragma once

#include <cstdint>

#include "brelo/engine/Weak.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

class PanelWindow;

// A plain container that remembers the window it is the content of, so that the panels
// built on it can ask which of the window's layouts fits the screen before placing their
// children.
class Panel : public Control {
public:
    Panel();
    explicit Panel(int32_t id);
    explicit Panel(Weak<PanelWindow> window);
    ~Panel() override;

    // The window's layout type for its own view; none when the panel has no window left.
    int getWindowLayoutType() const;

private:
    Weak<PanelWindow> window;
};

}  // namespace brelo
