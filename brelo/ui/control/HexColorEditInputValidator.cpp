#include "brelo/ui/control/HexColorEditInputValidator.h"

#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/MaxLengthEditInputValidator.h"

namespace brelo {

bool isHexColorCharacter(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'F') || (c >= U'a' && c <= U'f') ||
           (c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26) || (c >= 0xFF41 && c <= 0xFF46);
}

HexColorEditInputValidator::HexColorEditInputValidator(int value)
    : maxLength(MaxLengthEditInputValidator::normalizeMaxLength(value)) {}

HexColorEditInputValidator::~HexColorEditInputValidator() = default;

std::unique_ptr<EditInputValidator> HexColorEditInputValidator::clone() const {
    auto copy = std::make_unique<HexColorEditInputValidator>(maxLength);
    copy->editableText = editableText;
    copy->isActive = isActive;
    return copy;
}

void HexColorEditInputValidator::onEditStart(Control* text) {
    if (text == editableText && !isActive) {
        isActive = true;
    }
}

bool HexColorEditInputValidator::isAcceptableChange(Control* text, int start, int length, const String& replacement) {
    if (text != editableText || !isActive) {
        return true;
    }
    if (replacement.empty() && length == 0) {
        return false;
    }
    bool invalid = false;
    for (char32_t c : replacement) {
        invalid = invalid || !isHexColorCharacter(c);
    }
    const String changed = MaxLengthEditInputValidator::applyChange(text, start, length, replacement);
    return static_cast<int64_t>(changed.size()) <= maxLength && !invalid;
}

}  // namespace brelo
