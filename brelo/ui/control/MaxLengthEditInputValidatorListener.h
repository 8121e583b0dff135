#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class MaxLengthEditInputValidator;

// Counts the length of a text for a maximum-length validator (for example by display width).
class MaxLengthEditInputValidatorListener {
public:
    virtual ~MaxLengthEditInputValidatorListener() = default;
    virtual int getTextLength(MaxLengthEditInputValidator* validator, const String& text) {
        return static_cast<int>(text.size());
    }
};

}  // namespace brelo
