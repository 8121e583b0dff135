#pragma once

namespace veskpaint {

// What the shortcut window tells the manager when the user confirms the edited bindings.
class KeyboardShortcutWindowListener {
public:
    virtual ~KeyboardShortcutWindowListener() = default;
    virtual void onKeyboardShortcutWindowApply() = 0;
    virtual void onKeyboardShortcutWindowResetAll() = 0;
};

}  // namespace veskpaint
