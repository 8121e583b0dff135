#include "brelo/engine/String.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {

constexpr uint64_t kIllegalUtf8Code = 0x2001001100000000ULL;
constexpr uint64_t kIllegalUnicodeCode = 0x2001001000000000ULL;

String hexByte(uint8_t value) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02X", value);
    return String(std::u32string(buffer, buffer + std::strlen(buffer)));
}

// ASCII-only text produced by the converters themselves; never re-enters the decoder.
String ascii(const char* text) {
    return String(std::u32string(text, text + std::strlen(text)));
}

String decimal(int64_t value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    return ascii(buffer);
}

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

[[noreturn]] void throwPartial(int pattern, size_t index) {
    String message = ascii("[fromUtf8] Partial character of ");
    message += decimal(pattern);
    message += ascii("bytes pattern detected at ");
    message += decimal(static_cast<int64_t>(index));
    throw Exception(kIllegalUtf8Code, message);
}

[[noreturn]] void throwIllegal(int pattern, size_t index, const uint8_t* bytes, uint64_t detail) {
    String message = ascii("[fromUtf8] Illegal character of ");
    message += decimal(pattern);
    message += ascii("bytes pattern detected at ");
    message += decimal(static_cast<int64_t>(index));
    message += ascii(": 0x");
    message += hexByte(bytes[0]);
    for (int i = 1; i < pattern; ++i) {
        message += ascii(",0x");
        message += hexByte(bytes[i]);
    }
    throw Exception(kIllegalUtf8Code + detail, message);
}

template <typename... Args>
String formatValue(const char* format, Args... args) {
    int size = std::snprintf(nullptr, 0, format, args...);
    if (size < 0) {
        return String();
    }
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(size) + 1]());
    std::snprintf(buffer.get(), static_cast<size_t>(size) + 1, format, args...);
    return String::fromUtf8Text(std::string(buffer.get(), static_cast<size_t>(size)));
}

template <size_t N, typename... Args>
String formatFixed(const char* format, Args... args) {
    char buffer[N] = {};
    int size = std::snprintf(buffer, N, format, args...);
    if (size < 0) {
        return String();
    }
    return String::fromUtf8Text(std::string(buffer, std::min(static_cast<size_t>(size), N - 1)));
}

}  // namespace

String::String(const char* text) {
    if (text != nullptr) {
        fromUtf8(std::string(text));
    }
}

String::String(const std::u16string& units) {
    fromUtf16(units);
}

String::String(const char16_t* units) {
    if (units != nullptr) {
        fromUtf16(std::u16string(units));
    }
}

String String::fromUtf8Text(const std::string& bytes) {
    String text;
    text.fromUtf8(bytes);
    return text;
}

String& String::fromUtf8(const std::string& bytes) {
    const auto* input = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t n = bytes.size();

    // Pass 1 checks only lead bytes, so every lead-byte error wins over any
    // continuation-byte error wherever they stand.
    size_t count = 0;
    for (size_t j = 0; j < n; ++count) {
        uint8_t b = input[j];
        if (b < 0x80) {
            j += 1;
        } else if ((b & 0xE0) == 0xC0) {
            j += 2;
        } else if ((b & 0xF0) == 0xE0) {
            j += 3;
        } else if ((b & 0xF8) == 0xF0) {
            j += 4;
        } else {
            String message = ascii("[fromUtf8] Illegal UTF-8 character detected at ");
            message += decimal(static_cast<int64_t>(j));
            message += ascii(": 0x");
            message += hexByte(b);
            throw Exception(kIllegalUtf8Code + b, message);
        }
    }

    std::u32string decoded;
    decoded.reserve(count);
    for (size_t k = 0; k < n;) {
        const uint8_t* at = input + k;
        uint8_t a = at[0];
        if (a < 0x80) {
            decoded.push_back(a);
            k += 1;
        } else if ((a & 0xE0) == 0xC0) {
            if (k + 1 >= n) {
                throwPartial(2, k);
            }
            if (!isContinuation(at[1])) {
                throwIllegal(2, k, at, at[1]);
            }
            decoded.push_back(static_cast<char32_t>(((a & 0x1F) << 6) | (at[1] & 0x3F)));
            k += 2;
        } else if ((a & 0xF0) == 0xE0) {
            if (k + 2 >= n) {
                throwPartial(3, k);
            }
            if (!isContinuation(at[1]) || !isContinuation(at[2])) {
                throwIllegal(3, k, at, (static_cast<uint64_t>(at[1]) << 8) | at[2]);
            }
            decoded.push_back(static_cast<char32_t>(((a & 0x0F) << 12) | ((at[1] & 0x3F) << 6) | (at[2] & 0x3F)));
            k += 3;
        } else {
            if (k + 3 >= n) {
                throwPartial(4, k);
            }
            if (!isContinuation(at[1]) || !isContinuation(at[2]) || !isContinuation(at[3])) {
                throwIllegal(4, k, at,
                             (static_cast<uint64_t>(at[1]) << 16) | (static_cast<uint64_t>(at[2]) << 8) | at[3]);
            }
            decoded.push_back(static_cast<char32_t>(((a & 0x07) << 18) | ((at[1] & 0x3F) << 12) |
                                                    ((at[2] & 0x3F) << 6) | (at[3] & 0x3F)));
            k += 4;
        }
    }
    std::u32string::operator=(std::move(decoded));
    return *this;
}

String& String::fromUtf16(const std::u16string& units) {
    std::u32string decoded;
    decoded.reserve(units.size());
    const size_t n = units.size();
    for (size_t i = 0; i < n; ++i) {
        char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 >= n) {
                decoded.push_back(0xFFFD);
            } else {
                char16_t low = units[i + 1];
                ++i;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    decoded.push_back(static_cast<char32_t>(((unit - 0xD800) << 10) + (low - 0xDC00) + 0x10000));
                } else {
                    // The unit after a broken high surrogate is lost with it.
                    decoded.push_back(0xFFFD);
                }
            }
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            decoded.push_back(0xFFFD);
        } else {
            decoded.push_back(unit);
        }
    }
    std::u32string::operator=(std::move(decoded));
    return *this;
}

String& String::assignWString(std::u16string units) {
    return fromUtf16(units);
}

String& String::fromHString(HSTRING handle) {
    if (handle == nullptr) {
        clear();
        return *this;
    }
    uint32_t length = 0;
    const char16_t* units = WindowsGetStringRawBuffer(handle, &length);
    return fromUtf16(std::u16string(units, length));
}

String& String::append(const char* text) {
    String decoded(text);
    std::u32string::append(decoded);
    return *this;
}

String& String::appendUInt64(uint64_t value) {
    std::u32string::append(fromUInt64(value));
    return *this;
}

std::string String::toUtf8() const {
    const size_t n = size();
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = (*this)[i];
        if (c < 0x80) {
            total += 1;
        } else if (c < 0x800) {
            total += 2;
        } else if (c <= 0xFFFF) {
            total += 3;
        } else if (c <= 0x1FFFFF) {
            total += 4;
        } else {
            String message = ascii("[toUtf8] Illegal Unicode character detected at ");
            message += decimal(static_cast<int64_t>(i));
            message += ascii(": 0x");
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%04X", static_cast<unsigned>(c & 0xFFFFFF));
            message += ascii(buffer);
            throw Exception(kIllegalUnicodeCode + c, message);
        }
    }
    std::string bytes(total, '\0');
    size_t at = 0;
    for (char32_t c : *this) {
        if (c < 0x80) {
            bytes[at++] = static_cast<char>(c);
        } else if (c < 0x800) {
            bytes[at++] = static_cast<char>(0xC0 | (c >> 6));
            bytes[at++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c <= 0xFFFF) {
            bytes[at++] = static_cast<char>(0xE0 | (c >> 12));
            bytes[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[at++] = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes[at++] = static_cast<char>(0xF0 | (c >> 18));
            bytes[at++] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes[at++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes[at++] = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

void String::toUtf8(char** buffer, int32_t* length) const {
    std::string bytes = toUtf8();
    auto* array = new char[bytes.size() > 0 ? bytes.size() : 1]();
    std::memcpy(array, bytes.data(), bytes.size());
    *buffer = array;
    *length = static_cast<int32_t>(bytes.size());
}

std::u16string String::toUtf16() const {
    const size_t n = size();
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        char32_t c = (*this)[i];
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
            String message = ascii("[toUtf16] Illegal Unicode character detected at ");
            message += decimal(static_cast<int64_t>(i));
            message += ascii(": 0x");
            char hex[16];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(c));
            message += ascii(hex);
            throw Exception(kIllegalUnicodeCode + c, message);
        }
        total += c > 0xFFFF ? 2 : 1;
    }
    std::u16string units(total, u'\0');
    size_t at = 0;
    for (char32_t c : *this) {
        if (c > 0xFFFF) {
            units[at++] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units[at++] = static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            units[at++] = static_cast<char16_t>(c);
        }
    }
    return units;
}

HSTRING String::toHString() const {
    if (empty()) {
        return nullptr;
    }
    std::u16string units = toUtf16();
    if (units.size() > 0x7FFFFFEFu) {
        throw std::invalid_argument("length");
    }
    HSTRING handle = nullptr;
    if (WindowsCreateString(units.data(), static_cast<uint32_t>(units.size()), &handle) != 0) {
        throw std::bad_alloc();
    }
    return handle;
}

bool String::startsWith(const String& prefix) const {
    return size() >= prefix.size() && compare(0, prefix.size(), prefix) == 0;
}

bool String::endsWith(const String& suffix) const {
    return size() >= suffix.size() && compare(size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::vector<String> String::splitLines() const {
    std::vector<String> lines;
    size_t start = 0;
    const size_t n = size();
    for (size_t i = 0; i < n; ++i) {
        char32_t c = (*this)[i];
        if (c == U'\r' || c == U'\n') {
            lines.emplace_back(substr(start, i - start));
            if (c == U'\r' && i + 1 < n && (*this)[i + 1] == U'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    lines.emplace_back(substr(start));
    return lines;
}

float String::toFloat(float defaultValue) const {
    try {
        return std::stof(toUtf8());
    } catch (...) {
        return defaultValue;
    }
}

uint64_t String::hashCode() const {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char32_t unit : *this) {
        uint32_t value = static_cast<uint32_t>(unit);
        for (int shift = 0; shift < 32; shift += 8) {
            hash ^= (value >> shift) & 0xFF;
            hash *= 0x100000001b3ULL;
        }
    }
    return hash;
}

String String::fromBool(bool value) {
    return value ? String(U"true") : String(U"false");
}

String String::fromChar(char value) { return formatFixed<5>("%c", value); }
String String::fromUInt8(uint8_t value) { return formatFixed<6>("%hu", static_cast<unsigned short>(value)); }
String String::fromInt16(int16_t value) { return formatFixed<7>("%hd", static_cast<short>(value)); }
String String::fromUInt16(uint16_t value) { return formatFixed<6>("%hu", static_cast<unsigned short>(value)); }
String String::fromInt(int32_t value) { return formatFixed<12>("%d", value); }
String String::fromUInt(uint32_t value) { return formatFixed<11>("%u", value); }
String String::fromLong(int32_t value) { return formatFixed<12>("%d", value); }
String String::fromULong(uint32_t value) { return formatFixed<11>("%u", value); }
String String::fromInt64(int64_t value) { return formatFixed<21>("%lld", static_cast<long long>(value)); }
String String::fromUInt64(uint64_t value) { return formatFixed<21>("%llu", static_cast<unsigned long long>(value)); }
String String::fromFloat(float value) { return formatFixed<49>("%g", static_cast<double>(value)); }
String String::fromDouble(double value) { return formatFixed<319>("%lg", value); }

String String::formatChar(char value, const std::string& format) { return formatValue(format.c_str(), static_cast<int>(value)); }
String String::formatUInt8(uint8_t value, const std::string& format) { return formatValue(format.c_str(), static_cast<unsigned>(value)); }
String String::formatInt16(int16_t value, const std::string& format) { return formatValue(format.c_str(), static_cast<int>(value)); }
String String::formatInt(int32_t value, const std::string& format) { return formatValue(format.c_str(), value); }
String String::formatFloat(float value, const std::string& format) { return formatValue(format.c_str(), static_cast<double>(value)); }
String String::formatDouble(double value, const std::string& format) { return formatValue(format.c_str(), value); }
String String::formatUInt64(uint64_t value, const std::string& format) { return formatValue(format.c_str(), static_cast<unsigned long long>(value)); }

}  // namespace brelo
