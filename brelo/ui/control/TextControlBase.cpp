#include "brelo/ui/control/TextControlBase.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <mutex>
#include <optional>

#include "brelo/component/ComponentView.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"
#include "brelo/util/CharacterUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/text/CanvasDevice.h"
#include "compat/text/CanvasFontFace.h"
#include "compat/text/CanvasFontSet.h"
#include "compat/text/CanvasRenderTarget.h"
#include "compat/text/CanvasTextAnalyzer.h"
#include "compat/text/CanvasTextFormat.h"
#include "compat/text/CanvasTextLayout.h"
#include "compat/text/LanguageFontGroup.h"
#include "compat/winrt/HresultError.h"

namespace brelo {

namespace {

namespace canvas = Microsoft::Graphics::Canvas;
namespace text = Microsoft::Graphics::Canvas::Text;

constexpr const char* kFamilyPrefixes[] = {"DEFAULT", "MONOSPACE", "SANS-SERIF", "SERIF"};
constexpr const char* kFamilyDisplayKeys[] = {"Font_Family_Default", "Font_Family_Monospace",
                                              "Font_Family_SansSerif", "Font_Family_Serif"};
constexpr const char* kStyleDisplayKeys[] = {"Font_Style_Normal", "Font_Style_Bold", "Font_Style_Italic",
                                             "Font_Style_Bold_Italic"};
constexpr const char* kBoldSuffix = "_BOLD";
constexpr const char* kItalicSuffix = "_ITALIC";
constexpr const char32_t* kFontCacheLockName = U"TextControlBaseFontCacheLock";
constexpr const char32_t* kCanvasDeviceLockName = U"TextControlBaseCanvasDeviceLock";
constexpr const char16_t* kMatchLocale = u"en-us";
constexpr int kPanoseLength = 10;
constexpr uint16_t kBoldWeight = 700;
// Bidirectional classes of the paragraph-direction rule.
constexpr int kBidiLeftToRight = 0;
constexpr int kBidiRightToLeft = 1;
constexpr int kBidiArabicLetter = 2;

struct FontCatalogue {
    std::unordered_map<String, std::unique_ptr<FontFamilyRecord>> families;
    std::unordered_map<String, FontFaceRecord*> faceIndex;
    std::shared_ptr<text::CanvasFontSet> systemFontSet;
    TextControlBase::FontSetProvider fontSetProvider;
    TextControlBase::TextFormatFactory textFormatFactory;
    TextControlBase::FontNameAlias fontNameAlias;
    std::unique_ptr<Lock> fontCacheLock;
    std::unique_ptr<Lock> canvasDeviceLock;
    std::shared_ptr<canvas::CanvasDevice> sharedDevice;
};

FontCatalogue& fontCatalogue() {
    static FontCatalogue state;
    return state;
}

std::mutex& lockCreationMutex() {
    static std::mutex creation;
    return creation;
}

void ensureTextServiceLocks() {
    std::lock_guard<std::mutex> guard(lockCreationMutex());
    FontCatalogue& state = fontCatalogue();
    if (!state.fontCacheLock) {
        state.fontCacheLock = std::make_unique<Lock>(true, String(kFontCacheLockName));
    }
    if (!state.canvasDeviceLock) {
        state.canvasDeviceLock = std::make_unique<Lock>(false, String(kCanvasDeviceLockName));
    }
}

Lock* fontCacheLock() {
    ensureTextServiceLocks();
    return fontCatalogue().fontCacheLock.get();
}

String fontText(const std::u16string& units) { return String(units); }

String fontLocalizedName(const text::CanvasLocalizedNames& names) {
    for (const char16_t* wanted : {u"en-us", u"en"}) {
        for (const auto& entry : names) {
            if (entry.first == wanted) {
                return fontText(entry.second);
            }
        }
    }
    return names.empty() ? String() : fontText(names.front().second);
}

String informationalString(const text::CanvasFontFace& face, text::CanvasFontInformation id) {
    return fontLocalizedName(face.GetInformationalStrings(id));
}

GenericFontFamily serifRule(uint8_t value) {
    if (value < 2 || value > 16) {
        return GenericFontFamily::Default;
    }
    if (value == 11 || value == 12 || value == 13) {
        return GenericFontFamily::SansSerif;
    }
    return GenericFontFamily::Serif;
}

int familyIndexOf(const String& name) {
    for (int i = 0; i < 4; ++i) {
        if (name.startsWith(String(kFamilyPrefixes[i]))) {
            return i;
        }
    }
    return -1;
}

int styleIndexOf(const String& name) {
    const bool bold = name.find(String(kBoldSuffix)) != String::npos;
    const bool italic = name.find(String(kItalicSuffix)) != String::npos;
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}

[[noreturn]] void throwPlatform(const winrt::hresult_error& error, uint64_t code, const String& message) {
    String full = message;
    full += ErrorUtil::getStringFromHresultError(error);
    throw Exception::fromHresultError(error, code, full);
}

float textServiceScreenScale() {
    // The screen's scale lives with the main thread's state; measuring on a worker must not make one.
    GlState* state = GlState::getMainInstance();
    return state != nullptr ? state->getScreenScale() : 1.0f;
}

}  // namespace

TextControlBase::TextControlBase() = default;

TextControlBase::TextControlBase(int32_t id) : Control(id) {}

TextControlBase::TextControlBase(float x, float y, float width, float height) : Control(x, y, width, height) {}

TextControlBase::~TextControlBase() = default;

void TextControlBase::setText(String value) {
    if (value == getText()) {
        return;
    }
    Control::setText(value);
    bool found = false;
    char32_t previous = 0;
    for (char32_t current : getText()) {
        if (CharacterUtil::isDocomoEmoji(current) || CharacterUtil::isDocomoEmojiExtended(current) ||
            CharacterUtil::isKddiEmoji(current) || CharacterUtil::isSoftbankEmoji(current) ||
            CharacterUtil::getEmojiLength(current, 0) != 0) {
            found = true;
            break;
        }
        if (previous != 0 && CharacterUtil::getEmojiLength(previous, current) == 2) {
            found = true;
            break;
        }
        previous = current;
    }
    setFlag(kFlagContainsEmoji, found);
}

void TextControlBase::setTextColor(const Color& color) {
    if (!(color == textColor)) {
        textColor = color;
    }
}

void TextControlBase::setFontName(const String& name) {
    if (name != fontName) {
        fontName = name;
    }
}

void TextControlBase::setFontSize(float size) {
    if (size != fontSize) {
        fontSize = size;
    }
}

void TextControlBase::setLineSpacing(float spacing) {
    if (spacing != lineSpacing) {
        lineSpacing = spacing;
    }
}

int TextControlBase::getDrawingHorizontalAlignment() const {
    if (autoMirroring && getView() != nullptr && getView()->getLayoutDirection() == kLayoutDirectionRightToLeft) {
        if (horizontalAlignment == kHorizontalAlignmentLeft) {
            return kHorizontalAlignmentRight;
        }
        if (horizontalAlignment == kHorizontalAlignmentRight) {
            return kHorizontalAlignmentLeft;
        }
    }
    return horizontalAlignment;
}

String TextControlBase::getDefaultFontName() { return getGenericFontName(0, 0); }
String TextControlBase::getDefaultBoldFontName() { return getGenericFontName(0, 1); }
String TextControlBase::getDefaultItalicFontName() { return getGenericFontName(0, 2); }
String TextControlBase::getDefaultBoldItalicFontName() { return getGenericFontName(0, 3); }

bool TextControlBase::isGenericFontName(const String& name) { return familyIndexOf(name) >= 0; }

bool TextControlBase::parseGenericFontName(const String& name, GenericFontFamily& family, FontStyle& style) {
    const int familyIndex = familyIndexOf(name);
    if (familyIndex < 0) {
        return false;
    }
    family = static_cast<GenericFontFamily>(familyIndex);
    style = static_cast<FontStyle>(styleIndexOf(name));
    return true;
}

String TextControlBase::getGenericFontName(int family, int style) {
    String name(kFamilyPrefixes[family >= 0 && family <= 3 ? family : 0]);
    if (style == 1 || style == 3) {
        name += String(kBoldSuffix);
    }
    if (style == 2 || style == 3) {
        name += String(kItalicSuffix);
    }
    return name;
}

String TextControlBase::getGenericFontDisplayName(const String& name) {
    const int familyIndex = familyIndexOf(name);
    if (familyIndex < 0) {
        return String();
    }
    const String familyText = StringUtil::localize(String(kFamilyDisplayKeys[familyIndex]));
    const String styleFormat = StringUtil::localize(String(kStyleDisplayKeys[styleIndexOf(name)]));
    return StringUtil::format(styleFormat, familyText.c_str());
}

bool TextControlBase::isRightToLeftText(const String& textValue) {
    int depth = 0;
    for (char32_t codePoint : textValue) {
        if (codePoint == 0x2066 || codePoint == 0x2067 || codePoint == 0x2068) {
            ++depth;
            continue;
        }
        if (codePoint == 0x2069) {
            depth = depth > 0 ? depth - 1 : 0;
            continue;
        }
        if (depth > 0) {
            continue;
        }
        const int bidiClass = CharacterUtil::getBidiClass(codePoint);
        if (bidiClass == kBidiRightToLeft || bidiClass == kBidiArabicLetter) {
            return true;
        }
        if (bidiClass == kBidiLeftToRight) {
            return false;
        }
    }
    return false;
}

float TextControlBase::getFittingFontSize(const String& textValue, const String& name, const Vector& maxSize,
                                          float size, float spacing) {
    float s = std::ceil(size);
    if (maxSize.x >= static_cast<float>(textValue.size()) * s) {
        return s;
    }
    while (s > kSmallestFittingFontSize) {
        const Vector measured = getTextDrawingSize(textValue, name, s, spacing);
        if (measured.x <= maxSize.x && measured.y <= maxSize.y) {
            return s;
        }
        s -= 1.0f;
    }
    return kSmallestFittingFontSize;
}

// ---- Font catalogue ----

void TextControlBase::classifyFontFace(FontFaceRecord& record) {
    record.genericFamily = GenericFontFamily::Default;
    record.styleClass = FontStyle::Normal;
    const std::vector<uint8_t> panose = record.face ? record.face->Panose() : std::vector<uint8_t>();
    if (panose.size() < kPanoseLength) {
        return;
    }
    switch (panose[0]) {
        case 2:
            record.genericFamily = panose[3] == 9 ? GenericFontFamily::Monospace : serifRule(panose[1]);
            break;
        case 4:
            record.genericFamily = serifRule(panose[5]);
            break;
        case 3:
        case 5:
            record.genericFamily = panose[3] == 3 ? GenericFontFamily::Monospace : GenericFontFamily::Default;
            break;
        default:
            break;
    }
    const int italic = record.style == 1 || record.style == 2 ? 2 : 0;
    const int bold = record.weight > FontFaceRecord::kNormalWeight ? 1 : 0;
    record.styleClass = static_cast<FontStyle>(italic + bold);
}

void TextControlBase::discardFontFamily(const String& familyName) {
    FontCatalogue& state = fontCatalogue();
    auto found = state.families.find(familyName);
    if (found == state.families.end()) {
        return;
    }
    for (auto& face : found->second->faces) {
        FontFaceRecord* record = face.second.get();
        state.faceIndex.erase(record->postScriptName);
        for (auto it = state.faceIndex.begin(); it != state.faceIndex.end();) {
            it = it->second == record ? state.faceIndex.erase(it) : std::next(it);
        }
    }
    state.families.erase(found);
}

void TextControlBase::refreshFontCatalogue() {
    FontCatalogue& state = fontCatalogue();
    state.systemFontSet = text::CanvasFontSet::GetSystemFontSet();
    std::unordered_map<String, std::vector<std::shared_ptr<text::CanvasFontFace>>> listing;
    std::vector<String> order;
    std::unordered_map<String, bool> seenPairs;
    for (const auto& face : state.systemFontSet->Fonts()) {
        const String family = fontLocalizedName(face->FamilyNames());
        String key = family;
        key.push_back(U'\t');
        key += fontLocalizedName(face->FaceNames());
        if (!seenPairs.emplace(key, true).second) {
            continue;
        }
        auto& list = listing[family];
        if (list.empty()) {
            order.push_back(family);
        }
        list.push_back(face);
    }
    std::unordered_map<String, bool> stale;
    for (const auto& family : state.families) {
        if (!family.second->isCustom) {
            stale[family.first] = true;
        }
    }
    for (const String& family : order) {
        stale.erase(family);
        auto& faces = listing[family];
        auto existing = state.families.find(family);
        if (existing != state.families.end()) {
            if (existing->second->faceCount == static_cast<int32_t>(faces.size())) {
                continue;
            }
            discardFontFamily(family);
        }
        auto record = std::make_unique<FontFamilyRecord>();
        record->name = family;
        record->faceCount = static_cast<int32_t>(faces.size());
        record->pendingFaces = faces;
        state.families.emplace(family, std::move(record));
    }
    for (const auto& family : stale) {
        discardFontFamily(family.first);
    }
}

void TextControlBase::loadFontFamily(const std::shared_ptr<text::CanvasFontSet>& fontSet, const String& familyName) {
    FontCatalogue& state = fontCatalogue();
    std::vector<std::shared_ptr<text::CanvasFontFace>> faces;
    std::vector<std::pair<String, std::unique_ptr<FontFaceRecord>>> working;
    std::unordered_map<String, bool> seenNames;
    FontFamilyRecord* family = nullptr;
    try {
        if (fontSet) {
            faces = fontSet->Fonts();
            if (faces.empty()) {
                return;
            }
            auto found = state.families.find(familyName);
            if (found == state.families.end()) {
                auto record = std::make_unique<FontFamilyRecord>();
                record->name = familyName;
                record->isCustom = true;
                found = state.families.emplace(familyName, std::move(record)).first;
            } else {
                for (auto& face : found->second->faces) {
                    seenNames[face.first] = true;
                    working.emplace_back(face.second->faceName, std::move(face.second));
                }
                found->second->faces.clear();
            }
            family = found->second.get();
        } else {
            auto found = state.families.find(familyName);
            if (found == state.families.end()) {
                return;
            }
            family = found->second.get();
            faces = family->pendingFaces;
        }
        bool duplicates = false;
        for (const auto& face : faces) {
            if (fontLocalizedName(face->FamilyNames()) != familyName) {
                continue;
            }
            const String postScriptName = informationalString(*face, text::CanvasFontInformation::PostscriptName);
            if (postScriptName.empty()) {
                continue;
            }
            if (!seenNames.emplace(postScriptName, true).second) {
                duplicates = true;
            }
            auto record = std::make_unique<FontFaceRecord>();
            record->postScriptName = postScriptName;
            record->familyName = familyName;
            record->faceName = fontLocalizedName(face->FaceNames());
            record->win32FamilyName = informationalString(*face, text::CanvasFontInformation::Win32FamilyNames);
            record->win32SubfamilyName = informationalString(*face, text::CanvasFontInformation::Win32SubfamilyNames);
            record->displayFallbackName = informationalString(*face, text::CanvasFontInformation::PostscriptName);
            for (const auto& entry : face->GetInformationalStrings(text::CanvasFontInformation::FullName)) {
                record->fullNames.emplace(fontText(entry.first), fontText(entry.second));
            }
            record->stretch = face->Stretch();
            record->style = face->Style();
            record->weight = face->Weight();
            record->face = face;
            classifyFontFace(*record);
            bool present = false;
            for (const auto& entry : working) {
                present = present || entry.first == record->faceName;
            }
            if (!present) {
                String key = record->faceName;
                working.emplace_back(key, std::move(record));
            }
        }
        std::vector<std::unique_ptr<FontFaceRecord>> registered;
        if (!duplicates) {
            for (auto& entry : working) {
                registered.push_back(std::move(entry.second));
            }
        } else {
            size_t chosen = working.size();
            for (size_t i = 0; i < working.size() && chosen == working.size(); ++i) {
                String lower = working[i].first;
                StringUtil::toLowerCase(lower);
                if (lower == working[i].first || lower.find(String("regular")) != String::npos ||
                    lower.find(String("normal")) != String::npos) {
                    chosen = i;
                }
            }
            if (chosen == working.size() && working.size() >= 2) {
                chosen = 0;
            }
            if (chosen < working.size()) {
                registered.push_back(std::move(working[chosen].second));
            }
        }
        for (auto& record : registered) {
            const String key = record->postScriptName;
            auto existing = family->faces.find(key);
            if (existing != family->faces.end()) {
                FontFaceRecord* old = existing->second.get();
                for (auto it = state.faceIndex.begin(); it != state.faceIndex.end();) {
                    it = it->second == old ? state.faceIndex.erase(it) : std::next(it);
                }
                family->faces.erase(existing);
            }
            state.faceIndex[key] = record.get();
            family->faces.emplace(key, std::move(record));
        }
        family->isLoaded = true;
        family->pendingFaces.clear();
    } catch (const winrt::hresult_error& error) {
        throwPlatform(error, kErrorPlatformLookup, String("Failed to get the list of font families: "));
    }
}

FontFaceRecord* TextControlBase::findFont(const String& name) {
    return isGenericFontName(name) ? resolveGenericFont(name) : findFontByPostScriptName(name, true);
}

FontFaceRecord* TextControlBase::findFontByPostScriptName(const String& name, bool nullIfMissing) {
    LockScope scope(fontCacheLock());
    FontCatalogue& state = fontCatalogue();
    String alias = state.fontNameAlias ? state.fontNameAlias(name) : String();
    const bool hadAlias = !alias.empty();
    const String key = hadAlias ? alias : name;
    auto indexed = state.faceIndex.find(key);
    if (indexed != state.faceIndex.end()) {
        return indexed->second;
    }
    const auto missing = [&]() -> FontFaceRecord* {
        if (nullIfMissing) {
            return nullptr;
        }
        throw Exception(kErrorUnknownPostScriptName, StringUtil::localize(String("Brelo_Error_Text_Font_Postscript_Name")));
    };
    try {
        std::shared_ptr<text::CanvasFontSet> fontSet;
        bool custom = false;
        if (state.fontSetProvider) {
            fontSet = state.fontSetProvider(getSharedCanvasDevice(), name);
            custom = static_cast<bool>(fontSet);
        }
        if (!fontSet) {
            if (!state.systemFontSet) {
                refreshFontCatalogue();
            }
            fontSet = state.systemFontSet;
        }
        text::CanvasFontProperty property;
        property.identifier = text::CanvasFontPropertyIdentifier::PostscriptName;
        property.value = name.toUtf16();
        property.locale = kMatchLocale;
        auto matches = fontSet->GetMatchingFonts(property);
        if (matches->Fonts().empty() && !hadAlias && state.fontNameAlias) {
            alias = state.fontNameAlias(name);
            if (!alias.empty()) {
                property.value = alias.toUtf16();
                matches = fontSet->GetMatchingFonts(property);
            }
        }
        if (matches->Fonts().empty()) {
            return missing();
        }
        const String familyName = fontLocalizedName(matches->Fonts().front()->FamilyNames());
        loadFontFamily(custom ? fontSet : nullptr, familyName);
    } catch (const winrt::hresult_error& error) {
        String message("Failed to find the font family name: ");
        message += name;
        message += String(", Detail: ");
        message += ErrorUtil::getStringFromHresultError(error);
        throw Exception::fromHresultError(error, kErrorPlatformLookup, message);
    }
    indexed = state.faceIndex.find(key);
    if (indexed == state.faceIndex.end() || indexed->second == nullptr) {
        return missing();
    }
    return indexed->second;
}

FontFaceRecord* TextControlBase::resolveGenericFont(const String& name) {
    LockScope scope(fontCacheLock());
    FontCatalogue& state = fontCatalogue();
    auto indexed = state.faceIndex.find(name);
    if (indexed != state.faceIndex.end()) {
        return indexed->second;
    }
    const winrt::Windows::Globalization::Fonts::LanguageFontGroup group(getFontLanguageTag().toUtf16());
    std::optional<winrt::Windows::Globalization::Fonts::LanguageFont> recommended;
    GenericFontFamily generic = GenericFontFamily::Default;
    if (name.startsWith(String("MONOSPACE"))) {
        recommended = group.FixedWidthTextFont ? group.FixedWidthTextFont : group.UITextFont;
        generic = GenericFontFamily::Monospace;
    } else if (name.startsWith(String("SANS-SERIF"))) {
        recommended = group.ModernDocumentFont;
        generic = GenericFontFamily::SansSerif;
    } else if (name.startsWith(String("SERIF"))) {
        recommended = group.TraditionalDocumentFont;
        generic = GenericFontFamily::Serif;
    } else {
        recommended = group.UITextFont;
    }
    const String candidate = recommended ? fontText(recommended->FontFamily) : String();
    if (state.faceIndex.empty()) {
        refreshFontCatalogue();
    }
    FontFamilyRecord* family = nullptr;
    auto found = state.families.find(candidate);
    if (found != state.families.end()) {
        if (!found->second->isLoaded) {
            try {
                loadFontFamily(nullptr, candidate);
            } catch (const Exception&) {
                // The user-interface font below stands in for a family that cannot be read.
            }
        }
        found = state.families.find(candidate);
        if (found != state.families.end() && !found->second->faces.empty()) {
            family = found->second.get();
        }
    }
    if (family == nullptr) {
        const String uiFamily = group.UITextFont ? fontText(group.UITextFont->FontFamily) : String();
        auto ui = state.families.find(uiFamily);
        if (ui == state.families.end()) {
            return nullptr;
        }
        if (!ui->second->isLoaded) {
            loadFontFamily(nullptr, uiFamily);
            ui = state.families.find(uiFamily);
        }
        if (ui == state.families.end() || ui->second->faces.empty()) {
            return nullptr;
        }
        family = ui->second.get();
    }
    static constexpr uint16_t kTargetWeights[] = {FontFaceRecord::kNormalWeight, kBoldWeight,
                                                  FontFaceRecord::kNormalWeight, kBoldWeight};
    // Faces are walked normal width first, then by PostScript name, so that equal weights
    // choose the same face on every run and a condensed face never wins over the plain one.
    std::vector<FontFaceRecord*> walk;
    for (auto& entry : family->faces) {
        walk.push_back(entry.second.get());
    }
    std::sort(walk.begin(), walk.end(), [](const FontFaceRecord* a, const FontFaceRecord* b) {
        const int aDistance = std::abs(a->stretch - FontFaceRecord::kNormalStretch);
        const int bDistance = std::abs(b->stretch - FontFaceRecord::kNormalStretch);
        return aDistance != bDistance ? aDistance < bDistance : a->postScriptName < b->postScriptName;
    });
    FontFaceRecord* candidates[4] = {nullptr, nullptr, nullptr, nullptr};
    for (FontFaceRecord* record : walk) {
        const int styleClass = static_cast<int>(record->styleClass);
        const int target = kTargetWeights[styleClass];
        FontFaceRecord*& current = candidates[styleClass];
        if (current == nullptr ||
            std::abs(static_cast<int>(record->weight) - target) < std::abs(static_cast<int>(current->weight) - target)) {
            current = record;
        }
    }
    const auto firstOf = [](std::initializer_list<FontFaceRecord*> options) -> FontFaceRecord* {
        for (FontFaceRecord* option : options) {
            if (option != nullptr) {
                return option;
            }
        }
        return nullptr;
    };
    FontFaceRecord* regular = firstOf({candidates[0], candidates[1], candidates[2], candidates[3]});
    FontFaceRecord* bold = firstOf({candidates[1], candidates[0], candidates[2], candidates[3]});
    FontFaceRecord* italic = firstOf({candidates[2], regular});
    FontFaceRecord* boldItalic = firstOf({candidates[3], bold, regular});
    const int genericIndex = static_cast<int>(generic);
    state.faceIndex[getGenericFontName(genericIndex, 0)] = regular;
    state.faceIndex[getGenericFontName(genericIndex, 1)] = bold;
    state.faceIndex[getGenericFontName(genericIndex, 2)] = italic;
    state.faceIndex[getGenericFontName(genericIndex, 3)] = boldItalic;
    auto result = state.faceIndex.find(name);
    if (result == state.faceIndex.end()) {
        state.faceIndex[name] = nullptr;
        return nullptr;
    }
    return result->second;
}

void TextControlBase::getAllFontNames(std::vector<String>& out) {
    LockScope scope(fontCacheLock());
    FontCatalogue& state = fontCatalogue();
    refreshFontCatalogue();
    for (int style = 0; style < 4; ++style) {
        out.push_back(getGenericFontName(0, style));
    }
    std::vector<String> names;
    for (const auto& family : state.families) {
        if (!family.second->isCustom) {
            names.push_back(family.first);
        }
    }
    for (const String& name : names) {
        auto found = state.families.find(name);
        if (found != state.families.end() && !found->second->isLoaded) {
            loadFontFamily(nullptr, name);
            found = state.families.find(name);
        }
        if (found != state.families.end()) {
            for (const auto& face : found->second->faces) {
                out.push_back(face.first);
            }
        }
    }
}

void TextControlBase::getFontNamesOfFamily(const String& familyName, std::vector<String>& out) {
    LockScope scope(fontCacheLock());
    if (familyName == getDefaultFontName()) {
        for (int style = 0; style < 4; ++style) {
            out.push_back(getGenericFontName(0, style));
        }
        return;
    }
    FontCatalogue& state = fontCatalogue();
    if (state.faceIndex.empty()) {
        refreshFontCatalogue();
    }
    auto found = state.families.find(familyName);
    if (found == state.families.end() || found->second->isCustom) {
        return;
    }
    if (!found->second->isLoaded) {
        loadFontFamily(nullptr, familyName);
        found = state.families.find(familyName);
        if (found == state.families.end()) {
            return;
        }
    }
    for (const auto& face : found->second->faces) {
        out.push_back(face.first);
    }
}

bool TextControlBase::getFontStyle(const String& name, int& genericFamily, int& styleClass) {
    if (name.empty()) {
        return false;
    }
    GenericFontFamily family = GenericFontFamily::Default;
    FontStyle style = FontStyle::Normal;
    if (parseGenericFontName(name, family, style)) {
        genericFamily = static_cast<int>(family);
        styleClass = static_cast<int>(style);
        return true;
    }
    const FontFaceRecord* record = findFontByPostScriptName(name, false);
    genericFamily = static_cast<int>(record->genericFamily);
    styleClass = static_cast<int>(record->styleClass);
    return true;
}

String TextControlBase::getFontDisplayName(const String& name) {
    if (isGenericFontName(name)) {
        return getGenericFontDisplayName(name);
    }
    LockScope scope(fontCacheLock());
    const FontFaceRecord* record = findFontByPostScriptName(name, false);
    auto full = record->fullNames.find(getFontLanguageTag());
    if (full != record->fullNames.end()) {
        return full->second;
    }
    return record->displayFallbackName.empty() ? name : record->displayFallbackName;
}

String TextControlBase::getWin32FamilyName(const String& name) {
    LockScope scope(fontCacheLock());
    const FontFaceRecord* record = findFont(name);
    return record != nullptr ? record->win32FamilyName : String();
}

String TextControlBase::resolveFontName(const String& name) {
    if (!isGenericFontName(name)) {
        return name;
    }
    LockScope scope(fontCacheLock());
    const FontFaceRecord* record = resolveGenericFont(name);
    return record != nullptr ? record->postScriptName : name;
}

void TextControlBase::removeFontFamily(const String& postScriptName) {
    LockScope scope(fontCacheLock());
    FontCatalogue& state = fontCatalogue();
    auto found = state.faceIndex.find(postScriptName);
    if (found != state.faceIndex.end() && found->second != nullptr && !found->second->familyName.empty()) {
        const String familyName = found->second->familyName;
        discardFontFamily(familyName);
    }
}

String TextControlBase::getFontLanguageTag() {
    String tag = StringUtil::replaceAll(DeviceInformation::getLocaleName(), String("-r"), String("-"));
    StringUtil::toLowerCase(tag);
    return tag;
}

void TextControlBase::setFontSetProvider(FontSetProvider provider) {
    LockScope scope(fontCacheLock());
    fontCatalogue().fontSetProvider = std::move(provider);
}

void TextControlBase::setTextFormatFactory(TextFormatFactory factory) {
    LockScope scope(fontCacheLock());
    fontCatalogue().textFormatFactory = std::move(factory);
}

void TextControlBase::setFontNameAlias(FontNameAlias alias) {
    LockScope scope(fontCacheLock());
    fontCatalogue().fontNameAlias = std::move(alias);
}

// ---- Text measurement ----

FontFaceRecord* TextControlBase::resolveFontOrDefault(const String& name) {
    FontFaceRecord* record = isGenericFontName(name) ? resolveGenericFont(name) : findFontByPostScriptName(name, true);
    return record != nullptr ? record : resolveGenericFont(getDefaultFontName());
}

std::shared_ptr<text::CanvasTextFormat> TextControlBase::createTextFormat(const String& name, float pixelSize) {
    std::shared_ptr<text::CanvasTextFormat> format;
    {
        LockScope scope(fontCacheLock());
        const FontFaceRecord* record = resolveFontOrDefault(name);
        TextFormatFactory factory = fontCatalogue().textFormatFactory;
        if (record != nullptr && factory) {
            format = factory(getSharedCanvasDevice(), name, record->familyName, pixelSize, record->weight,
                             record->style, record->stretch);
        }
        if (!format) {
            format = std::make_shared<text::CanvasTextFormat>();
            if (record != nullptr) {
                format->FontFamily = record->familyName.toUtf16();
            }
            format->FontSize = pixelSize;
            if (record != nullptr) {
                format->FontStretch = record->stretch;
                format->FontStyle = record->style;
                format->FontWeight = record->weight;
                // A custom family is not among the installed fonts: draw with its face itself.
                auto family = fontCatalogue().families.find(record->familyName);
                if (family != fontCatalogue().families.end() && family->second->isCustom) {
                    format->FontFace = record->face;
                }
            }
        }
    }
    format->Options = text::kCanvasDrawTextOptionsEnableColorFont;
    format->WordWrapping = text::kCanvasWordWrappingNoWrap;
    return format;
}

Vector TextControlBase::getTextDrawingSize(const String& textValue, const String& name, float size, float spacing) {
    const float scale = textServiceScreenScale();
    const std::vector<String> lines = textValue.splitLines();
    auto device = getSharedCanvasDevice();
    auto format = createTextFormat(name, size * scale);
    float width = 0.0f;
    float height = 0.0f;
    try {
        auto deviceLock = device->Lock();
        for (size_t i = 0; i < lines.size(); ++i) {
            format->Direction = toTextDirection(isRightToLeftText(lines[i]) ? 1 : 0);
            const text::CanvasTextLayout layout(device, lines[i].toUtf16(), *format, 0.0f, 0.0f);
            const text::CanvasRect box = layout.LayoutBounds();
            width = std::max(width, box.Width);
            if (i > 0) {
                height += scale * spacing;
            }
            height += box.Height;
        }
    } catch (const winrt::hresult_error& error) {
        throwPlatform(error, kErrorTextMeasurement, String("Failed to get the drawing size of the text: "));
    }
    return Vector(width / scale, height / scale);
}

std::shared_ptr<canvas::CanvasDevice> TextControlBase::getSharedCanvasDevice() {
    ensureTextServiceLocks();
    FontCatalogue& state = fontCatalogue();
    LockScope scope(state.canvasDeviceLock.get());
    if (!state.sharedDevice) {
        try {
            state.sharedDevice = canvas::CanvasDevice::GetSharedDevice();
        } catch (const winrt::hresult_error& error) {
            throwPlatform(error, kErrorTextMeasurement, String("Failed to create the shared istance of the device: "));
        }
    }
    return state.sharedDevice;
}

std::shared_ptr<text::CanvasFontFace> TextControlBase::getFontFace(const String& name) {
    LockScope scope(fontCacheLock());
    const FontFaceRecord* record = resolveFontOrDefault(name);
    return record != nullptr ? record->face : nullptr;
}

std::shared_ptr<text::CanvasFontFace> TextControlBase::findFontFace(const String& name) {
    try {
        LockScope scope(fontCacheLock());
        const FontFaceRecord* record = findFont(name);
        return record != nullptr ? record->face : nullptr;
    } catch (const Exception&) {
        return nullptr;
    }
}

void TextControlBase::getFontMetrics(const String& name, float size, float* ascent, float* descent, float* lineGap,
                                     float* lineHeight, float* lowercaseHeight, float* capHeight) {
    const auto face = getFontFace(name);
    try {
        if (ascent != nullptr) {
            *ascent = face ? face->Ascent() * size : 0.0f;
        }
        if (descent != nullptr) {
            *descent = face ? face->Descent() * size : 0.0f;
        }
        if (lineGap != nullptr) {
            *lineGap = face ? face->LineGap() * size : 0.0f;
        }
        if (lineHeight != nullptr) {
            *lineHeight = getLineHeight(face.get()) * size;
        }
        if (lowercaseHeight != nullptr) {
            *lowercaseHeight = face ? face->LowercaseLetterHeight() * size : 0.0f;
        }
        if (capHeight != nullptr) {
            *capHeight = face ? face->CapHeight() * size : 0.0f;
        }
    } catch (const winrt::hresult_error& error) {
        String message("Failed to get metrics of the font: ");
        message += name;
        message += String(", Detail: ");
        message += ErrorUtil::getStringFromHresultError(error);
        throw Exception::fromHresultError(error, kErrorPlatformLookup, message);
    }
}

float TextControlBase::getLineHeight(const text::CanvasFontFace* face) {
    return face != nullptr ? face->Ascent() + face->Descent() + face->LineGap() : 0.0f;
}

std::vector<String> TextControlBase::splitIntoBreakSegments(const String& textValue) {
    std::vector<String> pieces;
    const std::u16string units = textValue.toUtf16();
    const text::CanvasTextAnalyzer analyzer(units, isRightToLeftText(textValue) ? 1 : 0);
    const auto breaks = analyzer.GetBreakpoints();
    const size_t n = breaks.size();
    if (n == 0) {
        return pieces;
    }
    size_t start = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const int after = breaks[i].breakAfter;
        const int before = breaks[i].breakBefore;
        const int next = breaks[i + 1].breakBefore;
        const bool breaksHere = after == text::kCanvasLineBreakMustBreak || next == text::kCanvasLineBreakMustBreak ||
                                (after == text::kCanvasLineBreakCanBreak &&
                                 (before != text::kCanvasLineBreakCannotBreak || next == text::kCanvasLineBreakCanBreak)) ||
                                (after == text::kCanvasLineBreakNeutral && next == text::kCanvasLineBreakCanBreak);
        if (breaksHere) {
            pieces.emplace_back(units.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < n) {
        pieces.emplace_back(units.substr(start));
    }
    return pieces;
}

std::vector<String> TextControlBase::wrapSegments(const String& textValue, float maxWidth,
                                                  const MeasureFunction& measure) {
    const std::vector<String> pieces = splitIntoBreakSegments(textValue);
    const size_t n = pieces.size();
    std::vector<String> lines;
    size_t start = 0;
    while (start < n) {
        if (pieces[start].empty()) {
            ++start;
            continue;
        }
        const size_t remaining = n - start;
        if (remaining == 1) {
            lines.push_back(pieces[start]);
            break;
        }
        size_t count = remaining;
        size_t step = remaining;
        while (true) {
            String candidate;
            for (size_t i = start; i < start + count; ++i) {
                candidate += pieces[i];
            }
            step = std::max<size_t>(step / 2, 1);
            if (measure(candidate).x <= maxWidth) {
                if (count == remaining) {
                    lines.push_back(candidate);
                    start += count;
                    break;
                }
                if (measure(candidate + pieces[start + count]).x > maxWidth) {
                    lines.push_back(candidate);
                    start += count;
                    break;
                }
                count = std::min(count + step, remaining);
            } else {
                if (count == 1) {
                    lines.push_back(candidate);
                    start += 1;
                    break;
                }
                count = count > step ? count - step : 1;
            }
        }
    }
    return lines;
}

canvas::CanvasColor TextControlBase::toPlatformColor(const Color& color) {
    canvas::CanvasColor result;
    result.A = color.a;
    result.R = color.r;
    result.G = color.g;
    result.B = color.b;
    return result;
}

void TextControlBase::initializeTextServices() {
    std::lock_guard<std::mutex> guard(lockCreationMutex());
    FontCatalogue& state = fontCatalogue();
    state.fontCacheLock = std::make_unique<Lock>(true, String(kFontCacheLockName));
    state.canvasDeviceLock = std::make_unique<Lock>(false, String(kCanvasDeviceLockName));
}

void TextControlBase::terminateTextServices() {
    {
        LockScope scope(fontCacheLock());
        FontCatalogue& state = fontCatalogue();
        state.faceIndex.clear();
        state.families.clear();
        state.systemFontSet.reset();
    }
    std::lock_guard<std::mutex> guard(lockCreationMutex());
    FontCatalogue& state = fontCatalogue();
    state.fontCacheLock.reset();
    state.sharedDevice.reset();
    state.canvasDeviceLock.reset();
}

}  // namespace brelo
