#pragma once

#include <cstdint>
#include <unordered_set>

namespace brelo {

// Classification of single code points and UTF-16 units for text controls and text
// layout: surrogates, white space, wide characters, combining marks, bidirectional
// classes and emoji. Everything is static; only the two emoji sets hold state, built
// by initialize at platform set-up and emptied by terminate at shut-down.
class CharacterUtil {
public:
    static bool isHighSurrogate(char16_t unit);
    static bool isHighSurrogate(char32_t value);
    static bool isLowSurrogate(char16_t unit);
    static bool isLowSurrogate(char32_t value);
    static bool isSurrogatePair(char16_t high, char16_t low);
    static char32_t toCodePoint(char16_t high, char16_t low);
    static void toSurrogatePair(char32_t codePoint, char16_t* high, char16_t* low);

    // Only the low byte is tested; callers pass single bytes.
    static bool isAsciiLetter(uint32_t value);
    // Tab, line feed and carriage return are not white space here.
    static bool isWhitespace(char32_t codePoint);
    static bool isWideCharacter(char32_t codePoint);
    static bool isCombiningMark(char32_t codePoint);
    // The class number in the order of the bidirectional algorithm (0 L, 1 R, 2 AL, ...),
    // -1 for a code point the table does not hold.
    static int getBidiClass(char32_t codePoint);

    static bool isEmojiModifier(char32_t codePoint);
    static bool isVariationSelector(char32_t codePoint);
    // Private-use code points of the legacy mobile-carrier emoji sets. The two-unit forms
    // test the combined code point of a surrogate pair, otherwise the first unit alone.
    static bool isDocomoEmoji(char32_t codePoint);
    static bool isDocomoEmoji(char16_t first, char16_t second);
    static bool isDocomoEmojiExtended(char32_t codePoint);
    static bool isDocomoEmojiExtended(char16_t first, char16_t second);
    static bool isKddiEmoji(char32_t codePoint);
    static bool isKddiEmoji(char16_t first, char16_t second);
    static bool isSoftbankEmoji(char32_t codePoint);
    static bool isSoftbankEmoji(char16_t first, char16_t second);

    // Code points (0, 1 or 2) of the emoji that starts with first when second follows it
    // (0 when nothing follows). Two only for keycaps and flags.
    static int getEmojiLength(char32_t first, char32_t second);
    // UTF-16 units (0 to 4) of the emoji that starts at u0; u1 to u3 are 0 past the text's end.
    static int getEmojiLengthUtf16(char16_t u0, char16_t u1, char16_t u2, char16_t u3);

    static void initialize();
    static void terminate();

private:
    static std::unordered_set<uint32_t> emojiCodePoints;
    static std::unordered_set<uint64_t> emojiPairs;
};

}  // namespace brelo
