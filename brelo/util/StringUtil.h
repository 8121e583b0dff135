#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "brelo/engine/String.h"

namespace brelo {

enum class FormatArgumentType : int {
    LongDouble = 0,
    Double = 1,
    LongLong = 2,
    Long = 3,
    Int = 4,
    Char = 5,
    SizeT = 6,
    Pointer = 7,
};

// Static toolbox for String values.
class StringUtil {
public:
    static constexpr int kFormatValid = 0;
    static constexpr int kFormatMixedPositions = 4;
    static constexpr int kFormatConflictingTypes = 5;
    static constexpr int kFormatMalformed = 6;

    // printf-style formatting over a String format; positions ("%1$ls") let translations
    // reorder arguments. Arguments are C-style: texts as const char* ("%s") or
    // const char32_t* ("%ls"), 32-bit "%d"/"%ld", 64-bit "%lld", double "%f".
    static String format(String format, ...);
    static String formatArguments(const String& format, va_list arguments);
    static int parseFormatArgumentTypes(const String& format, std::vector<int>& types);

    static void appendFormattedInt(String& target, int value, const std::string& format);
    static void appendFormattedDouble(String& target, double value, const std::string& format);
    static String formatWithThousandsSeparators(int value);
    static String formatFileSize(int64_t bytes);
    static String toHexString(const uint8_t* data, size_t length, bool upperCase);
    static std::string toHexStdString(const uint8_t* data, size_t length, bool upperCase);
    static String formatDateTime(double unixSeconds);

    // Percent-encoding: ASCII letters, digits and the safe characters stay, a byte with a
    // replacement takes it, every other byte becomes "%" and two hexadecimal digits.
    static std::string percentEncode(const std::string& text, const std::string& safeCharacters,
                                     const std::map<uint8_t, std::string>& replacements, bool lowerCaseHex);
    static std::string encodeUrl(const std::string& text, bool lowerCaseHex);
    static String encodeUrl(const String& text, bool lowerCaseHex);
    static std::string encodeUrlForm(const std::string& text, bool lowerCaseHex);
    static std::string decodeUrl(const std::string& text);
    static String decodeUrl(const String& text);
    static String escapeHtml(const String& text);

    static std::string encodeBase64(const uint8_t* data, size_t length);
    static String encodeBase64String(const uint8_t* data, size_t length);
    // With out null: the decoded size. Otherwise decodes at most capacity bytes without
    // interpreting padding and returns the count written. 0 for a length that is not a
    // positive multiple of 4.
    static int64_t decodeBase64(const std::string& text, uint8_t* out, int capacity);
    static int64_t decodeBase64(const String& text, uint8_t* out, int capacity);
    // Pairs of hexadecimal digits (full-width forms too) into bytes, up to the first other
    // code point; 0 for an odd length or too small an output.
    static int64_t parseHexBytes(const String& text, uint8_t* out, size_t capacity);

    // Backslash escapes of localized texts: \n, \t, \", \' and \\.
    static String unescape(const String& text);
    static String removeQuotes(const String& text, char32_t open, char32_t close);
    static String removeDoubleQuotes(const String& text);
    static std::string removeDoubleQuotes(const std::string& text);
    // The part after the first "://"; *scheme receives the part up to and including it.
    static std::string splitUrlScheme(const std::string& url, std::string* scheme);

    static String trim(const String& text);
    static std::string trimSpaces(const std::string& text);
    static String removeTrailingNewlines(const String& text);
    // Surrogate code points, which no UTF-16 text can carry, become spaces.
    static String replaceSurrogates(const String& text);

    static void toLowerCase(String& text);
    static void toLowerCase(std::string& text);
    static String toLowerCaseForLocale(const String& text, const String& localeName);
    static String toUpperCaseForLocale(const String& text, const String& localeName);
    // The platform's locale-aware mapping (LCMAP_ flags) of text for the named locale.
    static String mapString(const String& text, uint32_t flags, const String& localeName);

    // Every occurrence of target replaced, left to right; inserted text is never searched again.
    static String replaceAll(const String& source, const String& target, const String& replacement);
    static std::string replaceAll(const std::string& source, const std::string& target,
                                  const std::string& replacement);
    // Appends the pieces between any of the delimiter characters, empty pieces included.
    static void split(const std::string& text, const std::string& delimiters, std::vector<std::string>* parts);
    static void split(const String& text, const String& delimiters, std::vector<String>* parts);

    static bool startsWith(const std::string& text, const std::string& prefix);
    static bool endsWith(const std::string& text, const std::string& suffix);
    static bool equalsAny(const String& text, const std::vector<String>& candidates);
    static bool startsWithAny(const String& text, const std::vector<String>& prefixes);
    static int countContained(const String& text, const std::vector<String>& candidates);

    // Code-point order, except that digit runs compare by value ("img2" before "img10")
    // and, at equal value, the shorter run first.
    static bool isNaturallyLess(const String& a, const String& b);
    static void sortNaturally(String* first, String* last);

    // The first number in *text; *text keeps what follows it.
    static String extractNumber(String* text);
    static int64_t scaleByPowerOfTen(int64_t value, int exponent);
    // The first dotted number in *text as one integer, each component scaled by
    // digitsPerComponent fewer powers of ten than the one before.
    static int64_t parseVersionNumber(int64_t defaultValue, int exponent, int digitsPerComponent, String* text);

    // The text of a localisation key; a key without a text shows as the key itself.
    static String localize(const String& key);
    // Whether the user's language has a text for key (the English fall-back is not asked).
    static bool hasLocalizedString(const String& key);
    // The key's "_Newline" variant when the language has a non-empty one, for narrow layouts.
    static String localizeNewlineVariant(const String& key);

    // Texts kept only as scrambled bytes: the XOR stream transformation, its own inverse.
    // Each user supplies the seed of its own bytes.
    static std::string descrambleBytes(const uint8_t* data, int length, uint64_t seed);
    static String descrambleText(const uint8_t* data, int length, uint64_t seed);
    static int64_t scrambleText(const std::string& text, uint64_t seed, uint8_t* out);

    // The shared generators of the random identifiers: created by initialize during
    // platform set-up, released by terminate.
    static void initialize();
    static void terminate();
    // length characters of [0-9A-Za-z]; empty when length <= 0 or outside the generators' life.
    static String generateRandomString(int length);
    static String generateSecureRandomString(int length);
};

}  // namespace brelo
