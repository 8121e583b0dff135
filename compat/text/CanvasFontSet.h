#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compat/text/CanvasFontFace.h"

namespace Microsoft::Graphics::Canvas::Text {

// Property identifiers of GetMatchingFonts (the platform's numbering).
enum class CanvasFontPropertyIdentifier : int32_t {
    PostscriptName = 6,
};

struct CanvasFontProperty {
    CanvasFontPropertyIdentifier identifier = CanvasFontPropertyIdentifier::PostscriptName;
    std::u16string value;
    std::u16string locale;
};

// An ordered set of font faces: the installed fonts of the system (fontconfig's list of
// scalable faces), or the faces of font files the application installs.
class CanvasFontSet {
public:
    explicit CanvasFontSet(std::vector<std::shared_ptr<CanvasFontFace>> faces) : faces(std::move(faces)) {}

    // Lists the installed fonts anew on every call.
    static std::shared_ptr<CanvasFontSet> GetSystemFontSet();
    // The faces of one font file (every face of a collection); throws hresult_error when
    // the file is no font.
    static std::shared_ptr<CanvasFontSet> FromFile(const std::string& path);

    const std::vector<std::shared_ptr<CanvasFontFace>>& Fonts() const { return faces; }
    std::shared_ptr<CanvasFontSet> GetMatchingFonts(const CanvasFontProperty& property) const;

private:
    std::vector<std::shared_ptr<CanvasFontFace>> faces;
};

}  // namespace Microsoft::Graphics::Canvas::Text

namespace compat::text {

// Tests: GetSystemFontSet lists exactly these faces instead of the installed ones, until
// clearSystemFontSetOverride.
void setSystemFontSetOverride(std::vector<Microsoft::Graphics::Canvas::Text::CanvasFontFaceDescription> faces);
void clearSystemFontSetOverride();
// How many times the system font set was listed (tests count platform round trips).
int64_t getSystemFontSetListCount();

}  // namespace compat::text
