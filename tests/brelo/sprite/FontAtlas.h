#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brelo::test {

// A bitmap font rendered with FreeType from a font file of the system's font package: one
// row of glyph cells, white with the glyph's coverage as alpha, top row first. Cell k holds
// the glyph of sprite offset k of a font (characters 32 to 126, the degree sign, infinity).
struct FontAtlas {
    static constexpr int kGlyphCount = 97;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    std::vector<int> cellX;
    std::vector<int> cellWidth;

    // Empty pixels when the font cannot be read.
    static FontAtlas render(const std::string& fontPath, int pixelSize);
    static char32_t characterOfCell(int cell);
};

}  // namespace brelo::test
