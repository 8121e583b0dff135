#pragma once

#include <memory>

#include "brelo/ui/view/KeyCodeType.h"

namespace brelo {

class ViewWindow;

// What an editable text needs of its screen: a window that marks the editing period, and
// the screen's key commands, which the platform text box keeps from the screen while it
// has the focus. The screen view implements it; a control reaches it through its view link.
class EditableTextHost {
public:
    virtual ~EditableTextHost() = default;

    // The screen owns the window from here on.
    virtual ViewWindow* openWindow(std::unique_ptr<ViewWindow> window, int animationType) = 0;
    // Hands the window back when it was one of the screen's.
    virtual std::unique_ptr<ViewWindow> removeWindow(ViewWindow* window) = 0;
    virtual bool isWindowAvailable(ViewWindow* window) const = 0;
    // The command bound to the key combination, run as the given trigger.
    virtual bool executeKeyCommand(int keyCombination, int trigger) = 0;
    // The release of a key that reached the commands through executeKeyCommand.
    virtual void releaseCommandKey(KeyCodeType key, int repeatCount, double time) = 0;
};

}  // namespace brelo
