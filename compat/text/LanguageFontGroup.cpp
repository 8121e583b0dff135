#include "compat/text/LanguageFontGroup.h"

#include <fontconfig/fontconfig.h>

#include <string>

#include "compat/text/FontListing.h"

namespace winrt::Windows::Globalization::Fonts {

namespace {

std::optional<LanguageFont> recommend(const char* generic, const std::string& language) {
    compat::text::ensureFontconfig();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
    if (!language.empty()) {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language.c_str()));
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::optional<LanguageFont> font;
    if (match != nullptr) {
        const std::u16string family = compat::text::localizedName(compat::text::describeFontPattern(match).familyNames);
        if (!family.empty()) {
            font = LanguageFont{family};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return font;
}

}  // namespace

LanguageFontGroup::LanguageFontGroup(const std::u16string& languageTag) {
    std::string language;
    for (char16_t unit : languageTag) {
        language.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    UITextFont = recommend("sans-serif", language);
    FixedWidthTextFont = recommend("monospace", language);
    ModernDocumentFont = recommend("sans-serif", language);
    TraditionalDocumentFont = recommend("serif", language);
}

}  // namespace winrt::Windows::Globalization::Fonts
