#pragma once

#include <cstddef>

#include "compat/win32/Window.h"

namespace winrt::Windows::UI::ViewManagement {

// The on-screen (touch) keyboard of the current view. No touch keyboard exists here by
// itself: a test makes one available (compat::winrt::setTouchKeyboardAvailable); showing
// it shows the input pane of compat/win32, whose listeners hear it.
class InputPane {
public:
    InputPane(std::nullptr_t) {}
    static InputPane GetForCurrentView();
    explicit operator bool() const { return valid; }
    // IInputPane2: true when the keyboard is (or was already) shown or hidden.
    bool TryShow() const;
    bool TryHide() const;

private:
    InputPane() : valid(true) {}

    bool valid = false;
};

}  // namespace winrt::Windows::UI::ViewManagement

namespace compat::winrt {

// The touch keyboard: available (TryShow answers true and shows it at frame, in screen
// pixels, through compat/win32's input pane) or not (the default, a desktop without
// one).
void setTouchKeyboardAvailable(bool available, const RECT& frame);
bool isTouchKeyboardShown();
int getTouchKeyboardShowCount();

}  // namespace compat::winrt
