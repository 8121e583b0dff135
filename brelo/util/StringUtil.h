#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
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

    // The text of a localisation key; a key without a text shows as the key itself.
    static String localize(const String& key);
};

}  // namespace brelo
