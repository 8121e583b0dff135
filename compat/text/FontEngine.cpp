#include "compat/text/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "compat/text/CanvasFontFace.h"
#include "compat/text/CanvasFontSet.h"
#include "compat/text/FontListing.h"

namespace compat::text {

namespace {

using Microsoft::Graphics::Canvas::Text::CanvasFontFace;

struct EngineState {
    FT_Library library = nullptr;
    std::map<std::pair<std::string, int32_t>, std::unique_ptr<LoadedFace>> faces;
    std::unordered_map<char32_t, std::shared_ptr<CanvasFontFace>> fallbacks;
    std::map<std::u16string, std::shared_ptr<CanvasFontFace>> systemFaces;
    std::vector<std::shared_ptr<CanvasFontFace>> systemList;
    bool systemListed = false;

    ~EngineState() {
        for (auto& entry : faces) {
            if (entry.second->hbFont != nullptr) {
                hb_font_destroy(entry.second->hbFont);
            }
            if (entry.second->ftFace != nullptr) {
                FT_Done_Face(entry.second->ftFace);
            }
        }
        if (library != nullptr) {
            FT_Done_FreeType(library);
        }
    }
};

EngineState& engineState() {
    static EngineState state;
    return state;
}

// Code points that belong to the face of the code point before them.
bool joinsPrevious(char32_t codePoint) {
    return codePoint == 0x200D || (codePoint >= 0xFE00 && codePoint <= 0xFE0F) ||
           (codePoint >= 0x1F3FB && codePoint <= 0x1F3FF) || (codePoint >= 0xE0020 && codePoint <= 0xE007F) ||
           codePoint == 0x20E3 || u_getCombiningClass(static_cast<UChar32>(codePoint)) != 0;
}

bool prefersColorEmoji(char32_t codePoint, char32_t next) {
    return u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_EMOJI_PRESENTATION) ||
           (next == 0xFE0F && u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_EMOJI));
}

void shapeSubRun(const std::u16string& text, int32_t start, int32_t length, LoadedFace* face, float pixelSize,
                 bool rightToLeft, std::vector<ShapedRun>& out) {
    ShapedRun run;
    run.face = face;
    if (face == nullptr || face->hbFont == nullptr || length <= 0) {
        return;
    }
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), length);
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face->hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float unit = pixelSize / static_cast<float>(face->unitsPerEm);
    for (unsigned i = 0; i < count; ++i) {
        run.glyphs.push_back(infos[i].codepoint);
        const float advance = static_cast<float>(positions[i].x_advance) * unit;
        run.advances.push_back(advance);
        run.offsetsX.push_back(static_cast<float>(positions[i].x_offset) * unit);
        run.offsetsY.push_back(static_cast<float>(positions[i].y_offset) * unit);
        run.width += advance;
    }
    hb_buffer_destroy(buffer);
    out.push_back(std::move(run));
}

}  // namespace

std::recursive_mutex& FontEngine::mutex() {
    static std::recursive_mutex engineMutex;
    return engineMutex;
}

LoadedFace* FontEngine::load(const std::string& file, int32_t index) {
    if (file.empty()) {
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(mutex());
    EngineState& state = engineState();
    const auto key = std::make_pair(file, index);
    auto found = state.faces.find(key);
    if (found != state.faces.end()) {
        return found->second.get();
    }
    if (state.library == nullptr && FT_Init_FreeType(&state.library) != 0) {
        state.library = nullptr;
        return nullptr;
    }
    FT_Face ftFace = nullptr;
    if (FT_New_Face(state.library, file.c_str(), index, &ftFace) != 0) {
        return nullptr;
    }
    auto face = std::make_unique<LoadedFace>();
    face->ftFace = ftFace;
    face->unitsPerEm = ftFace->units_per_EM > 0 ? ftFace->units_per_EM : 1000;
    face->scalable = FT_IS_SCALABLE(ftFace);
    if (!face->scalable && ftFace->num_fixed_sizes > 0) {
        FT_Select_Size(ftFace, 0);
        face->strikePixels = static_cast<int32_t>(ftFace->available_sizes[0].y_ppem >> 6);
    }
    const float em = static_cast<float>(face->unitsPerEm);
    face->ascent = static_cast<float>(ftFace->ascender) / em;
    face->descent = static_cast<float>(-ftFace->descender) / em;
    face->lineGap = std::max(0.0f, static_cast<float>(ftFace->height) / em - face->ascent - face->descent);
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2));
    if (os2 != nullptr) {
        face->panose.assign(os2->panose, os2->panose + 10);
        if (os2->version >= 2) {
            face->xHeight = static_cast<float>(os2->sxHeight) / em;
            face->capHeight = static_cast<float>(os2->sCapHeight) / em;
        }
    }
    if (face->capHeight == 0 && face->scalable) {
        // Fonts without the version-2 fields: measure the letters themselves.
        const auto letterHeight = [&](FT_ULong letter) {
            const FT_UInt glyph = FT_Get_Char_Index(ftFace, letter);
            if (glyph == 0 || FT_Load_Glyph(ftFace, glyph, FT_LOAD_NO_SCALE) != 0) {
                return 0.0f;
            }
            return static_cast<float>(ftFace->glyph->metrics.horiBearingY) / em;
        };
        face->xHeight = letterHeight('x');
        face->capHeight = letterHeight('H');
    }
    hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    face->hbFont = hb_font_create(hbFace);
    hb_font_set_scale(face->hbFont, face->unitsPerEm, face->unitsPerEm);
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    LoadedFace* result = face.get();
    state.faces.emplace(key, std::move(face));
    return result;
}

std::shared_ptr<CanvasFontFace> FontEngine::fallbackFor(char32_t codePoint) {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    EngineState& state = engineState();
    auto found = state.fallbacks.find(codePoint);
    if (found != state.fallbacks.end()) {
        return found->second;
    }
    std::shared_ptr<CanvasFontFace> result;
    ensureFontconfig();
    FcPattern* pattern = FcPatternCreate();
    FcCharSet* characters = FcCharSetCreate();
    FcCharSetAddChar(characters, codePoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, characters);
    if (u_hasBinaryProperty(static_cast<UChar32>(codePoint), UCHAR_EMOJI)) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("emoji"));
        FcPatternAddBool(pattern, FC_COLOR, FcTrue);
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult matchResult = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &matchResult);
    if (sorted != nullptr) {
        for (int i = 0; i < sorted->nfont && !result; ++i) {
            FcCharSet* faceCharacters = nullptr;
            if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &faceCharacters) == FcResultMatch &&
                FcCharSetHasChar(faceCharacters, codePoint)) {
                FcPattern* full = FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
                result = std::make_shared<CanvasFontFace>(describeFontPattern(full));
                FcPatternDestroy(full);
            }
        }
        FcFontSetDestroy(sorted);
    }
    FcCharSetDestroy(characters);
    FcPatternDestroy(pattern);
    state.fallbacks.emplace(codePoint, result);
    return result;
}

std::shared_ptr<CanvasFontFace> FontEngine::findSystemFace(const std::u16string& family, uint16_t weight,
                                                           int32_t style, int32_t stretch) {
    std::lock_guard<std::recursive_mutex> guard(mutex());
    EngineState& state = engineState();
    std::u16string key = family;
    key.push_back(u'\t');
    key += std::u16string(1, static_cast<char16_t>(weight));
    key.push_back(static_cast<char16_t>(style));
    key.push_back(static_cast<char16_t>(stretch));
    auto found = state.systemFaces.find(key);
    if (found != state.systemFaces.end()) {
        return found->second;
    }
    if (!state.systemListed) {
        state.systemList = listInstalledFaces();
        state.systemListed = true;
    }
    std::shared_ptr<CanvasFontFace> best;
    int bestScore = 0;
    for (const auto& face : state.systemList) {
        if (localizedName(face->FamilyNames()) != family) {
            continue;
        }
        const int score = std::abs(static_cast<int>(face->Weight()) - static_cast<int>(weight)) +
                          (face->Style() == style ? 0 : 1000) + std::abs(face->Stretch() - stretch) * 100;
        if (!best || score < bestScore) {
            best = face;
            bestScore = score;
        }
    }
    state.systemFaces.emplace(key, best);
    return best;
}

std::vector<ShapedRun> FontEngine::shape(const std::u16string& text, const CanvasFontFace& primary, float pixelSize,
                                         int32_t direction) {
    std::vector<ShapedRun> runs;
    LoadedFace* primaryFace = primary.load();
    if (text.empty() || primaryFace == nullptr) {
        return runs;
    }
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(text.size()), 0, &status);
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()),
                  direction == 1 ? 1 : 0, nullptr, &status);
    const int32_t runCount = U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : 0;
    for (int32_t r = 0; r < runCount; ++r) {
        int32_t start = 0;
        int32_t length = 0;
        const bool rightToLeft = ubidi_getVisualRun(bidi, r, &start, &length) == UBIDI_RTL;
        // Split the bidi run where the drawing face changes.
        struct Piece {
            int32_t start;
            int32_t length;
            LoadedFace* face;
        };
        std::vector<Piece> pieces;
        int32_t i = start;
        const int32_t end = start + length;
        while (i < end) {
            const int32_t at = i;
            UChar32 codePoint = 0;
            U16_NEXT(text.data(), i, end, codePoint);
            UChar32 next = 0;
            if (i < end) {
                int32_t peek = i;
                U16_NEXT(text.data(), peek, end, next);
            }
            LoadedFace* face = primaryFace;
            if (!pieces.empty() && joinsPrevious(static_cast<char32_t>(codePoint))) {
                face = pieces.back().face;
            } else if (prefersColorEmoji(static_cast<char32_t>(codePoint), static_cast<char32_t>(next)) ||
                       !primary.HasCharacter(static_cast<char32_t>(codePoint))) {
                auto fallback = fallbackFor(static_cast<char32_t>(codePoint));
                LoadedFace* loaded = fallback ? fallback->load() : nullptr;
                if (loaded != nullptr) {
                    face = loaded;
                }
            }
            if (!pieces.empty() && pieces.back().face == face) {
                pieces.back().length += i - at;
            } else {
                pieces.push_back({at, i - at, face});
            }
        }
        if (rightToLeft) {
            std::reverse(pieces.begin(), pieces.end());
        }
        for (const Piece& piece : pieces) {
            shapeSubRun(text, piece.start, piece.length, piece.face, pixelSize, rightToLeft, runs);
        }
    }
    ubidi_close(bidi);
    return runs;
}

}  // namespace compat::text
