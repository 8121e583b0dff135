#pragma once

#include <memory>

#include "brelo/engine/String.h"

namespace brelo {

class AlertBoxEditFieldEventListener;
class EditInputValidator;

// The edit-field control that works on one native text box of a shown alert, as the alert
// box uses it. The text controls implement it and install an AlertBoxEditFieldFactory.
class AlertBoxEditFieldControl {
public:
    virtual ~AlertBoxEditFieldControl() = default;
    virtual void setText(const String& text) = 0;
    // 1 is the kind of a field whose return key confirms.
    virtual void setReturnKeyType(int type) = 0;
    // Receives the field's editing notifications; not owned.
    virtual void setAlertBox(AlertBoxEditFieldEventListener* listener) = 0;
    virtual void setInputValidator(std::unique_ptr<EditInputValidator> validator) = 0;
    virtual void setSelection(int start, int end) = 0;
    // True when the field took the keyboard focus.
    virtual bool requestFocus() = 0;
};

}  // namespace brelo
