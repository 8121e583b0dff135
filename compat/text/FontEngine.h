#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct hb_font_t;

namespace Microsoft::Graphics::Canvas::Text {
class CanvasFontFace;
}

namespace compat::text {

// One opened font file face: FreeType for outlines and bitmaps, HarfBuzz (unscaled, in font
// units) for shaping. Owned by the engine for the life of the process.
struct LoadedFace {
    FT_FaceRec_* ftFace = nullptr;
    hb_font_t* hbFont = nullptr;
    int32_t unitsPerEm = 1000;
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
    float xHeight = 0;
    float capHeight = 0;
    // Bitmap-only colour fonts have fixed strikes that are scaled when drawn.
    bool scalable = true;
    int32_t strikePixels = 0;
    std::vector<uint8_t> panose;
};

// One shaped run of glyphs in a single face, in visual order.
struct ShapedRun {
    LoadedFace* face = nullptr;
    std::vector<uint32_t> glyphs;
    std::vector<float> advances;  // pixels
    std::vector<float> offsetsX;  // pixels
    std::vector<float> offsetsY;  // pixels, up
    float width = 0;
};

// The process-wide text engine shared by every stand-in class of this folder.
class FontEngine {
public:
    // Guards FreeType, whose library and faces are not thread-safe.
    static std::recursive_mutex& mutex();
    // Opens (once) the face index of file; null when it is no font.
    static LoadedFace* load(const std::string& file, int32_t index);
    // The face that draws codePoint when primary lacks it (colour emoji for emoji).
    static std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace> fallbackFor(char32_t codePoint);
    // The best installed face of a family for a weight, style and stretch; null when the
    // family is not installed.
    static std::shared_ptr<Microsoft::Graphics::Canvas::Text::CanvasFontFace> findSystemFace(
        const std::u16string& family, uint16_t weight, int32_t style, int32_t stretch);
    // Shapes one line at pixelSize; direction 1 is right to left. Runs come in visual order.
    static std::vector<ShapedRun> shape(const std::u16string& text,
                                        const Microsoft::Graphics::Canvas::Text::CanvasFontFace& primary,
                                        float pixelSize, int32_t direction);
};

}  // namespace compat::text
