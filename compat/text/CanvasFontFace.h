#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace compat::text {
struct LoadedFace;
}

namespace Microsoft::Graphics::Canvas::Text {

// Locale name -> text, in the order the font gives them.
using CanvasLocalizedNames = std::vector<std::pair<std::u16string, std::u16string>>;

// Identifiers of the informational strings (the platform's numbering).
enum class CanvasFontInformation : int32_t {
    Win32FamilyNames = 11,
    Win32SubfamilyNames = 12,
    FullName = 16,
    PostscriptName = 17,
};

// What the font listing knows of one face. A face without a file is a description only
// (tests build font sets of them); its strings and PANOSE bytes come from here.
struct CanvasFontFaceDescription {
    std::string file;
    int32_t index = 0;
    CanvasLocalizedNames familyNames;
    CanvasLocalizedNames faceNames;
    std::u16string postScriptName;
    uint16_t weight = 400;
    int32_t style = 0;
    int32_t stretch = 5;
    std::vector<uint8_t> panose;
    std::vector<std::pair<int32_t, CanvasLocalizedNames>> informationalStrings;
};

// One font face of a font set. Names, weight, style and stretch come from the listing;
// informational strings, PANOSE bytes and metrics are read from the font file on demand.
// Safe to use from any thread.
class CanvasFontFace {
public:
    explicit CanvasFontFace(CanvasFontFaceDescription description);

    const CanvasLocalizedNames& FamilyNames() const { return description.familyNames; }
    const CanvasLocalizedNames& FaceNames() const { return description.faceNames; }
    // Empty when the face has no such string.
    CanvasLocalizedNames GetInformationalStrings(CanvasFontInformation id) const;
    uint16_t Weight() const { return description.weight; }
    int32_t Stretch() const { return description.stretch; }
    int32_t Style() const { return description.style; }
    std::vector<uint8_t> Panose() const;
    // Metrics in em units; 0 for a face without a file.
    float Ascent() const;
    float Descent() const;
    float LineGap() const;
    float LowercaseLetterHeight() const;
    float CapHeight() const;
    bool HasCharacter(char32_t codePoint) const;

    // The PostScript name the font listing gave (no file is opened for it).
    const std::u16string& ListedPostScriptName() const { return description.postScriptName; }
    const std::string& FilePath() const { return description.file; }
    int32_t FileIndex() const { return description.index; }
    // The opened font file behind the face; null without a file. Throws hresult_error when
    // the file cannot be read.
    compat::text::LoadedFace* load() const;

private:
    CanvasFontFaceDescription description;
};

}  // namespace Microsoft::Graphics::Canvas::Text
