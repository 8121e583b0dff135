#pragma once

#include <cstdint>
#include <memory>

#include "brelo/runtime/EditInputValidator.h"

namespace brelo {

// Lets only hexadecimal digits (also full-width ones) into a colour code field of a limited
// length.
class HexColorEditInputValidator : public EditInputValidator {
public:
    explicit HexColorEditInputValidator(int maxLength);
    ~HexColorEditInputValidator() override;

    std::unique_ptr<EditInputValidator> clone() const override;
    void onEditStart(Control* text) override;
    bool isAcceptableChange(Control* text, int start, int length, const String& replacement) override;
    bool onTextChanged(Control* text, const String& newText) override { return false; }

    int32_t getMaxLength() const { return maxLength; }

private:
    int32_t maxLength;
};

// The characters the hexadecimal colour validator accepts.
bool isHexColorCharacter(char32_t c);

}  // namespace brelo
