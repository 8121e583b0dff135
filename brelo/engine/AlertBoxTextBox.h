#pragma once

#include "brelo/engine/String.h"

namespace brelo {

// One native text box of a shown alert dialog, owned by the platform dialog.
class AlertBoxTextBox {
public:
    virtual ~AlertBoxTextBox() = default;
    // Throws the platform's error when the box refuses the text.
    virtual void setText(const String& text) = 0;
};

}  // namespace brelo
