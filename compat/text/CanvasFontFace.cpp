#include "compat/text/CanvasFontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include "compat/text/FontEngine.h"
#include "compat/text/FontListing.h"
#include "compat/winrt/HresultError.h"

namespace Microsoft::Graphics::Canvas::Text {

namespace {

// The platform's error for a font file it cannot read.
constexpr HRESULT kFileFormatError = static_cast<HRESULT>(0x88985000);

// The name table's name ids of the informational strings.
int nameIdOf(CanvasFontInformation id) {
    switch (id) {
        case CanvasFontInformation::Win32FamilyNames: return TT_NAME_ID_FONT_FAMILY;
        case CanvasFontInformation::Win32SubfamilyNames: return TT_NAME_ID_FONT_SUBFAMILY;
        case CanvasFontInformation::FullName: return TT_NAME_ID_FULL_NAME;
        case CanvasFontInformation::PostscriptName: return TT_NAME_ID_PS_NAME;
    }
    return -1;
}

std::u16string localeOfWindowsLanguage(FT_UShort language) {
    switch (language) {
        case 0x0409: return u"en-us";
        case 0x0809: return u"en-gb";
        case 0x0411: return u"ja-jp";
        case 0x0412: return u"ko-kr";
        case 0x0804: return u"zh-cn";
        case 0x0404: return u"zh-tw";
        case 0x0C04: return u"zh-hk";
        case 0x0407: return u"de-de";
        case 0x040C: return u"fr-fr";
        case 0x0410: return u"it-it";
        case 0x0C0A: return u"es-es";
        case 0x0419: return u"ru-ru";
        default: break;
    }
    // Languages without a name here keep their number, so that no entry is lost.
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string name = u"lcid-";
    for (int shift = 12; shift >= 0; shift -= 4) {
        name.push_back(kHex[(language >> shift) & 0xF]);
    }
    return name;
}

}  // namespace

CanvasFontFace::CanvasFontFace(CanvasFontFaceDescription value) : description(std::move(value)) {}

compat::text::LoadedFace* CanvasFontFace::load() const {
    if (description.file.empty()) {
        return nullptr;
    }
    compat::text::LoadedFace* face = compat::text::FontEngine::load(description.file, description.index);
    if (face == nullptr) {
        throw winrt::hresult_error(kFileFormatError, u"The font file cannot be read.");
    }
    return face;
}

CanvasLocalizedNames CanvasFontFace::GetInformationalStrings(CanvasFontInformation id) const {
    if (description.file.empty()) {
        for (const auto& entry : description.informationalStrings) {
            if (entry.first == static_cast<int32_t>(id)) {
                return entry.second;
            }
        }
        return {};
    }
    compat::text::LoadedFace* face = load();
    std::lock_guard<std::recursive_mutex> guard(compat::text::FontEngine::mutex());
    CanvasLocalizedNames names;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face->ftFace);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face->ftFace, i, &name) != 0 || name.name_id != nameIdOf(id) ||
            name.platform_id != TT_PLATFORM_MICROSOFT) {
            continue;
        }
        std::u16string value;
        for (FT_UInt b = 0; b + 1 < name.string_len; b += 2) {
            value.push_back(static_cast<char16_t>((name.string[b] << 8) | name.string[b + 1]));
        }
        const std::u16string locale = localeOfWindowsLanguage(name.language_id);
        bool seen = false;
        for (const auto& entry : names) {
            seen = seen || entry.first == locale;
        }
        if (!seen) {
            names.emplace_back(locale, value);
        }
    }
    if (names.empty() && id == CanvasFontInformation::PostscriptName && !description.postScriptName.empty()) {
        names.emplace_back(u"en-us", description.postScriptName);
    }
    return names;
}

std::vector<uint8_t> CanvasFontFace::Panose() const {
    compat::text::LoadedFace* face = load();
    return face != nullptr ? face->panose : description.panose;
}

float CanvasFontFace::Ascent() const {
    compat::text::LoadedFace* face = load();
    return face != nullptr ? face->ascent : 0.0f;
}

float CanvasFontFace::Descent() const {
    compat::text::LoadedFace* face = load();
    return face != nullptr ? face->descent : 0.0f;
}

float CanvasFontFace::LineGap() const {
    compat::text::LoadedFace* face = load();
    return face != nullptr ? face->lineGap : 0.0f;
}

float CanvasFontFace::LowercaseLetterHeight() const {
    compat::text::LoadedFace* face = load();
    return face != nullptr ? face->xHeight : 0.0f;
}

float CanvasFontFace::CapHeight() const {
    compat::text::LoadedFace* face = load();
    return face != nullptr ? face->capHeight : 0.0f;
}

bool CanvasFontFace::HasCharacter(char32_t codePoint) const {
    compat::text::LoadedFace* face = load();
    if (face == nullptr) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> guard(compat::text::FontEngine::mutex());
    return FT_Get_Char_Index(face->ftFace, codePoint) != 0;
}

}  // namespace Microsoft::Graphics::Canvas::Text
