#include "compat/win32/Locale.h"

#include <string>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace {

constexpr DWORD kCaseFlags = LCMAP_LOWERCASE | LCMAP_UPPERCASE;
constexpr UChar32 kLatinCapitalI = 0x0049;
constexpr UChar32 kLatinSmallI = 0x0069;
constexpr UChar32 kCapitalIWithDot = 0x0130;
constexpr UChar32 kSmallDotlessI = 0x0131;

// A locale name is a language tag of letters, digits and hyphens; "" is the invariant locale.
bool isWellFormedLocaleName(const char16_t* name) {
    for (const char16_t* c = name; *c != 0; ++c) {
        const bool letter = (*c >= u'a' && *c <= u'z') || (*c >= u'A' && *c <= u'Z');
        const bool digit = *c >= u'0' && *c <= u'9';
        if (!letter && !digit && *c != u'-' && *c != u'_') {
            return false;
        }
    }
    return true;
}

// Turkish and Azerbaijani pair the dotted and the dotless i differently from other languages.
bool hasTurkicCasing(const char16_t* name) {
    if (name == nullptr) {
        return false;
    }
    const std::u16string tag(name);
    const std::u16string language = tag.substr(0, tag.find_first_of(u"-_"));
    return language == u"tr" || language == u"az" || language == u"TR" || language == u"AZ";
}

UChar32 mapCodePoint(UChar32 c, bool upper, bool turkic) {
    if (turkic) {
        if (upper && c == kLatinSmallI) return kCapitalIWithDot;
        if (!upper && c == kLatinCapitalI) return kSmallDotlessI;
        if (!upper && c == kCapitalIWithDot) return kLatinSmallI;
        if (upper && c == kSmallDotlessI) return kLatinCapitalI;
    }
    // One code point for one: the platform's mapping never changes a text's length.
    return upper ? u_toupper(c) : u_tolower(c);
}

}  // namespace

int LCMapStringEx(const char16_t* localeName, DWORD flags, const char16_t* source, int sourceLength,
                  char16_t* destination, int destinationLength, void* versionInformation, void* reserved,
                  intptr_t sortHandle) {
    const DWORD caseFlag = flags & kCaseFlags;
    if ((flags & ~(kCaseFlags | LCMAP_LINGUISTIC_CASING)) != 0 || caseFlag == 0 || caseFlag == kCaseFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    if (source == nullptr || sourceLength == 0 || sourceLength < -1 || destinationLength < 0 ||
        (destinationLength > 0 && destination == nullptr) ||
        (localeName != nullptr && !isWellFormedLocaleName(localeName)) || versionInformation != nullptr ||
        reserved != nullptr || sortHandle != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::u16string input =
        sourceLength == -1 ? std::u16string(source, std::char_traits<char16_t>::length(source) + 1)
                           : std::u16string(source, static_cast<size_t>(sourceLength));
    const bool upper = caseFlag == LCMAP_UPPERCASE;
    const bool turkic = (flags & LCMAP_LINGUISTIC_CASING) != 0 && hasTurkicCasing(localeName);
    std::u16string output;
    output.reserve(input.size());
    const auto* units = reinterpret_cast<const UChar*>(input.data());
    const auto length = static_cast<int32_t>(input.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U16_NEXT(units, i, length, c);
        const UChar32 mapped = U_IS_SURROGATE(c) ? c : mapCodePoint(c, upper, turkic);
        if (U_IS_BMP(mapped)) {
            output.push_back(static_cast<char16_t>(mapped));
        } else {
            output.push_back(static_cast<char16_t>(U16_LEAD(mapped)));
            output.push_back(static_cast<char16_t>(U16_TRAIL(mapped)));
        }
    }
    const auto required = static_cast<int>(output.size());
    if (destinationLength == 0) {
        return required;
    }
    if (destinationLength < required) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    output.copy(destination, output.size());
    return required;
}
