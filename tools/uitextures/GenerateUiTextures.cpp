// Writes the interface's built-in pictures (UI atlases per resolution tier, the bitmap-font
// atlas, backgrounds, service icons, logo, screen-tone patterns, sample pictures and the
// scrambled sky samples) into data/, and the sprite rectangles of the atlases into
// veskpaint/texture/UiSpriteTables.cpp. Everything is drawn from fixed rules and the
// packaged DejaVu fonts, so two runs give the same bytes.
//
//   generate_ui_textures <source folder>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/XorOutputStream.h"
#include "veskpaint/texture/UiTextureSeeds.h"

namespace {

std::string sourceFolder;

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    void set(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return;
        }
        uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    }

    void fill(int x, int y, int w, int h, Rgba c) {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                set(i, j, c);
            }
        }
    }

    void fillAll(const std::function<Rgba(int, int)>& shade) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                set(x, y, shade(x, y));
            }
        }
    }
};

std::vector<uint8_t> encodePng(const Canvas& canvas) {
    brelo::ByteArrayOutputStream out;
    brelo::PngMetaInfo meta;
    if (!brelo::ImageIO::saveAsPng(out, canvas.width, canvas.height, canvas.pixels.data(), &meta, false)) {
        std::fprintf(stderr, "PNG encoding failed\n");
        std::exit(1);
    }
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

void writeFile(const std::string& relative, const std::vector<uint8_t>& bytes) {
    std::ofstream file(sourceFolder + "/" + relative, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", relative.c_str());
        std::exit(1);
    }
}

void writePng(const std::string& name, const Canvas& canvas) { writeFile("data/" + name, encodePng(canvas)); }

uint32_t mix(uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

Rgba hueColor(uint32_t seed, uint8_t alpha) {
    const uint32_t h = mix(seed);
    return {static_cast<uint8_t>(80 + h % 150), static_cast<uint8_t>(80 + (h >> 8) % 150),
            static_cast<uint8_t>(80 + (h >> 16) % 150), alpha};
}

Rgba darker(Rgba c) { return {static_cast<uint8_t>(c.r / 3), static_cast<uint8_t>(c.g / 3), static_cast<uint8_t>(c.b / 3), c.a}; }

// ---------------------------------------------------------------------------------------
// The UI atlas: which ids it holds and how large each entry is, in points.

struct Entry {
    int id = 0;
    float x = 0, y = 0, w = 0, h = 0;
};

struct SizeRule {
    std::vector<int> ids;
    float w, h;
    int span;  // ids the registration uses from the entry's id on
};

// Entries the sprite registration cuts into pieces: sizes that give every piece a
// non-negative size, and the ids the pieces take.
const std::vector<SizeRule> kCutEntries = {
    {{44}, 90, 30, 9},
    {{53, 62, 98, 303, 518, 527, 546, 884}, 36, 36, 9},
    {{71, 80, 89}, 40, 40, 9},
    {{428, 437, 446, 455, 464, 473, 482, 491, 500, 509}, 24, 24, 9},
    {{1206}, 40, 40, 9},
    {{419}, 60, 60, 9},
    {{537, 1951, 1963, 1972, 1981, 2058}, 32, 32, 9},
    {{1159}, 30, 30, 9},
    {{1177}, 42, 42, 9},
    {{1186}, 48, 48, 9},
    {{1195}, 54, 54, 9},
    {{2076}, 16, 16, 9},
    {{1150, 2067}, 24, 24, 9},
    {{1168}, 36, 36, 9},
    {{2085}, 12, 12, 9},
    {{1990, 1999}, 60, 40, 9},
    {{1873, 1882}, 8, 8, 9},
    {{128, 594, 597, 600, 1215}, 36, 20, 3},
    {{273}, 20, 40, 3},
    {{118, 122}, 18, 16, 4},
    {{126}, 20, 16, 2},
    {{155}, 30, 27, 15},
    {{346, 361, 395}, 60, 30, 15},
    {{380}, 60, 36, 15},
    {{171, 182, 193, 204}, 80, 86, 11},
    {{215, 226, 237, 248}, 120, 90, 11},
};

// Ids other registrations of the sprite table fill.
void markOtherRegistrations(std::set<int>* used) {
    auto range = [used](int first, int last) {
        for (int id = first; id <= last; ++id) {
            used->insert(id);
        }
    };
    range(0, 1);
    range(556, 557);
    range(607, 847);
    range(850, 852);
    range(1073, 1082);
    range(1095, 1095);
    range(1226, 1249);
    range(1289, 1870);
    range(380 + 30, 418);
}

struct AtlasPlan {
    std::vector<Entry> entries;  // in table order (ascending id)
};

// Phone and tablet tables share ids and order; rows the sprite code is known by keep
// their places, the rest are packed on shelves around them.
AtlasPlan planAtlas(bool tablet) {
    std::map<int, Entry> sized;
    std::set<int> used;
    markOtherRegistrations(&used);
    for (const SizeRule& rule : kCutEntries) {
        for (int id : rule.ids) {
            sized[id] = Entry{id, 0, 0, rule.w, rule.h};
            for (int k = 0; k < rule.span; ++k) {
                used.insert(id + k);
            }
        }
    }
    std::map<int, Entry> fixed;
    if (tablet) {
        fixed[303] = Entry{303, 492, 308, 36, 36};
        fixed[1256] = Entry{1256, 275, 774, 162.5f, 50};
        fixed[2054] = Entry{2054, 60, 900, 32, 32};
        fixed[1260] = Entry{1260, 120, 900, 22, 22};
    } else {
        fixed[303] = Entry{303, 723, 308, 36, 36};
        fixed[1256] = Entry{1256, 808, 757, 108.33f, 33.33f};
        fixed[2054] = Entry{2054, 826, 170, 32, 32};
        fixed[1260] = Entry{1260, 585.33f, 18, 22, 22};
    }
    for (const auto& [id, entry] : fixed) {
        sized[id] = Entry{id, 0, 0, entry.w, entry.h};
        used.insert(id);
    }
    constexpr int kEntryCount = 707;
    for (int id = 2; id <= 2104 && static_cast<int>(sized.size()) < kEntryCount; ++id) {
        if (used.count(id) != 0) {
            continue;
        }
        const uint32_t h = mix(static_cast<uint32_t>(id) * 2654435761U);
        // Icons and small controls: 12 to 44 points a side.
        sized[id] = Entry{id, 0, 0, static_cast<float>(12 + h % 33), static_cast<float>(12 + (h >> 8) % 33)};
        used.insert(id);
    }
    if (static_cast<int>(sized.size()) != kEntryCount) {
        std::fprintf(stderr, "atlas id plan has %zu entries\n", sized.size());
        std::exit(1);
    }
    // Shelf packing, tallest first, two points apart so that linear sampling never
    // reaches a neighbour.
    const float atlasWidth = tablet ? 1024.0f : 1000.0f;
    constexpr float kGap = 2.0f;
    std::vector<int> order;
    for (const auto& [id, entry] : sized) {
        if (fixed.count(id) == 0) {
            order.push_back(id);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return sized[a].h > sized[b].h; });
    auto overlapsFixed = [&](float x, float y, float w, float h, float* skipTo) {
        for (const auto& [id, f] : fixed) {
            if (x < f.x + f.w + kGap && f.x < x + w + kGap && y < f.y + f.h + kGap && f.y < y + h + kGap) {
                *skipTo = std::ceil(f.x + f.w + kGap);
                return true;
            }
        }
        return false;
    };
    float x = kGap;
    float y = kGap;
    float shelf = 0;
    for (int id : order) {
        Entry& e = sized[id];
        for (;;) {
            if (x + e.w + kGap > atlasWidth) {
                x = kGap;
                y += shelf + kGap;
                shelf = 0;
            }
            float skipTo = 0;
            if (overlapsFixed(x, y, e.w, e.h, &skipTo)) {
                x = skipTo;
                continue;
            }
            break;
        }
        e.x = x;
        e.y = y;
        x += e.w + kGap;
        shelf = std::max(shelf, e.h);
    }
    for (const auto& [id, f] : fixed) {
        sized[id] = f;
    }
    AtlasPlan plan;
    for (const auto& [id, entry] : sized) {
        plan.entries.push_back(entry);
    }
    return plan;
}

void drawAtlas(const std::string& name, const AtlasPlan& plan, int scale) {
    float right = 0;
    float bottom = 0;
    for (const Entry& e : plan.entries) {
        right = std::max(right, e.x + e.w);
        bottom = std::max(bottom, e.y + e.h);
    }
    Canvas canvas(static_cast<int>(std::ceil(right + 2)) * scale, static_cast<int>(std::ceil(bottom + 2)) * scale);
    for (const Entry& e : plan.entries) {
        const int x0 = static_cast<int>(std::lround(e.x * scale));
        const int y0 = static_cast<int>(std::lround(e.y * scale));
        const int w = static_cast<int>(std::lround(e.w * scale));
        const int h = static_cast<int>(std::lround(e.h * scale));
        const Rgba base = hueColor(static_cast<uint32_t>(e.id), 255);
        const Rgba edge = darker(base);
        const int border = std::max(1, scale);
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                const bool onEdge = i < border || j < border || i >= w - border || j >= h - border;
                // A soft diagonal shade, so that stretched middles and kept corners differ.
                const int shade = (i * 40) / std::max(1, w) + (j * 40) / std::max(1, h);
                Rgba c = onEdge ? edge
                                : Rgba{static_cast<uint8_t>(std::min(255, base.r + shade)),
                                       static_cast<uint8_t>(std::min(255, base.g + shade / 2)),
                                       static_cast<uint8_t>(std::max(0, base.b - shade / 2)), 255};
                canvas.set(x0 + i, y0 + j, c);
            }
        }
    }
    writePng(name, canvas);
}

// ---------------------------------------------------------------------------------------
// The bitmap-font atlas: six glyph sets of the printable ASCII characters, the degree sign
// and the infinity sign, white with coverage as alpha.

struct FontSet {
    const char* file;
    int pointSize;
};

const FontSet kFontSets[6] = {
    {"DejaVuSans.ttf", 16},      {"DejaVuSans-Bold.ttf", 16}, {"DejaVuSans.ttf", 24},
    {"DejaVuSans-Bold.ttf", 24}, {"DejaVuSansMono.ttf", 14},  {"DejaVuSansCondensed-Bold.ttf", 32},
};
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

std::vector<char32_t> glyphCharacters() {
    std::vector<char32_t> list;
    for (char32_t c = 32; c <= 126; ++c) {
        list.push_back(c);
    }
    list.push_back(0x00B0);
    list.push_back(0x221E);
    return list;
}

struct GlyphPlan {
    std::vector<Entry> entries;
    std::vector<int> baselines;  // per set, points from a cell's top
    float width = 0;
    float height = 0;
};

FT_Library freeType() {
    static FT_Library library = nullptr;
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "FreeType failed\n");
        std::exit(1);
    }
    return library;
}

FT_Face openFace(const FontSet& set, int pixelSize) {
    FT_Face face = nullptr;
    if (FT_New_Face(freeType(), (std::string(kFontFolder) + set.file).c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "missing font %s (fonts-dejavu-core)\n", set.file);
        std::exit(1);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    return face;
}

GlyphPlan planGlyphs() {
    GlyphPlan plan;
    const std::vector<char32_t> characters = glyphCharacters();
    constexpr float kAtlasWidth = 1024;
    constexpr float kGap = 2;
    float y = kGap;
    int id = 1289;
    for (const FontSet& set : kFontSets) {
        FT_Face face = openFace(set, set.pointSize);
        const int ascent = static_cast<int>(std::ceil(face->size->metrics.ascender / 64.0));
        const int descent = static_cast<int>(std::ceil(-face->size->metrics.descender / 64.0));
        const float lineHeight = static_cast<float>(ascent + descent);
        plan.baselines.push_back(ascent);
        float x = kGap;
        for (char32_t c : characters) {
            FT_Load_Char(face, c, FT_LOAD_DEFAULT);
            const float advance = std::max(1.0f, static_cast<float>(std::lround(face->glyph->advance.x / 64.0)));
            if (x + advance + kGap > kAtlasWidth) {
                x = kGap;
                y += lineHeight + kGap;
            }
            plan.entries.push_back(Entry{id++, x, y, advance, lineHeight});
            x += advance + kGap;
        }
        y += lineHeight + kGap;
        FT_Done_Face(face);
    }
    plan.width = kAtlasWidth;
    plan.height = y;
    return plan;
}

void drawGlyphAtlas(const std::string& name, const GlyphPlan& plan, int scale) {
    Canvas canvas(static_cast<int>(plan.width) * scale, static_cast<int>(std::ceil(plan.height)) * scale);
    const std::vector<char32_t> characters = glyphCharacters();
    size_t index = 0;
    for (size_t s = 0; s < 6; ++s) {
        FT_Face face = openFace(kFontSets[s], kFontSets[s].pointSize * scale);
        for (char32_t c : characters) {
            const Entry& e = plan.entries[index++];
            FT_Load_Char(face, c, FT_LOAD_RENDER);
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            const int cellX = static_cast<int>(e.x) * scale;
            const int cellY = static_cast<int>(e.y) * scale;
            const int cellW = static_cast<int>(e.w) * scale;
            const int cellH = static_cast<int>(e.h) * scale;
            const int originX = cellX + face->glyph->bitmap_left;
            const int originY = cellY + plan.baselines[s] * scale - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                for (unsigned col = 0; col < bitmap.width; ++col) {
                    const int px = originX + static_cast<int>(col);
                    const int py = originY + static_cast<int>(row);
                    if (px < cellX || py < cellY || px >= cellX + cellW || py >= cellY + cellH) {
                        continue;
                    }
                    const uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
                    if (coverage != 0) {
                        canvas.set(px, py, Rgba{255, 255, 255, coverage});
                    }
                }
            }
        }
        FT_Done_Face(face);
    }
    writePng(name, canvas);
}

// ---------------------------------------------------------------------------------------
// Whole pictures.

void drawShapeIcon(Canvas* canvas, Rgba background, Rgba mark, int shape) {
    const int w = canvas->width;
    const int h = canvas->height;
    canvas->fillAll([&](int x, int y) {
        const float u = (x + 0.5f) / w - 0.5f;
        const float v = (y + 0.5f) / h - 0.5f;
        const float r = std::sqrt(u * u + v * v);
        if (r > 0.48f && (std::fabs(u) > 0.38f || std::fabs(v) > 0.38f)) {
            return Rgba{0, 0, 0, 0};  // rounded corners
        }
        bool inMark = false;
        switch (shape) {
            case 0: inMark = r < 0.28f && r > 0.16f; break;                              // ring
            case 1: inMark = std::fabs(u) < 0.08f || std::fabs(v + 0.1f) < 0.06f; break;  // cross
            case 2: inMark = std::fabs(u) + std::fabs(v) < 0.3f; break;                  // diamond
            case 3: inMark = v > -0.25f && v < 0.25f && std::fabs(u) < (0.25f - v) * 0.6f; break;  // triangle
            default: inMark = (static_cast<int>((u + 0.5f) * 6) + static_cast<int>((v + 0.5f) * 6)) % 2 == 0; break;
        }
        return inMark ? mark : background;
    });
}

// ---------------------------------------------------------------------------------------
// The start screen's pictures: white line icons on clear ground (the buttons tint them)
// and the logo. Shapes are tests on a unit box, u and v from -0.5 to 0.5, sampled 4 x 4
// per pixel for smooth edges.

using ShapeTest = std::function<bool(float, float)>;

void blendOver(Canvas* canvas, int x, int y, Rgba color, float coverage) {
    if (x < 0 || y < 0 || x >= canvas->width || y >= canvas->height || coverage <= 0.0f) {
        return;
    }
    uint8_t* p = &canvas->pixels[(static_cast<size_t>(y) * canvas->width + x) * 4];
    const float sa = coverage * color.a / 255.0f;
    const float da = p[3] / 255.0f;
    const float oa = sa + da * (1.0f - sa);
    if (oa <= 0.0f) {
        return;
    }
    auto channel = [&](uint8_t src, uint8_t dst) {
        return static_cast<uint8_t>(std::lround((src * sa + dst * da * (1.0f - sa)) / oa));
    };
    p[0] = channel(color.r, p[0]);
    p[1] = channel(color.g, p[1]);
    p[2] = channel(color.b, p[2]);
    p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
}

void paintShape(Canvas* canvas, int x0, int y0, int w, int h, Rgba color, const ShapeTest& inside) {
    constexpr int kSamples = 4;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int hits = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const float u = (x + (i + 0.5f) / kSamples) / w - 0.5f;
                    const float v = (y + (j + 0.5f) / kSamples) / h - 0.5f;
                    hits += inside(u, v) ? 1 : 0;
                }
            }
            blendOver(canvas, x0 + x, y0 + y, color, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

bool inRoundedBox(float u, float v, float left, float top, float right, float bottom, float radius) {
    const float cx = std::clamp(u, left + radius, right - radius);
    const float cy = std::clamp(v, top + radius, bottom - radius);
    return u >= left && u <= right && v >= top && v <= bottom &&
           (u - cx) * (u - cx) + (v - cy) * (v - cy) <= radius * radius;
}

bool onRoundedFrame(float u, float v, float left, float top, float right, float bottom, float radius, float stroke) {
    return inRoundedBox(u, v, left, top, right, bottom, radius) &&
           !inRoundedBox(u, v, left + stroke, top + stroke, right - stroke, bottom - stroke,
                         std::max(radius - stroke, 0.0f));
}

// The start screen's own gallery: a framed picture (hills and a sun) before a second frame.
bool myGalleryIcon(float u, float v) {
    constexpr float kStroke = 0.05f;
    const bool front = onRoundedFrame(u, v, -0.38f, -0.24f, 0.30f, 0.36f, 0.06f, kStroke);
    const bool insideFront = inRoundedBox(u, v, -0.38f, -0.24f, 0.30f, 0.36f, 0.06f);
    const bool back = !insideFront && onRoundedFrame(u, v, -0.28f, -0.36f, 0.40f, 0.24f, 0.06f, kStroke);
    const bool sun = (u - 0.12f) * (u - 0.12f) + (v + 0.06f) * (v + 0.06f) < 0.055f * 0.055f;
    const bool hill = v < 0.28f && v > -0.02f + std::fabs(u + 0.12f) * 1.1f && u > -0.31f && u < 0.23f;
    const bool smallHill = v < 0.28f && v > 0.10f + std::fabs(u - 0.10f) * 0.9f && u < 0.23f;
    return front || back || sun || hill || smallHill;
}

// The service's gallery on the web: a globe.
bool onlineGalleryIcon(float u, float v) {
    constexpr float kStroke = 0.045f;
    constexpr float kRadius = 0.40f;
    const float r = std::sqrt(u * u + v * v);
    if (r > kRadius) {
        return false;
    }
    const bool outline = r > kRadius - kStroke;
    const float meridian = (u * u) / (0.17f * 0.17f) + (v * v) / (kRadius * kRadius);
    const float inner = (u * u) / ((0.17f - kStroke) * (0.17f - kStroke)) + (v * v) / (kRadius * kRadius);
    const bool ellipse = meridian <= 1.0f && inner >= 1.0f;
    const bool axis = std::fabs(u) < kStroke * 0.5f;
    const bool equator = std::fabs(v) < kStroke * 0.5f;
    const bool latitudes = std::fabs(std::fabs(v) - 0.2f) < kStroke * 0.5f;
    return outline || ellipse || axis || equator || latitudes;
}

// The lectures: a screen with a play mark.
bool lectureIcon(float u, float v) {
    const bool screen = onRoundedFrame(u, v, -0.30f, -0.24f, 0.30f, 0.22f, 0.06f, 0.05f);
    const bool stand = std::fabs(u) < 0.14f && std::fabs(v - 0.31f) < 0.025f;
    const bool play = u > -0.07f && u < 0.11f && std::fabs(v + 0.01f) < (0.11f - u) * 0.6f;
    return screen || stand || play;
}

// The settings: a gear with eight teeth.
bool settingsIcon(float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    if (r < 0.11f) {
        return false;
    }
    const float sector = 2.0f * 3.14159265f / 8.0f;
    float angle = std::atan2(v, u) + sector * 0.5f;
    angle -= std::floor(angle / sector) * sector;
    const bool tooth = std::fabs(angle - sector * 0.5f) < sector * 0.24f && r < 0.36f;
    return r < 0.27f || tooth;
}

bool badgeIcon(float u, float v) { return u * u + v * v < 0.2f * 0.2f; }

Rgba lerp(Rgba a, Rgba b, float t) {
    auto c = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), c(a.a, b.a)};
}

// The paint colours of the logo, left to right: coral, violet, sky.
Rgba logoGradient(float t) {
    const Rgba coral{255, 122, 106, 255};
    const Rgba violet{166, 120, 255, 255};
    const Rgba sky{86, 204, 242, 255};
    t = std::clamp(t, 0.0f, 1.0f);
    return t < 0.5f ? lerp(coral, violet, t * 2.0f) : lerp(violet, sky, t * 2.0f - 1.0f);
}

// 424 x 110 points: a round emblem of paint colours round a white brush tip, the wordmark
// in white, and a tapered brush stroke under it.
Canvas drawTitleLogo(int s) {
    Canvas canvas(424 * s, 110 * s);
    const int side = 96 * s;
    const int ex = 6 * s;
    const int ey = 7 * s;
    for (int k = 0; k < 6; ++k) {
        const float a0 = 2.0f * 3.14159265f * k / 6.0f;
        const Rgba color = logoGradient(k / 5.0f);
        paintShape(&canvas, ex, ey, side, side, color, [&](float u, float v) {
            const float r = std::sqrt(u * u + v * v);
            float a = std::atan2(v, u) - a0;
            a -= std::floor(a / (2.0f * 3.14159265f)) * 2.0f * 3.14159265f;
            return r > 0.30f && r < 0.48f && a < 2.0f * 3.14159265f / 6.0f - 0.06f;
        });
    }
    // A brush tip: a drop leaning to the right.
    paintShape(&canvas, ex, ey, side, side, {255, 255, 255, 255}, [](float u, float v) {
        const float x = (u + v) * 0.7071f;
        const float y = (v - u) * 0.7071f;
        const float along = (x + 0.22f) / 0.44f;
        if (along < 0.0f || along > 1.0f) {
            return false;
        }
        const float width = 0.11f * std::sqrt(std::sin(along * 3.14159265f)) * (0.35f + 0.65f * along);
        return std::fabs(y) < width;
    });

    const FontSet bold{"DejaVuSans-Bold.ttf", 0};
    const std::string word = "veskPaint";
    const int left = 116 * s;
    const int room = 298 * s;
    int pixelSize = 62 * s;
    FT_Face face = openFace(bold, pixelSize);
    auto advance = [&]() {
        long total = 0;
        for (char c : word) {
            FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_DEFAULT);
            total += face->glyph->advance.x >> 6;
        }
        return total;
    };
    const long natural = advance();
    if (natural > room) {
        pixelSize = static_cast<int>(pixelSize * static_cast<float>(room) / natural);
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    }
    const int baseline = 70 * s;
    int pen = left;
    for (char c : word) {
        FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                const uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + col];
                blendOver(&canvas, pen + face->glyph->bitmap_left + static_cast<int>(col),
                          baseline - face->glyph->bitmap_top + static_cast<int>(row), {255, 255, 255, 255},
                          coverage / 255.0f);
            }
        }
        pen += static_cast<int>(face->glyph->advance.x >> 6);
    }
    FT_Done_Face(face);

    // The stroke under the word, thickest in its first third, coloured along its length.
    const int strokeLeft = left + 2 * s;
    const int strokeWidth = std::max(pen - left - 4 * s, 1);
    const int strokeTop = 80 * s;
    const int strokeHeight = 22 * s;
    for (int y = 0; y < strokeHeight; ++y) {
        for (int x = 0; x < strokeWidth; ++x) {
            int hits = 0;
            for (int j = 0; j < 4; ++j) {
                for (int i = 0; i < 4; ++i) {
                    const float t = (x + (i + 0.5f) / 4) / strokeWidth;
                    const float v = (y + (j + 0.5f) / 4) / strokeHeight - 0.5f;
                    const float centre = 0.12f * std::sin(t * 3.14159265f * 1.5f);
                    const float half = 0.42f * std::sqrt(std::sin(t * 3.14159265f)) * (1.0f - 0.55f * t);
                    hits += std::fabs(v - centre) < half ? 1 : 0;
                }
            }
            blendOver(&canvas, strokeLeft + x, strokeTop + y, logoGradient(static_cast<float>(x) / strokeWidth),
                      hits / 16.0f);
        }
    }
    return canvas;
}

void writeTierPictures() {
    // The super tier is chosen only off this platform's device group: its pictures are not
    // shipped.
    const char* suffixes[2] = {"_normal", "_high"};
    for (int tier = 0; tier < 2; ++tier) {
        const int s = tier + 1;
        const std::string suffix = suffixes[tier];
        // Backgrounds: 16-point tiles of a quiet texture.
        struct Tile {
            const char* name;
            Rgba a, b;
        };
        const Tile tiles[] = {{"bg_gray", {226, 226, 228, 255}, {218, 218, 221, 255}},
                              {"bg_gray_dark", {58, 58, 62, 255}, {50, 50, 54, 255}},
                              {"bg_pink", {250, 222, 230, 255}, {244, 212, 222, 255}}};
        for (const Tile& tile : tiles) {
            Canvas canvas(16 * s, 16 * s);
            canvas.fillAll([&](int x, int y) { return ((x / s + y / s) % 4 == 0) ? tile.b : tile.a; });
            writePng(std::string(tile.name) + suffix + ".png", canvas);
        }
        struct Icon {
            const char* name;
            Rgba background, mark;
            int shape;
        };
        const Icon icons[] = {{"facebook_color_icon", {59, 89, 152, 255}, {255, 255, 255, 255}, 1},
                              {"facebook_white_icon", {255, 255, 255, 0}, {255, 255, 255, 255}, 1},
                              {"twitter_color_icon", {29, 161, 242, 255}, {255, 255, 255, 255}, 3},
                              {"twitter_white_icon", {255, 255, 255, 0}, {255, 255, 255, 255}, 3}};
        for (const Icon& icon : icons) {
            Canvas canvas(100 * s, 100 * s);
            drawShapeIcon(&canvas, icon.background, icon.mark, icon.shape);
            writePng(std::string(icon.name) + suffix + ".png", canvas);
        }
        {
            // The title logo.
            const Canvas canvas = drawTitleLogo(s);
            writePng("title_logo" + suffix + ".png", canvas);
        }
        {
            // The second parts sheet: its ten rectangles, drawn as marked squares.
            const Entry parts2[] = {{557, 557, 1, 125, 125}, {556, 683, 1, 210, 210}, {1074, 1, 1, 18, 18},
                                    {1079, 315, 1, 120, 120}, {1080, 436, 1, 120, 120}, {1095, 39, 1, 68, 68},
                                    {1076, 108, 1, 68, 68},   {1078, 177, 1, 68, 68},   {1077, 246, 1, 68, 68},
                                    {1075, 20, 1, 18, 18}};
            Canvas canvas(894 * s, 212 * s);
            int shape = 0;
            for (const Entry& e : parts2) {
                Canvas piece(static_cast<int>(e.w) * s, static_cast<int>(e.h) * s);
                const std::map<int, ShapeTest> titleIcons = {{1079, myGalleryIcon},  {1080, onlineGalleryIcon},
                                                             {1076, lectureIcon},    {1077, settingsIcon},
                                                             {1095, badgeIcon}};
                if (const auto icon = titleIcons.find(e.id); icon != titleIcons.end()) {
                    paintShape(&piece, 0, 0, piece.width, piece.height, {255, 255, 255, 255}, icon->second);
                } else {
                    drawShapeIcon(&piece, hueColor(static_cast<uint32_t>(e.id), 255), {255, 255, 255, 255},
                                  shape % 5);
                }
                ++shape;
                for (int y = 0; y < piece.height; ++y) {
                    for (int x = 0; x < piece.width; ++x) {
                        const uint8_t* p = &piece.pixels[(static_cast<size_t>(y) * piece.width + x) * 4];
                        canvas.set(static_cast<int>(e.x) * s + x, static_cast<int>(e.y) * s + y,
                                   Rgba{p[0], p[1], p[2], p[3]});
                    }
                }
            }
            writePng("parts2" + suffix + ".png", canvas);
        }
        {
            // Tutorial arrow (76 x 300) and flicking hand mark (141 x 172).
            Canvas arrow(76 * s, 300 * s);
            arrow.fillAll([&](int x, int y) {
                const float u = static_cast<float>(x) / s - 38;
                const float v = static_cast<float>(y) / s;
                const bool head = v < 70 && std::fabs(u) < v * 0.5f;
                const bool shaft = v >= 70 && std::fabs(u) < 12;
                return head || shaft ? Rgba{255, 255, 255, 230} : Rgba{0, 0, 0, 0};
            });
            writePng("large_view_tutorial_arrow" + suffix + ".png", arrow);
            Canvas flick(141 * s, 172 * s);
            flick.fillAll([&](int x, int y) {
                const float u = static_cast<float>(x) / s - 70;
                const float v = static_cast<float>(y) / s - 100;
                const bool palm = u * u + v * v < 45 * 45;
                const bool finger = std::fabs(u) < 12 && v < 0 && v > -95;
                return palm || finger ? Rgba{255, 255, 255, 230} : Rgba{0, 0, 0, 0};
            });
            writePng("large_view_tutorial_flick" + suffix + ".png", flick);
        }
    }
}

void writeFixedPictures() {
    auto icon = [](const std::string& name, int size, Rgba background, Rgba mark, int shape) {
        Canvas canvas(size, size);
        drawShapeIcon(&canvas, background, mark, shape);
        writePng(name, canvas);
    };
    icon("vesk_paint_icon.png", 180, {236, 96, 130, 255}, {255, 255, 255, 255}, 2);
    icon("brush_qr_icon.png", 80, {70, 130, 200, 255}, {255, 255, 255, 255}, 1);
    icon("palette_qr_icon.png", 80, {240, 170, 60, 255}, {255, 255, 255, 255}, 0);
    const char* thumbnails[] = {"thumbnail_auto_painter.png", "thumbnail_qr_code_filter.png",
                                "thumbnail_background_removal.png", "thumbnail_watercolor_filter.png"};
    int shape = 0;
    for (const char* name : thumbnails) {
        icon(name, 128, hueColor(static_cast<uint32_t>(shape + 900), 255), {255, 255, 255, 255}, shape);
        ++shape;
    }
}

// Screen tones: black ink on transparent, one 48-pixel tile (a multiple of every period).
void writePatterns() {
    const char* kinds[] = {"dot", "hori", "vert", "slashr", "slashl", "cross", "crossx", "square", "squarex"};
    const int sizes[] = {4, 6, 8, 12, 16};
    constexpr int kTile = 48;
    for (const char* kind : kinds) {
        const std::string k = kind;
        for (int p : sizes) {
            Canvas canvas(kTile, kTile);
            const int line = std::max(1, p / 4);
            canvas.fillAll([&](int x, int y) {
                const int mx = x % p;
                const int my = y % p;
                const int d = (x + y) % p;
                const int e = (x - y + kTile * p) % p;
                bool ink = false;
                if (k == "dot") {
                    const float cx = mx - (p - 1) / 2.0f;
                    const float cy = my - (p - 1) / 2.0f;
                    ink = cx * cx + cy * cy <= (p * p) / 10.0f;
                } else if (k == "hori") {
                    ink = my < line;
                } else if (k == "vert") {
                    ink = mx < line;
                } else if (k == "slashr") {
                    ink = d < line;
                } else if (k == "slashl") {
                    ink = e < line;
                } else if (k == "cross") {
                    ink = mx < line || my < line;
                } else if (k == "crossx") {
                    ink = d < line || e < line;
                } else if (k == "square") {
                    ink = mx < p / 2 && my < p / 2;
                } else {
                    ink = (mx < p / 2) != (my < p / 2);
                }
                return ink ? Rgba{0, 0, 0, 255} : Rgba{0, 0, 0, 0};
            });
            writePng("pattern_" + k + "_" + std::to_string(p) + ".png", canvas);
        }
    }
    Canvas noise(kTile, kTile);
    noise.fillAll([](int x, int y) {
        const uint32_t h = mix(static_cast<uint32_t>(y * 48 + x) + 77);
        return (h & 3) == 0 ? Rgba{0, 0, 0, 255} : Rgba{0, 0, 0, 0};
    });
    writePng("pattern_noise_16.png", noise);
}

void writeSamples() {
    // Sky backgrounds of the animation samples, stored scrambled under their seeds.
    struct Sky {
        const char* name;
        uint64_t seed;
        Rgba top, bottom;
    };
    const Sky skies[] = {{"anime_day.dat", veskpaint::kAnimeDaySeed, {90, 160, 235, 255}, {200, 230, 250, 255}},
                         {"anime_evening.dat", veskpaint::kAnimeEveningSeed, {70, 60, 140, 255}, {250, 150, 90, 255}},
                         {"anime_night.dat", veskpaint::kAnimeNightSeed, {10, 12, 40, 255}, {40, 50, 100, 255}}};
    for (const Sky& sky : skies) {
        Canvas canvas(256, 144);
        canvas.fillAll([&](int x, int y) {
            const float t = y / 143.0f;
            auto lerp = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
            if (mix(static_cast<uint32_t>(y * 256 + x)) % 397 == 0 && t < 0.6f) {
                return Rgba{255, 255, 240, 255};
            }
            return Rgba{lerp(sky.top.r, sky.bottom.r), lerp(sky.top.g, sky.bottom.g), lerp(sky.top.b, sky.bottom.b), 255};
        });
        const std::vector<uint8_t> png = encodePng(canvas);
        brelo::ByteArrayOutputStream scrambled;
        {
            brelo::XorOutputStream out(&scrambled, sky.seed, false);
            out.write(png.data(), 0, static_cast<int32_t>(png.size()));
            out.flush();
        }
        writeFile(std::string("data/") + sky.name,
                  std::vector<uint8_t>(scrambled.getBuffer(), scrambled.getBuffer() + scrambled.getLength()));
    }
    // Sparkles and sheer shapes: alpha masks (the texture whitens them).
    auto mask = [](const std::string& name, const std::function<float(float, float)>& alpha) {
        Canvas canvas(64, 64);
        canvas.fillAll([&](int x, int y) {
            const float a = std::clamp(alpha((x + 0.5f) / 32 - 1, (y + 0.5f) / 32 - 1), 0.0f, 1.0f);
            return Rgba{0, 0, 0, static_cast<uint8_t>(std::lround(a * 255))};
        });
        writePng(name, canvas);
    };
    for (int k = 0; k < 3; ++k) {
        const int points = 4 + 2 * k;
        mask("anime_sparkling0" + std::to_string(k) + ".png", [points](float u, float v) {
            const float r = std::sqrt(u * u + v * v);
            const float angle = std::atan2(v, u);
            const float star = 0.25f + 0.7f * std::pow(std::fabs(std::cos(angle * points / 2.0f)), 8.0f);
            return (star - r) * 6;
        });
    }
    mask("sheer_circle.png", [](float u, float v) { return (0.9f - std::sqrt(u * u + v * v)) * 8; });
    mask("sheer_square.png", [](float u, float v) { return (0.85f - std::max(std::fabs(u), std::fabs(v))) * 8; });
    mask("sheer_hex.png", [](float u, float v) {
        const float a = std::fabs(u);
        const float b = std::fabs(v);
        return (0.85f - std::max(b, a * 0.866f + b * 0.5f)) * 8;
    });
    mask("sheer_line_thick.png", [](float, float v) { return (0.3f - std::fabs(v)) * 8; });

    // Animation sample: 24 frames of a bouncing ball, 320 x 240 cells four pixels apart.
    Canvas sheet(1292, 1460);
    for (int k = 0; k < 24; ++k) {
        const int cx = (k % 4) * 324;
        const int cy = (k / 4) * 244;
        const float t = k / 24.0f;
        const float ballX = 40 + 240 * t;
        const float ballY = 200 - 150 * std::fabs(std::sin(t * 3.14159265f * 2));
        for (int y = 0; y < 240; ++y) {
            for (int x = 0; x < 320; ++x) {
                const float dx = x - ballX;
                const float dy = y - ballY;
                Rgba c = y > 215 ? Rgba{120, 180, 90, 255} : Rgba{235, 240, 250, 255};
                if (dx * dx + dy * dy < 20 * 20) {
                    c = Rgba{230, 80, 60, 255};
                }
                sheet.set(cx + x, cy + y, c);
            }
        }
    }
    writePng("animation_sample.png", sheet);
}

// ---------------------------------------------------------------------------------------

std::string number(float v) {
    std::ostringstream out;
    out.precision(7);
    out << v;
    std::string text = out.str();
    if (text.find('.') == std::string::npos && text.find('e') == std::string::npos) {
        text += ".0";
    }
    return text + "f";
}

void writeTable(std::ostringstream& out, const char* name, const std::vector<Entry>& entries) {
    out << "const UiSpriteRectangle " << name << "[] = {\n";
    for (const Entry& e : entries) {
        out << "    {" << e.id << ", " << number(e.x) << ", " << number(e.y) << ", " << number(e.w) << ", "
            << number(e.h) << "},\n";
    }
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_ui_textures <source folder>\n");
        return 2;
    }
    sourceFolder = argv[1];
    const AtlasPlan phone = planAtlas(false);
    const AtlasPlan tablet = planAtlas(true);
    const GlyphPlan glyphs = planGlyphs();
    // The phone atlas is chosen only off this platform's device group; its table stays
    // for that choice, its pictures are not shipped.
    drawAtlas("parts_tablet_normal.png", tablet, 1);
    drawAtlas("parts_tablet_high.png", tablet, 2);
    drawGlyphAtlas("character_normal.png", glyphs, 1);
    drawGlyphAtlas("character_high.png", glyphs, 2);
    writeTierPictures();
    writeFixedPictures();
    writePatterns();
    writeSamples();

    std::ostringstream out;
    out << "// Generated by tools/uitextures/GenerateUiTextures.cpp from the atlas pictures' layout; do not edit.\n"
           "#include \"veskpaint/texture/UiSpriteTables.h\"\n\nnamespace veskpaint {\n\nnamespace {\n\n";
    writeTable(out, "kPhoneAtlas", phone.entries);
    writeTable(out, "kTabletAtlas", tablet.entries);
    writeTable(out, "kGlyphs", glyphs.entries);
    out << "}  // namespace\n\n"
           "std::span<const UiSpriteRectangle> UiSpriteTables::getPhoneAtlas() { return kPhoneAtlas; }\n"
           "std::span<const UiSpriteRectangle> UiSpriteTables::getTabletAtlas() { return kTabletAtlas; }\n"
           "std::span<const UiSpriteRectangle> UiSpriteTables::getGlyphs() { return kGlyphs; }\n\n"
           "}  // namespace veskpaint\n";
    const std::string text = out.str();
    writeFile("veskpaint/texture/UiSpriteTables.cpp", std::vector<uint8_t>(text.begin(), text.end()));
    return 0;
}
