#include <gtest/gtest.h>

#include <vector>

#include "brelo/ui/control/EditableTextChange.h"

namespace brelo::test {
namespace {

struct Edit {
    int start;
    int length;
    const char* inserted;
};

TEST(EditableTextChangeTest, PlainTypingFromSelections) {
    struct Case {
        const char* oldText;
        int oldStart, oldLength;
        const char* newText;
        int newStart, newLength;
        Edit edit;
    };
    const std::vector<Case> cases = {
        {"abcd", 3, 0, "abcxd", 4, 0, {3, 0, "x"}},       // typing
        {"abcd", 3, 0, "abd", 2, 0, {2, 1, ""}},          // backspace
        {"abcd", 1, 0, "acd", 1, 0, {1, 1, ""}},          // forward delete
        {"abcd", 1, 2, "axd", 2, 0, {1, 2, "x"}},         // typing over a selection
        {"ab", 1, 0, "ba", 1, 0, {0, 2, "ba"}},           // unexplained: the whole text
        {"abcd", 2, 0, "abXYcd", 4, 0, {2, 0, "XY"}},     // paste
        {"abc", 1, 0, "aZbc", 1, 0, {1, 0, "Z"}},         // inserted behind the caret
        {"abc", 4, 0, "abcd", 4, 0, {0, 3, "abcd"}},      // selection outside the old text
        {"same", 1, 0, "same", 2, 0, {0, 4, "same"}},
        {"abcd", 3, 0, "ab", 2, 0, {0, 4, "ab"}},         // backspace that does not add up
    };
    for (const Case& c : cases) {
        int start = -1;
        int length = -1;
        String inserted("unset");
        EditableTextChange::checkChangingTextNoIme(String(c.oldText), c.oldStart, c.oldLength, String(c.newText),
                                                   c.newStart, c.newLength, &start, &length, &inserted);
        EXPECT_EQ(start, c.edit.start) << c.oldText << " -> " << c.newText;
        EXPECT_EQ(length, c.edit.length) << c.oldText << " -> " << c.newText;
        EXPECT_EQ(inserted, String(c.edit.inserted)) << c.oldText << " -> " << c.newText;
        EXPECT_EQ(EditableTextChange::applyEdit(String(c.oldText), start, length, inserted), String(c.newText));
    }
}

TEST(EditableTextChangeTest, CompositionFromTheComposedRange) {
    struct Case {
        const char* oldText;
        const char* newText;
        int start, length;
        Edit edit;
    };
    const std::vector<Case> cases = {
        {"abc", "abxc", 2, 1, {2, 0, "x"}},
        {"ab", "aab", 0, 3, {0, 2, "aab"}},            // the suffix scan meets the prefix
        {"abc", "axyc", 1, 2, {1, 1, "xy"}},            // composition replacing a letter
        {"abxc", "abc", 2, 0, {2, 1, ""}},              // composition cancelled
        {"ab", "abkana", 5, 1, {2, 0, "kana"}},         // range past the old text: from the start
        {"abc", "abc", 0, 1, {0, 3, "abc"}},
        {"abc", "abz", 2, 1, {2, 1, "z"}},
        {"abc", "zbc", 2, 1, {0, 1, "z"}},              // a difference before the range widens it
        {"abc", "abxy", 2, 1, {0, 3, "abxy"}},          // tail not ending the old text
    };
    for (const Case& c : cases) {
        int start = -1;
        int length = -1;
        String inserted("unset");
        EditableTextChange::checkChangingTextIme(String(c.oldText), String(c.newText), c.start, c.length, &start,
                                                 &length, &inserted);
        EXPECT_EQ(start, c.edit.start) << c.oldText << " -> " << c.newText;
        EXPECT_EQ(length, c.edit.length) << c.oldText << " -> " << c.newText;
        EXPECT_EQ(inserted, String(c.edit.inserted)) << c.oldText << " -> " << c.newText;
        EXPECT_EQ(EditableTextChange::applyEdit(String(c.oldText), start, length, inserted), String(c.newText));
    }
    int start = 7;
    EditableTextChange::checkChangingTextIme(String("a"), String("ab"), 1, 1, &start, nullptr, nullptr);
    EXPECT_EQ(start, 7);
}

TEST(EditableTextChangeTest, RangesBetweenUnitsAndCodePoints) {
    // "a" followed by one emoji: three UTF-16 units, two code points.
    const String text = String::fromUtf8Text("a\xF0\x9F\x98\x80");
    const std::u16string units = text.toUtf16();
    ASSERT_EQ(units.size(), 3u);
    const std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> cases = {
        {{0, 1}, {0, 1}}, {{1, 1}, {1, 1}}, {{2, 1}, {1, 1}}, {{0, 3}, {0, 2}},
        {{1, 0}, {1, 0}}, {{0, 2}, {0, 2}}, {{5, 4}, {2, 0}},
    };
    for (const auto& [range, expected] : cases) {
        EXPECT_EQ(EditableTextChange::codePointRangeFromUtf16(units, range.first, range.second), expected)
            << range.first << "," << range.second;
    }
    EXPECT_EQ(EditableTextChange::utf16RangeFromCodePoints(text, 1, 1), std::make_pair(1, 2));
    EXPECT_EQ(EditableTextChange::utf16RangeFromCodePoints(text, 0, 2), std::make_pair(0, 3));
    EXPECT_EQ(EditableTextChange::utf16RangeFromCodePoints(text, 1, 2), std::make_pair(0, 0));
    EXPECT_EQ(EditableTextChange::utf16RangeFromCodePoints(text, -1, 1), std::make_pair(0, 0));
}

}  // namespace
}  // namespace brelo::test
