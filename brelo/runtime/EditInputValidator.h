#pragma once

#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace brelo {

class Control;

// The check an edit field applies to every change of its text. An alert box keeps one per
// edit field until its dialog is shown and then hands it to the field; the text controls
// derive the concrete validators and give them their checks. The control is the editable
// text the validator belongs to; it is only pointed to here.
class EditInputValidator : public Object {
public:
    ~EditInputValidator() override = default;
    // A new validator with the same settings.
    virtual std::unique_ptr<EditInputValidator> clone() const = 0;
    virtual void onEditStart(Control* text) {
        if (text == editableText) {
            isActive = true;
        }
    }
    virtual void onEditEnd(Control* text) {
        if (text == editableText) {
            isActive = false;
        }
    }
    // Asked before length characters from start are replaced; false refuses the change.
    // The neutral answers serve validators that only carry settings to an alert's field.
    virtual bool isAcceptableChange(Control* text, int start, int length, const String& replacement) { return true; }
    // After the text changed; true when the validator dealt with the change itself.
    virtual bool onTextChanged(Control* text, const String& newText) { return false; }

    void setEditableText(Control* text) { editableText = text; }
    Control* getEditableText() const { return editableText; }
    bool getIsActive() const { return isActive; }

protected:
    Control* editableText = nullptr;
    bool isActive = false;
};

}  // namespace brelo
