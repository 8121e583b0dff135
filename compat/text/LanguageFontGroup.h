#pragma once

#include <optional>
#include <string>

namespace winrt::Windows::Globalization::Fonts {

struct LanguageFont {
    std::u16string FontFamily;
};

// The fonts the system recommends for a language (fontconfig's choice for the generic
// families with that language).
class LanguageFontGroup {
public:
    explicit LanguageFontGroup(const std::u16string& languageTag);

    std::optional<LanguageFont> UITextFont;
    std::optional<LanguageFont> FixedWidthTextFont;
    std::optional<LanguageFont> ModernDocumentFont;
    std::optional<LanguageFont> TraditionalDocumentFont;
};

}  // namespace winrt::Windows::Globalization::Fonts
