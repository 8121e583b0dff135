#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/HexColorEditInputValidator.h"
#include "brelo/ui/control/MaxLengthEditInputValidator.h"
#include "brelo/ui/control/MaxLengthEditInputValidatorListener.h"
#include "brelo/ui/control/NumericValidationRule.h"
#include "brelo/util/StringUtil.h"

namespace brelo::test {
namespace {

// Counts wide (non-ASCII) characters twice.
class WidthListener : public MaxLengthEditInputValidatorListener {
public:
    int getTextLength(MaxLengthEditInputValidator*, const String& text) override {
        int length = 0;
        for (char32_t c : text) {
            length += c < 0x80 ? 1 : 2;
        }
        return length;
    }
};

struct Change {
    const char* current;
    int start;
    int length;
    const char* replacement;
    bool accepted;
};

void expectChanges(EditInputValidator& validator, const std::vector<Change>& changes) {
    Control field;
    validator.setEditableText(&field);
    validator.onEditStart(&field);
    for (const Change& c : changes) {
        field.setText(String::fromUtf8Text(c.current));
        EXPECT_EQ(validator.isAcceptableChange(&field, c.start, c.length, String::fromUtf8Text(c.replacement)),
                  c.accepted)
            << c.current << " [" << c.start << "," << c.length << "] " << c.replacement;
    }
}

TEST(InputValidatorTest, MaximumLengthRefusesWholeChangesThatGoOver) {
    MaxLengthEditInputValidator validator(5);
    expectChanges(validator, {
                                 {"abc", 3, 0, "de", true},
                                 {"abc", 3, 0, "def", false},    // one too many: refused, not cut
                                 {"abcde", 1, 2, "xy", true},    // replacing keeps the length
                                 {"abcde", 0, 0, "z", false},
                                 {"abcdefg", 6, 1, "", false},   // already over: even deleting is refused
                                 {"ab", 9, 0, "cde", true},      // past the end appends
                             });
    EXPECT_EQ(validator.getLastReplacement(), String("cde"));

    WidthListener listener;
    MaxLengthEditInputValidator wide(4, &listener);
    expectChanges(wide, {
                            {"ab", 2, 0, "\xE3\x81\x82", true},       // 2 + 2
                            {"abc", 3, 0, "\xE3\x81\x82", false},     // 3 + 2
                            {"abcdefg", 6, 1, "", true},              // over the limit but shorter
                            {"abcdefg", 6, 1, "xy", false},
                        });
}

TEST(InputValidatorTest, LimitsAndActivity) {
    EXPECT_EQ(MaxLengthEditInputValidator(0).getMaxLength(), MaxLengthEditInputValidator::kNoLimit);
    EXPECT_EQ(MaxLengthEditInputValidator(-4).getMaxLength(), MaxLengthEditInputValidator::kNoLimit);
    EXPECT_EQ(MaxLengthEditInputValidator(2147483646).getMaxLength(), 2147483646);

    Control own;
    Control other;
    own.setText(String("abc"));
    other.setText(String("abc"));
    MaxLengthEditInputValidator validator(3);
    validator.setEditableText(&own);
    EXPECT_TRUE(validator.isAcceptableChange(&own, 3, 0, String("d")));  // not editing yet
    validator.onEditStart(&other);
    EXPECT_FALSE(validator.getIsActive());
    validator.onEditStart(&own);
    EXPECT_FALSE(validator.isAcceptableChange(&own, 3, 0, String("d")));
    EXPECT_TRUE(validator.isAcceptableChange(&other, 3, 0, String("d")));
    auto copy = validator.clone();
    EXPECT_FALSE(copy->isAcceptableChange(&own, 3, 0, String("d")));
    validator.onEditEnd(&own);
    EXPECT_TRUE(validator.isAcceptableChange(&own, 3, 0, String("d")));
    EXPECT_FALSE(validator.onTextChanged(&own, String("abcd")));
}

TEST(InputValidatorTest, HexadecimalColourCodes) {
    HexColorEditInputValidator validator(6);
    expectChanges(validator, {
                                 {"", 0, 0, "ff00AA", true},
                                 {"", 0, 0, "#ff00aa", false},
                                 {"ab", 2, 0, "g", false},
                                 {"ab", 2, 0, "\xEF\xBC\xA1\xEF\xBD\x86", true},  // full-width A and f
                                 {"abcdef", 2, 2, "", true},                      // deleting
                                 {"abcdef", 6, 0, "0", false},
                                 {"abc", 1, 0, "", false},                        // changes nothing
                             });
    EXPECT_TRUE(isHexColorCharacter(0xFF19));
    EXPECT_FALSE(isHexColorCharacter(0xFF27));
}

TEST(InputValidatorTest, ParsingTypedNumbers) {
    struct Case {
        const char* text;
        bool valid;
        int64_t digits;
        int decimals;
    };
    const std::vector<Case> cases = {
        {"12.50", true, 125, 1}, {"-0.0", true, 0, 0},   {"12.", true, 12, 0},  {"0", true, 0, 0},
        {"-42", true, -42, 0},   {"007", false, 0, 0},    {".5", false, 0, 0},   {"+1", false, 0, 0},
        {"1e3", false, 0, 0},    {"", false, 0, 0},       {"1.2.3", false, 0, 0},
        {"99999999999999999999", false, 0, 0},
    };
    for (const Case& c : cases) {
        int64_t digits = -7;
        int decimals = -7;
        EXPECT_EQ(NumericValidationRule::parseNumber(String(c.text), digits, decimals), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(digits, c.digits) << c.text;
            EXPECT_EQ(decimals, c.decimals) << c.text;
        }
    }
}

TEST(InputValidatorTest, ValidatingTextAgainstTheRule) {
    StringUtil::initialize();
    NumericValidationRule cents(0.01f, 9999.99f, 2, 0, 0);
    struct Case {
        const char* text;
        int result;
        int64_t units;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"12.34", 0, 1234, ""},
        {"1.005", 1, 101, "The number was rounded to 1.01."},
        {"10000", 2, 1000000, "Enter a number of 9999.99 or less."},
        {"0", 2, 0, "Enter a number of 0.01 or more."},
        {"", 2, -1, "Enter a number."},
        {"abc", 2, -1, "The text is not a number."},
    };
    for (const Case& c : cases) {
        int64_t units = -1;
        String message;
        EXPECT_EQ(cents.validateText(String(c.text), &units, &message), c.result) << c.text;
        EXPECT_EQ(units, c.units) << c.text;
        EXPECT_EQ(message, String(c.message)) << c.text;
    }

    NumericValidationRule whole(0, 0, 0);
    whole.setAllowsReal(false);
    whole.setAllowsNegative(false);
    EXPECT_EQ(whole.validateText(String("12.0"), nullptr, nullptr), 0);
    EXPECT_EQ(whole.validateText(String("-0"), nullptr, nullptr), 0);
    EXPECT_EQ(whole.validateText(String("12.5"), nullptr, nullptr), 2);
    EXPECT_EQ(whole.validateText(String("-1"), nullptr, nullptr), 2);
    EXPECT_TRUE(std::isnan(whole.getMaximum()));
    EXPECT_TRUE(std::isnan(whole.getMinimum()));

    // Steps of 5 in whole numbers; from 100 on, typed fractions are rounded to whole numbers.
    NumericValidationRule fives(0, 1, 5);
    EXPECT_EQ(fives.roundToStep(12, 0), 2);   // 12 rounds to 10: two steps
    EXPECT_EQ(fives.roundToStep(13, 0), 3);   // 13 rounds up to 15
    EXPECT_FALSE(fives.needsRounding(15, 0));
    NumericValidationRule tenths(1, 0, 0);
    tenths.integerThreshold = 100;
    EXPECT_TRUE(tenths.needsRounding(1005, 1));
    EXPECT_EQ(tenths.roundToStep(1005, 1), 1010);
    EXPECT_FALSE(tenths.needsRounding(995, 1));
}

TEST(InputValidatorTest, UnitsAndTheirText) {
    NumericValidationRule cents(2, 0, 0);
    EXPECT_EQ(cents.formatUnits(1234, false), String("12.34"));
    EXPECT_EQ(cents.formatUnits(1200, false), String("12"));
    EXPECT_EQ(cents.formatUnits(1200, true), String("12.00"));
    EXPECT_EQ(cents.formatUnits(1210, true), String("12.10"));
    EXPECT_EQ(cents.formatUnits(-5, false), String("-0.05"));
    EXPECT_EQ(cents.toUnits(12.345f), 1235);
    EXPECT_EQ(cents.toUnits(-0.026f), -3);
    EXPECT_EQ(cents.toUnits(NAN), 0);
    EXPECT_FLOAT_EQ(cents.toValue(1234), 12.34f);
    NumericValidationRule byFive(0, 1, 5);
    EXPECT_EQ(byFive.formatUnits(3, false), String("15"));

    NumericValidationRule range(10.0f, 5.0f, 0, 0, 0);
    EXPECT_EQ(range.getMinimum(), 5.0f);
    EXPECT_EQ(range.getMaximum(), 5.0f);
}

}  // namespace
}  // namespace brelo::test
