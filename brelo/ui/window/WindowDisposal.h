#pragma once

#include <memory>

#include "brelo/ui/view/ViewWindow.h"

namespace brelo {

// A window that closes itself from inside one of its own notifications (a tap on it or on
// one of its items, its anchor going away) is still on the stack of that notification:
// the tapped item, its row and table are in use until the handler returns. Such a window
// is deleted by a main-thread task instead; without a thread manager there is no later
// turn to wait for, and it is deleted at once.
class WindowDisposal {
public:
    static void deleteLater(std::unique_ptr<ViewWindow> window);
};

}  // namespace brelo
