#pragma once

#include <cstdint>
#include <memory>

#include "brelo/runtime/EditInputValidator.h"

namespace brelo {

class MaxLengthEditInputValidatorListener;

// Refuses a change that would make the text longer than a limit.
class MaxLengthEditInputValidator : public EditInputValidator {
public:
    static constexpr int32_t kNoLimit = 2147483647;

    explicit MaxLengthEditInputValidator(int maxLength);
    MaxLengthEditInputValidator(int maxLength, MaxLengthEditInputValidatorListener* listener);
    ~MaxLengthEditInputValidator() override;

    std::unique_ptr<EditInputValidator> clone() const override;
    void onEditStart(Control* text) override;
    bool isAcceptableChange(Control* text, int start, int length, const String& replacement) override;
    bool onTextChanged(Control* text, const String& newText) override { return false; }

    int32_t getMaxLength() const { return maxLength; }
    const String& getLastReplacement() const { return lastReplacement; }

    // The control's text with length characters from start replaced (shared with the other
    // validators of the text controls).
    static String applyChange(Control* text, int start, int length, const String& replacement);
    // A limit outside 1 to 2147483646 means none.
    static int32_t normalizeMaxLength(int maxLength);

private:
    int lengthOf(const String& text);

    MaxLengthEditInputValidatorListener* lengthListener = nullptr;
    int32_t maxLength = kNoLimit;
    String lastReplacement;
};

}  // namespace brelo
