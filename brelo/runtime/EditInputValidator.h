#pragma once

#include <memory>

namespace brelo {

// The check an edit field applies to every change of its text. An alert box keeps one per
// edit field until its dialog is shown and then hands it to the field; the text controls
// derive the concrete validators and give them their checks.
class EditInputValidator {
public:
    virtual ~EditInputValidator() = default;
    // A new validator with the same settings.
    virtual std::unique_ptr<EditInputValidator> clone() const = 0;
};

}  // namespace brelo
