#include "tests/brelo/sprite/FontAtlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace brelo::test {

char32_t FontAtlas::characterOfCell(int cell) {
    if (cell < 95) {
        return static_cast<char32_t>(32 + cell);
    }
    return cell == 95 ? U'\u00B0' : U'\u221E';
}

FontAtlas FontAtlas::render(const std::string& fontPath, int pixelSize) {
    FontAtlas atlas;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return atlas;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return atlas;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    atlas.height = ascender + descender;
    struct Glyph {
        std::vector<uint8_t> coverage;
        int left = 0, top = 0, rows = 0, columns = 0, advance = 0;
    };
    std::vector<Glyph> glyphs(kGlyphCount);
    for (int cell = 0; cell < kGlyphCount; ++cell) {
        if (FT_Load_Char(face, characterOfCell(cell), FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph& glyph = glyphs[cell];
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.rows = static_cast<int>(slot->bitmap.rows);
        glyph.columns = static_cast<int>(slot->bitmap.width);
        glyph.advance = std::max(1, static_cast<int>(slot->advance.x >> 6));
        for (int y = 0; y < glyph.rows; ++y) {
            const uint8_t* row = slot->bitmap.buffer + y * slot->bitmap.pitch;
            glyph.coverage.insert(glyph.coverage.end(), row, row + glyph.columns);
        }
        atlas.cellX.push_back(atlas.width);
        atlas.cellWidth.push_back(glyph.advance);
        atlas.width += glyph.advance;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (static_cast<int>(atlas.cellX.size()) != kGlyphCount) {
        atlas.pixels.clear();
        return atlas;
    }
    atlas.pixels.assign(static_cast<size_t>(atlas.width) * atlas.height * 4, 0);
    for (int cell = 0; cell < kGlyphCount; ++cell) {
        const Glyph& glyph = glyphs[cell];
        for (int y = 0; y < glyph.rows; ++y) {
            for (int x = 0; x < glyph.columns; ++x) {
                const int ax = atlas.cellX[cell] + glyph.left + x;
                const int ay = ascender - glyph.top + y;
                // Glyph ink beyond its advance or the line stays out of the neighbour's cell.
                if (ax < atlas.cellX[cell] || ax >= atlas.cellX[cell] + atlas.cellWidth[cell] || ay < 0 ||
                    ay >= atlas.height) {
                    continue;
                }
                uint8_t* pixel = atlas.pixels.data() + (static_cast<size_t>(ay) * atlas.width + ax) * 4;
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = glyph.coverage[static_cast<size_t>(y) * glyph.columns + x];
            }
        }
    }
    return atlas;
}

}  // namespace brelo::test
