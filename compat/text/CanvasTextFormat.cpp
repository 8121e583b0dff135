#include "compat/text/CanvasTextFormat.h"

#include <fontconfig/fontconfig.h>

#include <mutex>

#include "compat/text/CanvasFontFace.h"
#include "compat/text/FontEngine.h"
#include "compat/text/FontListing.h"

namespace Microsoft::Graphics::Canvas::Text {

namespace {

std::shared_ptr<CanvasFontFace> defaultSansSerifFace() {
    static std::once_flag once;
    static std::shared_ptr<CanvasFontFace> face;
    std::call_once(once, [] {
        compat::text::ensureFontconfig();
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match != nullptr) {
            face = std::make_shared<CanvasFontFace>(compat::text::describeFontPattern(match));
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    });
    return face;
}

}  // namespace

std::shared_ptr<CanvasFontFace> CanvasTextFormat::resolveFace() const {
    if (FontFace) {
        return FontFace;
    }
    auto face = compat::text::FontEngine::findSystemFace(FontFamily, FontWeight, FontStyle, FontStretch);
    return face ? face : defaultSansSerifFace();
}

}  // namespace Microsoft::Graphics::Canvas::Text
