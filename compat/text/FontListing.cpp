#include "compat/text/FontListing.h"

#include <fontconfig/fontconfig.h>
#include <unicode/ustring.h>

namespace compat::text {

namespace {

using Microsoft::Graphics::Canvas::Text::CanvasFontFaceDescription;
using Microsoft::Graphics::Canvas::Text::CanvasLocalizedNames;

// fontconfig gives languages as "en" or "zh-tw"; the platform's keys for English are "en-us".
std::u16string platformLocale(const char* language) {
    std::string name = language != nullptr ? language : "en";
    if (name == "en") {
        name = "en-us";
    }
    return utf8ToUtf16(name);
}

CanvasLocalizedNames readNames(FcPattern* pattern, const char* nameObject, const char* languageObject) {
    CanvasLocalizedNames names;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, nameObject, i, &value) == FcResultMatch; ++i) {
        FcChar8* language = nullptr;
        const bool hasLanguage = FcPatternGetString(pattern, languageObject, i, &language) == FcResultMatch;
        const std::u16string locale = platformLocale(hasLanguage ? reinterpret_cast<const char*>(language) : nullptr);
        bool seen = false;
        for (const auto& entry : names) {
            seen = seen || entry.first == locale;
        }
        if (!seen) {
            names.emplace_back(locale, utf8ToUtf16(reinterpret_cast<const char*>(value)));
        }
    }
    return names;
}

// fontconfig's width percentages to the platform's stretch codes 1 to 9.
int32_t toStretch(int width) {
    static constexpr int kWidths[] = {50, 63, 75, 87, 100, 113, 125, 150, 200};
    int32_t best = 5;
    int bestDistance = 1 << 30;
    for (int32_t i = 0; i < 9; ++i) {
        const int distance = std::abs(kWidths[i] - width);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i + 1;
        }
    }
    return best;
}

bool& fontconfigReleasedAtExit() {
    static bool released = true;
    return released;
}

struct FontconfigSession {
    FontconfigSession() { FcInit(); }
    ~FontconfigSession() {
        if (fontconfigReleasedAtExit()) {
            FcFini();
        }
    }
};

}  // namespace

void ensureFontconfig() { static FontconfigSession session; }

void keepFontconfigAtExit() { fontconfigReleasedAtExit() = false; }

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string result(text.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8Lenient(reinterpret_cast<UChar*>(result.data()), static_cast<int32_t>(result.size()), &length,
                         text.data(), static_cast<int32_t>(text.size()), &status);
    result.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
    return result;
}

std::u16string localizedName(const CanvasLocalizedNames& names) {
    for (const char16_t* wanted : {u"en-us", u"en"}) {
        for (const auto& entry : names) {
            if (entry.first == wanted) {
                return entry.second;
            }
        }
    }
    return names.empty() ? std::u16string() : names.front().second;
}

CanvasFontFaceDescription describeFontPattern(FcPattern* pattern) {
    CanvasFontFaceDescription description;
    FcChar8* text = nullptr;
    if (FcPatternGetString(pattern, FC_FILE, 0, &text) == FcResultMatch) {
        description.file = reinterpret_cast<const char*>(text);
    }
    int integer = 0;
    if (FcPatternGetInteger(pattern, FC_INDEX, 0, &integer) == FcResultMatch) {
        description.index = integer & 0xFFFF;
    }
    description.familyNames = readNames(pattern, FC_FAMILY, FC_FAMILYLANG);
    description.faceNames = readNames(pattern, FC_STYLE, FC_STYLELANG);
    if (FcPatternGetString(pattern, FC_POSTSCRIPT_NAME, 0, &text) == FcResultMatch) {
        description.postScriptName = utf8ToUtf16(reinterpret_cast<const char*>(text));
    }
    double number = 0;
    if (FcPatternGetDouble(pattern, FC_WEIGHT, 0, &number) == FcResultMatch ||
        FcPatternGetInteger(pattern, FC_WEIGHT, 0, &integer) == FcResultMatch) {
        const double weight = number != 0 ? number : integer;
        description.weight = static_cast<uint16_t>(FcWeightToOpenTypeDouble(weight));
    }
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &integer) == FcResultMatch) {
        description.style = integer == FC_SLANT_ITALIC ? 2 : integer == FC_SLANT_OBLIQUE ? 1 : 0;
    }
    if (FcPatternGetInteger(pattern, FC_WIDTH, 0, &integer) == FcResultMatch) {
        description.stretch = toStretch(integer);
    }
    return description;
}

std::vector<std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace>> listInstalledFaces() {
    std::vector<std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace>> faces;
    compat::text::ensureFontconfig();
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG,
                                            FC_POSTSCRIPT_NAME, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SCALABLE, FC_COLOR,
                                            nullptr);
    FcFontSet* list = FcFontList(nullptr, pattern, objects);
    if (list != nullptr) {
        for (int i = 0; i < list->nfont; ++i) {
            FcBool scalable = FcFalse;
            FcBool color = FcFalse;
            FcPatternGetBool(list->fonts[i], FC_SCALABLE, 0, &scalable);
            FcPatternGetBool(list->fonts[i], FC_COLOR, 0, &color);
            if (scalable || color) {
                faces.push_back(std::make_shared<Microsoft::Graphics::Canvas::Text::CanvasFontFace>(
                    describeFontPattern(list->fonts[i])));
            }
        }
        FcFontSetDestroy(list);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return faces;
}

}  // namespace compat::text
