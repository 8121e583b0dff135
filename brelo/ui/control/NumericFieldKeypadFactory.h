#pragma once

#include "brelo/engine/Weak.h"

namespace brelo {

class ComponentView;
class NumericField;
class NumericFieldKeypad;

// Makes the keypad windows of numeric fields. The window layer installs one
// (NumericField::setKeypadFactory); without one a field works without a keypad.
class NumericFieldKeypadFactory {
public:
    virtual ~NumericFieldKeypadFactory() = default;

    // Creates the keypad window for the view and the field, lets it place itself for the
    // field and opens it on the view with the animation type. Answers the window the view
    // now owns, or an empty reference when none was opened.
    virtual Weak<NumericFieldKeypad> openKeypad(ComponentView* view, const Weak<NumericField>& field,
                                                int animationType) = 0;
};

}  // namespace brelo
