#include "brelo/ui/control/NumericValidationRule.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

#include "brelo/util/StringUtil.h"

namespace brelo {

namespace {

int64_t numericPowerOfTen(int exponent) {
    int64_t value = 1;
    for (int i = 0; i < exponent && i < 18; ++i) {
        value *= 10;
    }
    return value;
}

String numericMessage(const char* key) { return StringUtil::localize(String(key)); }

String numericMessage(const char* key, const String& argument) {
    return StringUtil::format(StringUtil::localize(String(key)), argument.c_str());
}

}  // namespace

NumericValidationRule::NumericValidationRule(int places, int denominator, int numerator) {
    setPrecision(places, denominator, numerator);
}

NumericValidationRule::NumericValidationRule(float minimumValue, float maximumValue, int places, int denominator,
                                             int numerator) {
    setPrecision(places, denominator, numerator);
    setMinimum(minimumValue);
    setMaximum(maximumValue);
}

void NumericValidationRule::setPrecision(int places, int denominator, int numerator) {
    decimalPlaces = places;
    if (denominator == 0) {
        stepDenominator = static_cast<int32_t>(numericPowerOfTen(places));
        stepNumerator = 1;
    } else {
        stepDenominator = denominator;
        stepNumerator = numerator;
    }
}

void NumericValidationRule::setMaximum(float value) {
    maximum = toUnits(value);
    if (minimum > maximum) {
        minimum = maximum;
    }
}

void NumericValidationRule::setMinimum(float value) {
    minimum = toUnits(value);
    if (maximum < minimum) {
        maximum = minimum;
    }
}

float NumericValidationRule::getMaximum() const {
    return maximum == kNoMaximum ? std::numeric_limits<float>::quiet_NaN() : toValue(maximum);
}

float NumericValidationRule::getMinimum() const {
    return minimum == kNoMinimum ? std::numeric_limits<float>::quiet_NaN() : toValue(minimum);
}

float NumericValidationRule::toValue(int64_t units) const {
    return static_cast<float>(units) / static_cast<float>(stepDenominator) * static_cast<float>(stepNumerator);
}

int64_t NumericValidationRule::toUnits(float x) const {
    if (!std::isfinite(x) || stepNumerator == 0) {
        return 0;
    }
    const int64_t p10 = numericPowerOfTen(decimalPlaces);
    const double v = decimalPlaces == 0 ? static_cast<double>(x) : std::round(static_cast<double>(x) * p10);
    const int64_t q = static_cast<int64_t>(std::trunc(v)) * stepDenominator / stepNumerator;
    const float r = std::round(static_cast<float>(q) / static_cast<float>(stepDenominator));
    return static_cast<int64_t>(std::trunc(r)) * stepDenominator / p10;
}

bool NumericValidationRule::parseNumber(const String& text, int64_t& digits, int& decimals) {
    static const std::regex pattern("^-?(?:[1-9][0-9]*|0)(?:\\.[0-9]*)?$", std::regex::ECMAScript);
    std::string utf8 = text.toUtf8();
    if (!std::regex_match(utf8, pattern)) {
        return false;
    }
    const bool negative = utf8[0] == '-';
    if (negative) {
        utf8.erase(0, 1);
    }
    int places = 0;
    const size_t point = utf8.find('.');
    if (point != std::string::npos) {
        places = static_cast<int>(utf8.size() - point - 1);
        while (places > 0 && utf8.back() == '0') {
            utf8.pop_back();
            --places;
        }
        utf8.erase(point, 1);
    }
    int64_t value = 0;
    for (char c : utf8) {
        const int digit = c - '0';
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10) {
            return false;
        }
        value = value * 10 + digit;
    }
    digits = negative ? -value : value;
    decimals = places;
    return true;
}

bool NumericValidationRule::needsRounding(int64_t digits, int decimals) const {
    const int p = decimalPlaces;
    if (decimals > p) {
        return true;
    }
    const int64_t magnitude = digits < 0 ? -digits : digits;
    if (integerThreshold != kNoIntegerThreshold && decimals >= 1 &&
        magnitude / numericPowerOfTen(decimals) >= integerThreshold) {
        return true;
    }
    const int64_t step = numericPowerOfTen(p) * stepNumerator / stepDenominator;
    if (step <= 0) {
        // A step finer than the decimal places: every value with those places is on it.
        return false;
    }
    const int d = static_cast<int>(std::floor(std::log10(static_cast<double>(step))));
    int64_t e = magnitude;
    if (p - decimals < d) {
        e %= numericPowerOfTen(decimals + d - p + 1);
    }
    return (e * numericPowerOfTen(p - decimals)) % step != 0;
}

int64_t NumericValidationRule::roundToStep(int64_t digits, int decimals) const {
    int64_t e = digits < 0 ? -digits : digits;
    if (needsRounding(e, decimals)) {
        int p2 = decimalPlaces;
        int64_t n2 = stepNumerator;
        int64_t d2 = stepDenominator;
        if (integerThreshold != kNoIntegerThreshold && e / numericPowerOfTen(decimals) >= integerThreshold) {
            p2 = 0;
            n2 = 1;
            d2 = 1;
        }
        int64_t s = numericPowerOfTen(p2) * n2 / d2;
        if (decimals > p2) {
            if (decimals > p2 + 1) {
                e /= numericPowerOfTen(decimals - p2 - 1);
                decimals = p2 + 1;
            }
            s *= 10;
        } else if (decimals < p2) {
            e *= numericPowerOfTen(p2 - decimals);
            decimals = p2;
        }
        if (s > 0) {
            const int64_t m = e % s;
            e = e - m + (2 * m >= s ? s : 0);
        }
    }
    const int64_t sign = digits < 0 ? -1 : 1;
    return sign * stepDenominator * e / stepNumerator / numericPowerOfTen(decimals);
}

String NumericValidationRule::formatUnits(int64_t units, bool padDecimals) const {
    if (stepDenominator == 1) {
        return String::fromInt64(units * stepNumerator);
    }
    const int64_t whole = units / stepDenominator;
    const int64_t rest = units % stepDenominator;
    const int64_t fraction = numericPowerOfTen(decimalPlaces) * (rest < 0 ? -rest : rest) / stepDenominator;
    String text = units < 0 ? String("-") : String();
    text += String::fromInt64(whole < 0 ? -whole : whole);
    if (fraction > 0) {
        text += String(".");
        const int zeros = decimalPlaces - static_cast<int>(std::floor(std::log10(static_cast<double>(fraction)))) - 1;
        for (int i = 0; i < zeros; ++i) {
            text += String("0");
        }
        text += String::fromInt64(fraction);
        while (!text.empty() && text.back() == U'0') {
            text.pop_back();
        }
        if (!text.empty() && text.back() == U'.') {
            text.pop_back();
        }
    }
    if (padDecimals && decimalPlaces > 0) {
        const size_t point = text.find(U'.');
        if (point != String::npos) {
            const size_t have = text.size() - point - 1;
            for (size_t i = have; i < static_cast<size_t>(decimalPlaces); ++i) {
                text += String("0");
            }
        } else {
            text += String(".");
            for (int i = 0; i < decimalPlaces; ++i) {
                text += String("0");
            }
        }
    }
    return text;
}

int NumericValidationRule::validateDigits(int64_t digits, int decimals, String* message) const {
    const int64_t rounded = roundToStep(digits, decimals);
    const auto report = [&](int result, const String& text) {
        if (message != nullptr) {
            *message = text;
        }
        return result;
    };
    if (rounded > maximum) {
        return report(kInvalid, numericMessage("NumericValidation_Error_TooLarge", formatUnits(maximum, true)));
    }
    if (!getAllowsReal() && decimals > 0) {
        return report(kInvalid, numericMessage("NumericValidation_Error_NotAllowedReal"));
    }
    if (!getAllowsNegative() && digits < 0) {
        return report(kInvalid, numericMessage("NumericValidation_Error_NotAllowedNegative"));
    }
    if (rounded < minimum) {
        return report(kInvalid, numericMessage("NumericValidation_Error_TooSmall", formatUnits(minimum, true)));
    }
    if (needsRounding(digits, decimals)) {
        return report(kValidAfterRounding, numericMessage("NumericValidation_Warning_Round", formatUnits(rounded, true)));
    }
    return kValid;
}

int NumericValidationRule::validateValue(float value, String* message) const {
    const double scaled = static_cast<double>(value) * static_cast<double>(numericPowerOfTen(decimalPlaces));
    // Values beyond 64-bit digits (and NaN) would make the conversion undefined: they are
    // held at the ends of the range, where the range checks refuse them.
    constexpr double kLimit = 9.0e18;
    const double bounded = std::isnan(scaled) ? 0.0 : std::clamp(scaled, -kLimit, kLimit);
    return validateDigits(static_cast<int64_t>(bounded), decimalPlaces, message);
}

int NumericValidationRule::validateText(const String& text, int64_t* units, String* message) const {
    if (text.empty()) {
        if (message != nullptr) {
            *message = numericMessage("NumericValidation_Error_Empty");
        }
        return kInvalid;
    }
    int64_t digits = 0;
    int decimals = 0;
    if (!parseNumber(text, digits, decimals)) {
        if (message != nullptr) {
            *message = numericMessage("NumericValidation_Error_Invalid");
        }
        return kInvalid;
    }
    if (units != nullptr) {
        *units = roundToStep(digits, decimals);
    }
    return validateDigits(digits, decimals, message);
}

}  // namespace brelo
