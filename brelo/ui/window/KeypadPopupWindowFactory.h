#pragma once

#include "brelo/ui/control/NumericFieldKeypadFactory.h"

namespace brelo {

// Opens a keypad popup window for a numeric field that gained focus. Installed once at
// start-up; until then numeric fields work without a keypad.
class KeypadPopupWindowFactory : public NumericFieldKeypadFactory {
public:
    Weak<NumericFieldKeypad> openKeypad(ComponentView* view, const Weak<NumericField>& field,
                                        int animationType) override;

    static void install();
    static void uninstall();
};

}  // namespace brelo
