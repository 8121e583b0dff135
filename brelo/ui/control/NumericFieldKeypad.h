#pragma once

namespace brelo {

// The keypad window a numeric field opens while it has focus, as the field sees it. The
// window layer implements it on its keypad window, which its screen owns; the field only
// keeps a weak reference to it.
class NumericFieldKeypad {
public:
    virtual ~NumericFieldKeypad() = default;

    // The field's value changed from outside while the keypad is open: it shows the
    // field's text again.
    virtual void resetFromField() = 0;
    // Closes the window unless it already left its screen. Without animation it leaves
    // the screen and is deleted at once, even while an animated close is running.
    virtual void closeKeypadWindow(bool animated) = 0;
};

}  // namespace brelo
