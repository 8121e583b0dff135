#include "brelo/util/StringUtil.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <locale.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sstream>

#include "brelo/engine/Exception.h"
#include "brelo/engine/Random.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/XorInputStream.h"
#include "brelo/stream/XorOutputStream.h"
#include "brelo/util/SecureRandom.h"
#include "brelo/util/CharacterUtil.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/util/LocalizedStringTable.h"
#include "compat/win32/Error.h"
#include "compat/win32/Locale.h"

namespace brelo {

namespace {

enum class Conversion { Percent, At, D, U, X, UpperX, C, F, LF, LongF, LD, LU, LX, LUpperX, LLD, LLU, LLX, LLUpperX, ZU, S, LS, P };

struct Directive {
    size_t start = 0;  // index of the '%'
    size_t end = 0;    // index after the conversion
    std::string flags;
    int width = 0;
    bool hasPrecision = false;
    int precision = 0;
    int position = -1;  // 0-based; -1 for a sequential directive
    Conversion conversion = Conversion::Percent;
};

bool takesArgument(Conversion conversion) {
    return conversion != Conversion::Percent && conversion != Conversion::At;
}

FormatArgumentType typeOf(Conversion conversion) {
    switch (conversion) {
        case Conversion::D: case Conversion::U: case Conversion::X: case Conversion::UpperX:
            return FormatArgumentType::Int;
        case Conversion::C:
            return FormatArgumentType::Char;
        case Conversion::F: case Conversion::LF:
            return FormatArgumentType::Double;
        case Conversion::LongF:
            return FormatArgumentType::LongDouble;
        case Conversion::LD: case Conversion::LU: case Conversion::LX: case Conversion::LUpperX:
            return FormatArgumentType::Long;
        case Conversion::LLD: case Conversion::LLU: case Conversion::LLX: case Conversion::LLUpperX:
            return FormatArgumentType::LongLong;
        case Conversion::ZU:
            return FormatArgumentType::SizeT;
        default:
            return FormatArgumentType::Pointer;
    }
}

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Reads digits at i; stops on overflow-sized runs so a hostile format cannot overflow.
int readNumber(const String& text, size_t& i) {
    int value = 0;
    while (i < text.size() && isDigit(text[i])) {
        if (value < 100000) {
            value = value * 10 + static_cast<int>(text[i] - U'0');
        }
        ++i;
    }
    return value;
}

// Parses the directive whose '%' stands at start. False for a malformed one.
bool parseDirective(const String& text, size_t start, Directive& spec) {
    const size_t n = text.size();
    size_t i = start + 1;
    spec = Directive();
    spec.start = start;
    if (i >= n) {
        return false;
    }
    if (text[i] == U'%') {
        spec.conversion = Conversion::Percent;
        spec.end = i + 1;
        return true;
    }
    bool digitsBefore = false;
    if (text[i] == U'0' || text[i] == U' ') {
        spec.flags.push_back(static_cast<char>(text[i]));
        ++i;
    } else if (text[i] == U'.' && i + 1 < n && isDigit(text[i + 1])) {
        ++i;
        spec.hasPrecision = true;
        spec.precision = readNumber(text, i);
        digitsBefore = true;
    }
    if (!spec.hasPrecision && i < n && text[i] >= U'1' && text[i] <= U'9') {
        int run = readNumber(text, i);
        digitsBefore = true;
        if (i < n && text[i] == U'$' && spec.flags.empty()) {
            spec.position = run - 1;
            ++i;
            digitsBefore = false;
            if (i < n && (text[i] == U'0' || text[i] == U' ')) {
                spec.flags.push_back(static_cast<char>(text[i]));
                ++i;
            }
            if (i < n && isDigit(text[i])) {
                spec.width = readNumber(text, i);
                digitsBefore = true;
            }
        } else {
            spec.width = run;
        }
        if (i + 1 < n && text[i] == U'.' && isDigit(text[i + 1])) {
            ++i;
            spec.hasPrecision = true;
            spec.precision = readNumber(text, i);
            digitsBefore = true;
        }
    }
    if (i >= n) {
        return false;
    }
    char32_t c = text[i];
    if (c == U'%' && digitsBefore) {
        return false;
    }
    auto next = [&](size_t k) -> char32_t { return k < n ? text[k] : U'\0'; };
    switch (c) {
        case U'd': spec.conversion = Conversion::D; break;
        case U'u': spec.conversion = Conversion::U; break;
        case U'x': spec.conversion = Conversion::X; break;
        case U'X': spec.conversion = Conversion::UpperX; break;
        case U'c': spec.conversion = Conversion::C; break;
        case U'f': spec.conversion = Conversion::F; break;
        case U's': spec.conversion = Conversion::S; break;
        case U'p': spec.conversion = Conversion::P; break;
        case U'@': spec.conversion = Conversion::At; break;
        case U'L':
            if (next(i + 1) != U'f') return false;
            spec.conversion = Conversion::LongF;
            ++i;
            break;
        case U'z':
            if (next(i + 1) != U'u') return false;
            spec.conversion = Conversion::ZU;
            ++i;
            break;
        case U'l': {
            char32_t d = next(i + 1);
            ++i;
            switch (d) {
                case U'd': spec.conversion = Conversion::LD; break;
                case U'u': spec.conversion = Conversion::LU; break;
                case U'x': spec.conversion = Conversion::LX; break;
                case U'X': spec.conversion = Conversion::LUpperX; break;
                case U'f': spec.conversion = Conversion::LF; break;
                case U's': spec.conversion = Conversion::LS; break;
                case U'l': {
                    char32_t e = next(i + 1);
                    ++i;
                    switch (e) {
                        case U'd': spec.conversion = Conversion::LLD; break;
                        case U'u': spec.conversion = Conversion::LLU; break;
                        case U'x': spec.conversion = Conversion::LLX; break;
                        case U'X': spec.conversion = Conversion::LLUpperX; break;
                        default: return false;
                    }
                    break;
                }
                default: return false;
            }
            break;
        }
        default:
            return false;
    }
    spec.end = i + 1;
    return true;
}

// Walks the format; false with the validation result when it cannot be formatted.
int scanFormat(const String& format, std::vector<Directive>& specs, std::map<int, int>& types) {
    int sequential = 0;
    bool sawPositional = false;
    bool sawSequential = false;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != U'%') {
            ++i;
            continue;
        }
        Directive spec;
        if (!parseDirective(format, i, spec)) {
            return StringUtil::kFormatMalformed;
        }
        if (takesArgument(spec.conversion)) {
            if (spec.position >= 0) {
                if (sawSequential) {
                    return StringUtil::kFormatMixedPositions;
                }
                sawPositional = true;
            } else {
                if (sawPositional) {
                    return StringUtil::kFormatMixedPositions;
                }
                sawSequential = true;
                spec.position = sequential++;
            }
            int type = static_cast<int>(typeOf(spec.conversion));
            auto [entry, inserted] = types.emplace(spec.position, type);
            if (!inserted && entry->second != type) {
                return StringUtil::kFormatConflictingTypes;
            }
        }
        specs.push_back(spec);
        i = spec.end;
    }
    return StringUtil::kFormatValid;
}

String spaces(int count) {
    return count > 0 ? String(static_cast<size_t>(count), U' ') : String();
}

String printfPrefix(const Directive& spec) {
    std::string prefix = "%" + spec.flags;
    if (spec.width != 0) {
        prefix += std::to_string(spec.width);
    }
    if (spec.hasPrecision) {
        prefix += "." + std::to_string(spec.precision);
    }
    return String(prefix.c_str());
}

}  // namespace

int StringUtil::parseFormatArgumentTypes(const String& format, std::vector<int>& types) {
    types.clear();
    std::vector<Directive> specs;
    std::map<int, int> recorded;
    int result = scanFormat(format, specs, recorded);
    if (result != kFormatValid) {
        return result;
    }
    for (const auto& [position, type] : recorded) {
        types.push_back(type);
    }
    return kFormatValid;
}

String StringUtil::format(String format, ...) {
    va_list arguments;
    va_start(arguments, format);
    String result = formatArguments(format, arguments);
    va_end(arguments);
    return result;
}

String StringUtil::formatArguments(const String& format, va_list arguments) {
    std::vector<Directive> specs;
    std::map<int, int> recorded;
    if (scanFormat(format, specs, recorded) != kFormatValid ||
        (!recorded.empty() && recorded.rbegin()->first + 1 != static_cast<int>(recorded.size()))) {
        // No argument list can match this format: read none and give the format back.
        return format;
    }
    std::vector<uint64_t> slots;
    slots.reserve(recorded.size());
    for (const auto& [position, type] : recorded) {
        switch (static_cast<FormatArgumentType>(type)) {
            case FormatArgumentType::LongDouble:
            case FormatArgumentType::Double: {
                double value = va_arg(arguments, double);
                uint64_t bits;
                std::memcpy(&bits, &value, sizeof bits);
                slots.push_back(bits);
                break;
            }
            case FormatArgumentType::LongLong:
                slots.push_back(static_cast<uint64_t>(va_arg(arguments, long long)));
                break;
            case FormatArgumentType::Long:
            case FormatArgumentType::Int:
                slots.push_back(static_cast<uint32_t>(va_arg(arguments, int)));
                break;
            case FormatArgumentType::Char:
                slots.push_back(static_cast<uint8_t>(va_arg(arguments, int)));
                break;
            case FormatArgumentType::SizeT:
                slots.push_back(static_cast<uint64_t>(va_arg(arguments, size_t)));
                break;
            case FormatArgumentType::Pointer:
                slots.push_back(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(va_arg(arguments, void*))));
                break;
        }
    }

    String result;
    size_t copied = 0;
    for (const Directive& spec : specs) {
        result.append(format, copied, spec.start - copied);
        copied = spec.end;
        if (spec.conversion == Conversion::Percent) {
            result.push_back(U'%');
            continue;
        }
        if (spec.conversion == Conversion::At) {
            result += U"%@";
            continue;
        }
        const uint64_t slot = slots[static_cast<size_t>(spec.position)];
        const auto int32 = static_cast<int32_t>(static_cast<uint32_t>(slot));
        double real;
        std::memcpy(&real, &slot, sizeof real);
        String prefixText = printfPrefix(spec);
        std::string prefix = prefixText.toStdString();
        const bool plain = prefix == "%";
        switch (spec.conversion) {
            case Conversion::D:
                result += plain ? String::fromInt(int32) : String::formatInt(int32, prefix + "d");
                break;
            case Conversion::U: result += String::formatInt(int32, prefix + "u"); break;
            case Conversion::X: result += String::formatInt(int32, prefix + "x"); break;
            case Conversion::UpperX: result += String::formatInt(int32, prefix + "X"); break;
            case Conversion::C:
                if (plain) {
                    char byte[2] = {static_cast<char>(slot & 0xFF), '\0'};
                    result += String::fromUtf8Text(std::string(byte, 1));
                } else {
                    result += String::formatChar(static_cast<char>(slot & 0xFF), prefix + "c");
                }
                break;
            case Conversion::F:
            // Long double is a double on the platform the formats were written for.
            case Conversion::LongF:
                result += String::formatDouble(real, prefix + "f");
                break;
            case Conversion::LF: result += String::formatDouble(real, prefix + "lf"); break;
            // A long is 32 bits wide on the platform the formats were written for.
            case Conversion::LD:
                result += plain ? String::fromLong(int32) : String::formatInt(int32, prefix + "d");
                break;
            case Conversion::LU: result += String::formatInt(int32, prefix + "u"); break;
            case Conversion::LX: result += String::formatInt(int32, prefix + "x"); break;
            case Conversion::LUpperX: result += String::formatInt(int32, prefix + "X"); break;
            case Conversion::LLD:
                result += plain ? String::fromInt64(static_cast<int64_t>(slot)) : String::formatUInt64(slot, prefix + "lld");
                break;
            case Conversion::LLU: result += String::formatUInt64(slot, prefix + "llu"); break;
            case Conversion::LLX: result += String::formatUInt64(slot, prefix + "llx"); break;
            case Conversion::LLUpperX: result += String::formatUInt64(slot, prefix + "llX"); break;
            case Conversion::ZU: result += String::formatUInt64(slot, prefix + "zu"); break;
            case Conversion::S: {
                const char* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(slot));
                std::string bytes = text != nullptr ? text : "";
                result += spaces(spec.width - static_cast<int>(bytes.size()));
                result += String::fromUtf8Text(bytes);
                break;
            }
            case Conversion::LS: {
                const char32_t* text = reinterpret_cast<const char32_t*>(static_cast<uintptr_t>(slot));
                std::u32string units = text != nullptr ? text : U"";
                result += spaces(spec.width - static_cast<int>(units.size()));
                result += units;
                break;
            }
            case Conversion::P: {
                char digits[24];
                int count = std::snprintf(digits, sizeof digits, "%" PRIx64, slot);
                result += spaces(spec.width - count - 2);
                result += U"0x";
                result += String(digits);
                break;
            }
            default:
                break;
        }
    }
    result.append(format, copied, String::npos);
    return result;
}

void StringUtil::appendFormattedInt(String& target, int value, const std::string& format) {
    target += String::formatInt(value, format);
}

void StringUtil::appendFormattedDouble(String& target, double value, const std::string& format) {
    target += String::formatDouble(value, format);
}

String StringUtil::formatWithThousandsSeparators(int value) {
    std::vector<int> groups;
    int64_t rest = value;
    while (rest >= 1000 || rest <= -1000) {
        groups.push_back(static_cast<int>(std::llabs(rest % 1000)));
        rest /= 1000;
    }
    String text = String::fromInt(static_cast<int32_t>(rest));
    for (auto group = groups.rbegin(); group != groups.rend(); ++group) {
        text += U",";
        text += String::formatInt(*group, "%03d");
    }
    return text;
}

String StringUtil::formatFileSize(int64_t bytes) {
    if (bytes <= 1023) {
        return String::formatUInt64(static_cast<uint64_t>(bytes), "%lldB");
    }
    double value;
    const char* unit;
    if (bytes <= 1048575LL) {
        value = static_cast<double>(bytes) / 1024.0;
        unit = "KB";
    } else if (bytes <= 1073741823LL) {
        value = static_cast<double>(bytes) / (1024.0 * 1024.0);
        unit = "MB";
    } else if (bytes <= 1099511627775LL) {
        value = static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0);
        unit = "GB";
    } else {
        value = static_cast<double>(bytes) / (1024.0 * 1024.0 * 1024.0 * 1024.0);
        unit = "TB";
    }
    const char* pattern = value < 10.0 ? "%.2f%s" : value < 100.0 ? "%.1f%s" : "%.0f%s";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, value, unit);
    return String(buffer);
}

String StringUtil::toHexString(const uint8_t* data, size_t length, bool upperCase) {
    static const char32_t lower[] = U"0123456789abcdef";
    static const char32_t upper[] = U"0123456789ABCDEF";
    const char32_t* digits = upperCase ? upper : lower;
    String text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text.push_back(digits[data[i] >> 4]);
        text.push_back(digits[data[i] & 0x0F]);
    }
    return text;
}

std::string StringUtil::toHexStdString(const uint8_t* data, size_t length, bool upperCase) {
    std::ostringstream stream;
    stream << std::hex << std::setfill('0');
    if (upperCase) {
        stream << std::uppercase;
    }
    for (size_t i = 0; i < length; ++i) {
        stream << std::setw(2) << static_cast<int>(data[i]);
    }
    return stream.str();
}

String StringUtil::formatDateTime(double unixSeconds) {
    // The user's locale, created once: short date and long time.
    static const locale_t userLocale = [] {
        locale_t created = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
        return created != static_cast<locale_t>(nullptr) ? created
                                                         : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    auto seconds = static_cast<time_t>(std::trunc(unixSeconds));
    struct tm local {};
    localtime_r(&seconds, &local);
    char buffer[128];
    size_t length = strftime_l(buffer, sizeof buffer, "%x %X", &local, userLocale);
    return String::fromUtf8Text(std::string(buffer, length));
}

namespace {

constexpr uint64_t kMapStringFailed = 0x0001000200000000ULL;
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char32_t kFullWidthOffset = 0xFEE0;

bool isAsciiAlphanumeric(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

int hexValue(char32_t c) {
    if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
    if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a' + 10);
    if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A' + 10);
    return -1;
}

uint8_t base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A');
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 26);
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0' + 52);
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

template <typename Text>
Text replaceAllIn(const Text& source, const Text& target, const Text& replacement) {
    // An empty target would match everywhere without advancing: the text stays as it is.
    if (target.empty()) {
        return source;
    }
    Text result;
    size_t from = 0;
    for (size_t found = source.find(target); found != Text::npos; found = source.find(target, from)) {
        result.append(source, from, found - from);
        result += replacement;
        from = found + target.size();
    }
    result.append(source, from, Text::npos);
    return result;
}

template <typename Text>
void splitInto(const Text& text, const Text& delimiters, std::vector<Text>* parts) {
    if (delimiters.empty() || parts == nullptr) {
        return;
    }
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (delimiters.find(text[i]) != Text::npos) {
            parts->push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts->push_back(text.substr(start));
}

bool isDecimalDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

String hex8(uint32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%08x", value);
    return String(buffer);
}

String mapFailureMessage(const char32_t* what, const String& text, uint32_t error, bool withDetail) {
    String message = what;
    message += text;
    message += U", flags=0x";
    message += hex8(error);
    if (withDetail) {
        message += U", Detail: ";
        message += ErrorUtil::getStringFromWin32Error(error);
    }
    return message;
}

// Decimal value of a whole component; false when it is empty, not a number or out of range.
bool parseInt64(const std::string& text, int64_t* value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [last, error] = std::from_chars(begin, end, *value);
    return error == std::errc() && last == end;
}

int64_t wrappingAdd(int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t wrappingNegate(int64_t a) {
    return static_cast<int64_t>(0 - static_cast<uint64_t>(a));
}

}  // namespace

std::string StringUtil::percentEncode(const std::string& text, const std::string& safeCharacters,
                                      const std::map<uint8_t, std::string>& replacements, bool lowerCaseHex) {
    static const char lower[] = "0123456789abcdef";
    static const char upper[] = "0123456789ABCDEF";
    const char* digits = lowerCaseHex ? lower : upper;
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        auto replacement = replacements.find(byte);
        if (replacement != replacements.end()) {
            result += replacement->second;
        } else if (isAsciiAlphanumeric(byte) || safeCharacters.find(c) != std::string::npos) {
            result.push_back(c);
        } else {
            result.push_back('%');
            result.push_back(digits[byte >> 4]);
            result.push_back(digits[byte & 0x0F]);
        }
    }
    return result;
}

std::string StringUtil::encodeUrl(const std::string& text, bool lowerCaseHex) {
    return percentEncode(text, "-._~", {}, lowerCaseHex);
}

String StringUtil::encodeUrl(const String& text, bool lowerCaseHex) {
    return String::fromUtf8Text(encodeUrl(text.toStdString(), lowerCaseHex));
}

std::string StringUtil::encodeUrlForm(const std::string& text, bool lowerCaseHex) {
    return percentEncode(text, "-_.!~*'()", {{static_cast<uint8_t>(' '), "+"}}, lowerCaseHex);
}

std::string StringUtil::decodeUrl(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            result.push_back(' ');
        } else if (c == '%') {
            const int high = i + 2 < text.size() ? hexValue(static_cast<unsigned char>(text[i + 1])) : -1;
            const int low = i + 2 < text.size() ? hexValue(static_cast<unsigned char>(text[i + 2])) : -1;
            if (high < 0 || low < 0) {
                // A malformed escape ends decoding: what came before it is the result.
                break;
            }
            result.push_back(static_cast<char>(high << 4 | low));
            i += 2;
        } else {
            result.push_back(c);
        }
    }
    return result;
}

String StringUtil::decodeUrl(const String& text) {
    return String::fromUtf8Text(decodeUrl(text.toStdString()));
}

String StringUtil::escapeHtml(const String& text) {
    String result;
    result.reserve(text.size());
    for (char32_t c : text) {
        switch (c) {
            case U'&': result += U"&amp;"; break;
            case U'<': result += U"&lt;"; break;
            case U'>': result += U"&gt;"; break;
            case U'"': result += U"&quot;"; break;
            case U'\'': result += U"&#39;"; break;
            default: result.push_back(c); break;
        }
    }
    return result;
}

std::string StringUtil::encodeBase64(const uint8_t* data, size_t length) {
    std::string result;
    if (data == nullptr || length == 0) {
        return result;
    }
    result.reserve((length + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t group = static_cast<uint32_t>(data[i]) << 16 | static_cast<uint32_t>(data[i + 1]) << 8 | data[i + 2];
        result.push_back(kBase64Alphabet[group >> 18]);
        result.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
        result.push_back(kBase64Alphabet[(group >> 6) & 0x3F]);
        result.push_back(kBase64Alphabet[group & 0x3F]);
    }
    const size_t rest = length - i;
    if (rest > 0) {
        uint32_t group = static_cast<uint32_t>(data[i]) << 16;
        if (rest == 2) {
            group |= static_cast<uint32_t>(data[i + 1]) << 8;
        }
        result.push_back(kBase64Alphabet[group >> 18]);
        result.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
        result.push_back(rest == 2 ? kBase64Alphabet[(group >> 6) & 0x3F] : '=');
        result.push_back('=');
    }
    return result;
}

String StringUtil::encodeBase64String(const uint8_t* data, size_t length) {
    return String(encodeBase64(data, length).c_str());
}

int64_t StringUtil::decodeBase64(const std::string& text, uint8_t* out, int capacity) {
    const size_t length = text.size();
    if (length == 0 || length % 4 != 0) {
        return 0;
    }
    if (out == nullptr) {
        const size_t padding = text.find('=');
        return static_cast<int64_t>(length * 3 / 4) -
               (padding == std::string::npos ? 0 : static_cast<int64_t>(length - padding));
    }
    int64_t written = 0;
    for (size_t i = 0; i < length && written < capacity; i += 4) {
        const uint8_t a = base64Value(text[i]);
        const uint8_t b = base64Value(text[i + 1]);
        const uint8_t c = base64Value(text[i + 2]);
        const uint8_t d = base64Value(text[i + 3]);
        const uint8_t bytes[3] = {static_cast<uint8_t>(a << 2 | b >> 4), static_cast<uint8_t>(b << 4 | c >> 2),
                                  static_cast<uint8_t>(c << 6 | d)};
        for (uint8_t byte : bytes) {
            if (written >= capacity) {
                break;
            }
            out[written++] = byte;
        }
    }
    return written;
}

int64_t StringUtil::decodeBase64(const String& text, uint8_t* out, int capacity) {
    return decodeBase64(text.toStdString(), out, capacity);
}

int64_t StringUtil::parseHexBytes(const String& text, uint8_t* out, size_t capacity) {
    const size_t length = text.size();
    if (length % 2 != 0 || out == nullptr || capacity < length / 2) {
        return 0;
    }
    int64_t result = 0;
    for (size_t i = 0; i < length; ++i) {
        char32_t c = text[i];
        if ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF26) || (c >= 0xFF41 && c <= 0xFF46)) {
            c -= kFullWidthOffset;
        }
        const int value = hexValue(c);
        if (value < 0) {
            break;
        }
        if (i % 2 == 0) {
            out[i / 2] = static_cast<uint8_t>(value << 4);
        } else {
            out[i / 2] = static_cast<uint8_t>(out[i / 2] | value);
        }
        result = static_cast<int64_t>(i / 2 + 1);
    }
    return result;
}

String StringUtil::unescape(const String& text) {
    String result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c != U'\\' || i + 1 >= text.size()) {
            result.push_back(c);
            continue;
        }
        const char32_t next = text[++i];
        switch (next) {
            case U'n': result.push_back(U'\n'); break;
            case U't': result.push_back(U'\t'); break;
            case U'"': case U'\'': case U'\\': result.push_back(next); break;
            default:
                result.push_back(c);
                result.push_back(next);
                break;
        }
    }
    return result;
}

String StringUtil::removeQuotes(const String& text, char32_t open, char32_t close) {
    if (text.size() >= 2 && text.front() == open && text.back() == close) {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

String StringUtil::removeDoubleQuotes(const String& text) {
    return removeQuotes(text, U'"', U'"');
}

std::string StringUtil::removeDoubleQuotes(const std::string& text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

std::string StringUtil::splitUrlScheme(const std::string& url, std::string* scheme) {
    static const std::string separator = "://";
    const size_t found = url.size() > 2 ? url.find(separator) : std::string::npos;
    if (found == std::string::npos) {
        if (scheme != nullptr) {
            scheme->clear();
        }
        return url;
    }
    if (scheme != nullptr) {
        *scheme = url.substr(0, found + separator.size());
    }
    return url.substr(found + separator.size());
}

String StringUtil::trim(const String& text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && CharacterUtil::isWhitespace(text[begin])) {
        ++begin;
    }
    while (end > begin && CharacterUtil::isWhitespace(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string StringUtil::trimSpaces(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return std::string();
    }
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

String StringUtil::removeTrailingNewlines(const String& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == U'\r' || text[end - 1] == U'\n')) {
        --end;
    }
    return text.substr(0, end);
}

String StringUtil::replaceSurrogates(const String& text) {
    String result = text;
    for (char32_t& c : result) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            c = U' ';
        }
    }
    return result;
}

void StringUtil::toLowerCase(String& text) {
    for (char32_t& c : text) {
        if (c >= U'A' && c <= U'Z') {
            c += U'a' - U'A';
        }
    }
}

void StringUtil::toLowerCase(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
}

String StringUtil::toLowerCaseForLocale(const String& text, const String& localeName) {
    return mapString(text, LCMAP_LINGUISTIC_CASING | LCMAP_LOWERCASE, localeName);
}

String StringUtil::toUpperCaseForLocale(const String& text, const String& localeName) {
    return mapString(text, LCMAP_LINGUISTIC_CASING | LCMAP_UPPERCASE, localeName);
}

String StringUtil::mapString(const String& text, uint32_t flags, const String& localeName) {
    if (text.empty()) {
        return String();
    }
    const std::u16string source = text.toUtf16();
    const std::u16string locale = localeName.toUtf16();
    const int sourceLength = static_cast<int>(source.size());
    SetLastError(ERROR_SUCCESS);
    const int length = LCMapStringEx(locale.c_str(), flags, source.c_str(), sourceLength, nullptr, 0, nullptr,
                                     nullptr, 0);
    DWORD error = GetLastError();
    if (error != ERROR_SUCCESS) {
        throw Exception::fromWin32Error(
            error, kMapStringFailed,
            mapFailureMessage(U"Failed to get the length of the converted string: ", text, error, true));
    }
    if (length <= 0) {
        throw Exception(kMapStringFailed,
                        mapFailureMessage(U"Failed to get the length of the converted string: ", text, 0, false));
    }
    std::u16string mapped(static_cast<size_t>(length) + 1, u'\0');
    SetLastError(ERROR_SUCCESS);
    const int written = LCMapStringEx(locale.c_str(), flags, source.c_str(), sourceLength, mapped.data(),
                                      length + 1, nullptr, nullptr, 0);
    error = GetLastError();
    if (error != ERROR_SUCCESS) {
        throw Exception::fromWin32Error(error, kMapStringFailed,
                                        mapFailureMessage(U"Failed to convert the string: ", text, error, true));
    }
    mapped.resize(static_cast<size_t>(std::clamp(written, 0, length)));
    return String(mapped);
}

String StringUtil::replaceAll(const String& source, const String& target, const String& replacement) {
    return replaceAllIn<String>(source, target, replacement);
}

std::string StringUtil::replaceAll(const std::string& source, const std::string& target,
                                   const std::string& replacement) {
    return replaceAllIn<std::string>(source, target, replacement);
}

void StringUtil::split(const std::string& text, const std::string& delimiters, std::vector<std::string>* parts) {
    splitInto(text, delimiters, parts);
}

void StringUtil::split(const String& text, const String& delimiters, std::vector<String>* parts) {
    splitInto(text, delimiters, parts);
}

bool StringUtil::startsWith(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StringUtil::endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StringUtil::equalsAny(const String& text, const std::vector<String>& candidates) {
    return std::find(candidates.begin(), candidates.end(), text) != candidates.end();
}

bool StringUtil::startsWithAny(const String& text, const std::vector<String>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(), [&text](const String& prefix) { return text.startsWith(prefix); });
}

int StringUtil::countContained(const String& text, const std::vector<String>& candidates) {
    return static_cast<int>(std::count_if(candidates.begin(), candidates.end(), [&text](const String& candidate) {
        return text.find(candidate) != String::npos;
    }));
}

bool StringUtil::isNaturallyLess(const String& a, const String& b) {
    if (b.empty()) {
        return false;
    }
    size_t i = 0;
    size_t j = 0;
    while (true) {
        if (i >= a.size()) {
            return true;
        }
        const char32_t x = a[i];
        const char32_t y = b[j];
        if (!isDecimalDigit(x)) {
            if (x != y) {
                return x < y;
            }
            ++i;
            ++j;
        } else if (!isDecimalDigit(y)) {
            return x < y;
        } else {
            // Digit runs compare by value, wrapping as 32-bit numbers do.
            uint32_t valueA = 0;
            uint32_t valueB = 0;
            const size_t startA = i;
            const size_t startB = j;
            for (; i < a.size() && isDecimalDigit(a[i]); ++i) {
                valueA = valueA * 10 + static_cast<uint32_t>(a[i] - U'0');
            }
            for (; j < b.size() && isDecimalDigit(b[j]); ++j) {
                valueB = valueB * 10 + static_cast<uint32_t>(b[j] - U'0');
            }
            if (valueA != valueB) {
                return valueA < valueB;
            }
            if (i - startA != j - startB) {
                return i - startA < j - startB;
            }
        }
        if (j >= b.size()) {
            return false;
        }
    }
}

void StringUtil::sortNaturally(String* first, String* last) {
    std::sort(first, last, isNaturallyLess);
}

String StringUtil::extractNumber(String* text) {
    while (text != nullptr && !text->empty()) {
        const size_t size = text->size();
        size_t start = 0;
        while (start < size && !isDecimalDigit((*text)[start]) && (*text)[start] != U'-' && (*text)[start] != U'.') {
            ++start;
        }
        if (start == size) {
            text->clear();
            return String();
        }
        size_t end = start + 1;
        while (end < size && (isDecimalDigit((*text)[end]) || (*text)[end] == U'.')) {
            ++end;
        }
        String number = text->substr(start, end - start);
        *text = text->substr(end);
        if (std::any_of(number.begin(), number.end(), isDecimalDigit)) {
            return number;
        }
    }
    return String();
}

int64_t StringUtil::scaleByPowerOfTen(int64_t value, int exponent) {
    // Multiplication wraps as unsigned 64-bit arithmetic; after 64 factors of ten (and 19
    // divisions) every value has reached 0, so the loops stop there.
    constexpr int kMaxMultiplications = 64;
    constexpr int kMaxDivisions = 19;
    if (exponent >= 0) {
        auto scaled = static_cast<uint64_t>(value);
        for (int i = 0; i < std::min(exponent, kMaxMultiplications) && scaled != 0; ++i) {
            scaled *= 10;
        }
        return exponent >= kMaxMultiplications ? 0 : static_cast<int64_t>(scaled);
    }
    for (int i = 0; i < std::min(-static_cast<int64_t>(exponent), static_cast<int64_t>(kMaxDivisions + 1)) && value != 0;
         ++i) {
        value /= 10;
    }
    return value;
}

int64_t StringUtil::parseVersionNumber(int64_t defaultValue, int exponent, int digitsPerComponent, String* text) {
    if (text == nullptr) {
        return defaultValue;
    }
    const String number = extractNumber(text);
    if (number.empty()) {
        return defaultValue;
    }
    try {
        const int64_t limit = scaleByPowerOfTen(1, digitsPerComponent) - 1;
        std::vector<std::string> components;
        split(number.toStdString(), ".", &components);
        const std::string& first = components.front();
        const bool negative = !first.empty() && first[0] == '-';
        int64_t value = 0;
        if (!first.empty() && first != "-") {
            int64_t parsed = 0;
            if (!parseInt64(first, &parsed)) {
                // Too many digits for any version: the text is not one.
                return defaultValue;
            }
            value = scaleByPowerOfTen(parsed, exponent);
            if (negative) {
                value = wrappingNegate(value);
            }
        }
        for (size_t i = 1; i < components.size(); ++i) {
            exponent = static_cast<int>(std::max<int64_t>(static_cast<int64_t>(exponent) - digitsPerComponent, INT32_MIN));
            int64_t component = 0;
            if (!parseInt64(components[i], &component)) {
                component = 0;
            }
            component = std::max<int64_t>(0, std::min(component, limit));
            value = wrappingAdd(value, scaleByPowerOfTen(component, exponent));
        }
        return negative ? wrappingNegate(value) : value;
    } catch (const Exception&) {
        return defaultValue;
    } catch (const std::bad_alloc&) {
        return defaultValue;
    }
}

String StringUtil::localize(const String& key) {
    String text;
    const LocalizedStringTable& own = LocalizedStringTable::getLanguageTable();
    if (own.lookup(key, &text)) {
        return text;
    }
    const LocalizedStringTable& english = LocalizedStringTable::getEnglishTable();
    if (&english != &own && english.lookup(key, &text)) {
        return text;
    }
    return key;
}

bool StringUtil::hasLocalizedString(const String& key) {
    return LocalizedStringTable::getLanguageTable().contains(key);
}

String StringUtil::localizeNewlineVariant(const String& key) {
    const String newlineKey = key + U"_Newline";
    if (hasLocalizedString(newlineKey)) {
        String text = localize(newlineKey);
        if (!text.empty()) {
            return text;
        }
    }
    return localize(key);
}

namespace {

constexpr char32_t kIdentifierAlphabet[] = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr uint32_t kIdentifierAlphabetSize = 62;

// Guards the generators below. A standard mutex that lives as long as the process: the
// framework's own locks sit above this library, and the generators come and go with
// platform set-up while the mutex stays valid for any thread.
std::mutex& randomLock() {
    static std::mutex mutex;
    return mutex;
}
std::unique_ptr<Random> sharedRandom;
std::unique_ptr<SecureRandom> sharedSecureRandom;

String generateIdentifier(Random* generator, int length) {
    String text;
    if (generator == nullptr || length <= 0) {
        return text;
    }
    text.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        const auto n = static_cast<uint32_t>(generator->next(32));
        text.push_back(kIdentifierAlphabet[n % kIdentifierAlphabetSize]);
    }
    return text;
}

}  // namespace

void StringUtil::initialize() {
    std::lock_guard<std::mutex> guard(randomLock());
    sharedRandom = std::make_unique<Random>();
    sharedSecureRandom = std::make_unique<SecureRandom>();
}

void StringUtil::terminate() {
    std::lock_guard<std::mutex> guard(randomLock());
    sharedSecureRandom.reset();
    sharedRandom.reset();
}

String StringUtil::generateRandomString(int length) {
    std::lock_guard<std::mutex> guard(randomLock());
    return generateIdentifier(sharedRandom.get(), length);
}

String StringUtil::generateSecureRandomString(int length) {
    std::lock_guard<std::mutex> guard(randomLock());
    return generateIdentifier(sharedSecureRandom.get(), length);
}

std::string StringUtil::descrambleBytes(const uint8_t* data, int length, uint64_t seed) {
    if (data == nullptr || length <= 0) {
        return std::string();
    }
    ByteArrayInputStream source(data, length);
    XorInputStream in(&source, seed, false);
    std::string bytes(static_cast<size_t>(length), '\0');
    const int32_t count = in.read(reinterpret_cast<uint8_t*>(bytes.data()), 0, length);
    bytes.resize(count > 0 ? static_cast<size_t>(count) : 0);
    return bytes;
}

String StringUtil::descrambleText(const uint8_t* data, int length, uint64_t seed) {
    return String::fromUtf8Text(descrambleBytes(data, length, seed));
}

int64_t StringUtil::scrambleText(const std::string& text, uint64_t seed, uint8_t* out) {
    const auto length = static_cast<int64_t>(text.size());
    if (text.empty() || out == nullptr) {
        return length;
    }
    ByteArrayOutputStream sink;
    {
        XorOutputStream scrambler(&sink, seed, false);
        scrambler.write(reinterpret_cast<const uint8_t*>(text.data()), 0, static_cast<int32_t>(text.size()));
        scrambler.flush();
    }
    std::memcpy(out, sink.getBuffer(), text.size());
    return length;
}

}  // namespace brelo
