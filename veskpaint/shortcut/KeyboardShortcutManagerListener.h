#pragma once

namespace veskpaint {

// Told when the user's key bindings have changed; every base screen is one, and the canvas
// screen registers its tools' key commands again.
class KeyboardShortcutManagerListener {
public:
    virtual ~KeyboardShortcutManagerListener() = default;
    virtual void onKeyboardShortcutChanged() = 0;
};

}  // namespace veskpaint
