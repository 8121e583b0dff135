#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"

namespace brelo {

// The numbers a numeric input accepts, held as integer units of the step
// (value = units × stepNumerator / stepDenominator): parsing typed text, rounding to the
// step, range checks with their messages, and the text of a value.
class NumericValidationRule : public Object {
public:
    static constexpr int32_t kFlagAllowsReal = 0x1;
    static constexpr int32_t kFlagAllowsNegative = 0x2;
    static constexpr int32_t kFlagPadsDecimals = 0x4;
    static constexpr int32_t kDefaultFlags = kFlagAllowsReal | kFlagAllowsNegative;
    static constexpr int64_t kNoMaximum = INT64_MAX;
    static constexpr int64_t kNoMinimum = INT64_MIN;
    static constexpr int32_t kNoIntegerThreshold = -1;
    static constexpr int kValid = 0;
    static constexpr int kValidAfterRounding = 1;
    static constexpr int kInvalid = 2;

    NumericValidationRule(int decimalPlaces, int stepDenominator, int stepNumerator);
    NumericValidationRule(float minimum, float maximum, int decimalPlaces, int stepDenominator, int stepNumerator);

    void setPrecision(int places, int denominator, int numerator);
    void setAllowsReal(bool value) { setFlag(kFlagAllowsReal, value); }
    void setAllowsNegative(bool value) { setFlag(kFlagAllowsNegative, value); }
    void setPadsDecimals(bool value) { setFlag(kFlagPadsDecimals, value); }
    bool getAllowsReal() const { return (flags & kFlagAllowsReal) != 0; }
    bool getAllowsNegative() const { return (flags & kFlagAllowsNegative) != 0; }
    bool getPadsDecimals() const { return (flags & kFlagPadsDecimals) != 0; }
    void setMaximum(float value);
    void setMinimum(float value);
    float getMaximum() const;
    float getMinimum() const;
    float toValue(int64_t units) const;
    int64_t toUnits(float value) const;

    // Digits and decimals of a typed number ("12.50" is 125 with 1 decimal); false for text
    // that is no plain decimal number or does not fit 64 bits.
    static bool parseNumber(const String& text, int64_t& digits, int& decimals);
    int validateText(const String& text, int64_t* units, String* message) const;
    int validateValue(float value, String* message) const;
    int validateDigits(int64_t digits, int decimals, String* message) const;
    int64_t roundToStep(int64_t digits, int decimals) const;
    bool needsRounding(int64_t digits, int decimals) const;
    String formatUnits(int64_t units, bool padDecimals) const;

    int32_t flags = kDefaultFlags;
    int64_t maximum = kNoMaximum;
    int64_t minimum = kNoMinimum;
    int32_t stepNumerator = 1;
    int32_t stepDenominator = 1;
    int32_t decimalPlaces = 0;
    // Magnitude from which typed values are rounded to whole numbers; written by the owner.
    int32_t integerThreshold = kNoIntegerThreshold;

private:
    void setFlag(int32_t bit, bool value) { flags = value ? (flags | bit) : (flags & ~bit); }
};

}  // namespace brelo
