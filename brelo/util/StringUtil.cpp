#include "brelo/util/StringUtil.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <locale.h>
#include <map>
#include <sstream>

namespace brelo {

namespace {

enum class Conversion { Percent, At, D, U, X, UpperX, C, F, LF, LongF, LD, LU, LX, LUpperX, LLD, LLU, LLX, LLUpperX, ZU, S, LS, P };

struct Specification {
    size_t start = 0;  // index of the '%'
    size_t end = 0;    // index after the conversion
    std::string flags;
    int width = 0;
    bool hasPrecision = false;
    int precision = 0;
    int position = -1;  // 0-based; -1 for a sequential specification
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

// Parses the specification whose '%' stands at start. False for a malformed one.
bool parseSpecification(const String& text, size_t start, Specification& spec) {
    const size_t n = text.size();
    size_t i = start + 1;
    spec = Specification();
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
int scanFormat(const String& format, std::vector<Specification>& specs, std::map<int, int>& types) {
    int sequential = 0;
    bool sawPositional = false;
    bool sawSequential = false;
    for (size_t i = 0; i < format.size();) {
        if (format[i] != U'%') {
            ++i;
            continue;
        }
        Specification spec;
        if (!parseSpecification(format, i, spec)) {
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

String printfPrefix(const Specification& spec) {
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
    std::vector<Specification> specs;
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
    std::vector<Specification> specs;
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
    for (const Specification& spec : specs) {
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

String StringUtil::localize(const String& key) {
    return key;
}

}  // namespace brelo
