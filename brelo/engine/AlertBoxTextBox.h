#pragma once

#include "brelo/engine/String.h"

namespace winrt::Windows::UI::Xaml::Controls {
class TextBox;
}

namespace brelo {

// One native text box of a shown alert dialog, owned by the platform dialog.
class AlertBoxTextBox {
public:
    virtual ~AlertBoxTextBox() = default;
    // Throws the platform's error when the box refuses the text.
    virtual void setText(const String& text) = 0;
    // The platform's text box behind it, when there is one: written to out, answers true.
    virtual bool getPlatformTextBox(winrt::Windows::UI::Xaml::Controls::TextBox* out) const { return false; }
};

}  // namespace brelo
