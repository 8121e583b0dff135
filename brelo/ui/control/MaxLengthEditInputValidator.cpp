#include "brelo/ui/control/MaxLengthEditInputValidator.h"

#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/MaxLengthEditInputValidatorListener.h"

namespace brelo {

MaxLengthEditInputValidator::MaxLengthEditInputValidator(int value) : maxLength(normalizeMaxLength(value)) {}

MaxLengthEditInputValidator::MaxLengthEditInputValidator(int value, MaxLengthEditInputValidatorListener* listener)
    : lengthListener(listener), maxLength(normalizeMaxLength(value)) {}

MaxLengthEditInputValidator::~MaxLengthEditInputValidator() = default;

int32_t MaxLengthEditInputValidator::normalizeMaxLength(int value) {
    return value >= 1 && value <= kNoLimit - 1 ? value : kNoLimit;
}

std::unique_ptr<EditInputValidator> MaxLengthEditInputValidator::clone() const {
    auto copy = std::make_unique<MaxLengthEditInputValidator>(maxLength, lengthListener);
    copy->editableText = editableText;
    copy->isActive = isActive;
    copy->lastReplacement = lastReplacement;
    return copy;
}

void MaxLengthEditInputValidator::onEditStart(Control* text) {
    if (text == editableText && !isActive) {
        isActive = true;
    }
}

String MaxLengthEditInputValidator::applyChange(Control* text, int start, int length, const String& replacement) {
    String result = text->getText();
    if (start >= 0 && static_cast<size_t>(start) < result.size()) {
        if (length != 0) {
            const size_t count = length < 0 ? 0 : static_cast<size_t>(length);
            result.replace(static_cast<size_t>(start), count, replacement);
        } else {
            result.insert(static_cast<size_t>(start), replacement);
        }
    } else {
        result += replacement;
    }
    return result;
}

int MaxLengthEditInputValidator::lengthOf(const String& text) {
    return lengthListener != nullptr ? lengthListener->getTextLength(this, text) : static_cast<int>(text.size());
}

bool MaxLengthEditInputValidator::isAcceptableChange(Control* text, int start, int length, const String& replacement) {
    if (text != editableText || !isActive) {
        return true;
    }
    lastReplacement = replacement;
    const String changed = applyChange(text, start, length, replacement);
    const int newLength = lengthOf(changed);
    if (newLength <= maxLength) {
        return true;
    }
    return lengthListener != nullptr && newLength < lengthOf(text->getText());
}

}  // namespace brelo
