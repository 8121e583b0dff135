#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compat/winrt/HString.h"

namespace brelo {

// Text of the whole system: Unicode code points as 32-bit units. Everything that
// std::u32string offers is available; conversions to and from UTF-8, UTF-16 and
// numbers are added here. UTF-16 is std::u16string on this platform.
class String : public std::u32string {
public:
    using std::u32string::basic_string;
    using std::u32string::operator=;

    String() = default;
    String(std::u32string value) : std::u32string(std::move(value)) {}
    String(const char* text);
    String(const std::u16string& units);
    String(const char16_t* units);

    // Decoding: throws Exception on malformed UTF-8 and keeps the previous content.
    String& fromUtf8(const std::string& bytes);
    static String fromUtf8Text(const std::string& bytes);
    String& fromUtf16(const std::u16string& units);
    String& assignWString(std::u16string units);
    String& fromHString(HSTRING handle);

    String& append(const char* text);
    String& appendUInt64(uint64_t value);
    using std::u32string::append;

    // Encoding: throws Exception for a code point the target form cannot hold.
    void toUtf8(char** buffer, int32_t* length) const;
    std::string toUtf8() const;
    std::string toStdString() const { return toUtf8(); }
    std::u16string toUtf16() const;
    std::u16string toWString() const { return toUtf16(); }
    HSTRING toHString() const;

    bool startsWith(const String& prefix) const;
    bool endsWith(const String& suffix) const;
    std::vector<String> splitLines() const;
    float toFloat(float defaultValue) const;
    uint64_t hashCode() const;

    static String fromBool(bool value);
    static String fromChar(char value);
    static String fromUInt8(uint8_t value);
    static String fromInt16(int16_t value);
    static String fromUInt16(uint16_t value);
    static String fromInt(int32_t value);
    static String fromUInt(uint32_t value);
    static String fromLong(int32_t value);
    static String fromULong(uint32_t value);
    static String fromInt64(int64_t value);
    static String fromUInt64(uint64_t value);
    static String fromFloat(float value);
    static String fromDouble(double value);

    static String formatChar(char value, const std::string& format);
    static String formatUInt8(uint8_t value, const std::string& format);
    static String formatInt16(int16_t value, const std::string& format);
    static String formatInt(int32_t value, const std::string& format);
    static String formatFloat(float value, const std::string& format);
    static String formatDouble(double value, const std::string& format);
    static String formatUInt64(uint64_t value, const std::string& format);
};

}  // namespace brelo

// <string> declares std::hash too; <functional> would add thousands of lines to every file that
// includes this header.
template <>
struct std::hash<brelo::String> {
    size_t operator()(const brelo::String& text) const noexcept { return text.hashCode(); }
};
