#include "compat/text/CanvasRenderTarget.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>

#include "compat/text/CanvasFontFace.h"
#include "compat/text/CanvasTextFormat.h"
#include "compat/text/FontEngine.h"

namespace Microsoft::Graphics::Canvas {

namespace {

// Source-over of one premultiplied pixel onto the target.
void blendPremultiplied(uint8_t* pixel, float r, float g, float b, float a) {
    const float keep = 1.0f - a;
    pixel[0] = static_cast<uint8_t>(std::lround(std::min(255.0f, r * 255.0f + pixel[0] * keep)));
    pixel[1] = static_cast<uint8_t>(std::lround(std::min(255.0f, g * 255.0f + pixel[1] * keep)));
    pixel[2] = static_cast<uint8_t>(std::lround(std::min(255.0f, b * 255.0f + pixel[2] * keep)));
    pixel[3] = static_cast<uint8_t>(std::lround(std::min(255.0f, a * 255.0f + pixel[3] * keep)));
}

struct GlyphCanvas {
    std::vector<uint8_t>& pixels;
    int32_t width;
    int32_t height;

    uint8_t* at(int32_t x, int32_t y) {
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return nullptr;
        }
        return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    }
};

void drawCoverage(GlyphCanvas& canvas, const FT_Bitmap& bitmap, int32_t left, int32_t top, const CanvasColor& color) {
    const float red = color.R / 255.0f;
    const float green = color.G / 255.0f;
    const float blue = color.B / 255.0f;
    const float alpha = color.A / 255.0f;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        for (unsigned column = 0; column < bitmap.width; ++column) {
            const uint8_t coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
            uint8_t* pixel = canvas.at(left + static_cast<int32_t>(column), top + static_cast<int32_t>(row));
            if (coverage == 0 || pixel == nullptr) {
                continue;
            }
            const float a = alpha * coverage / 255.0f;
            blendPremultiplied(pixel, red * a, green * a, blue * a, a);
        }
    }
}

// Colour bitmaps (premultiplied BGRA strikes) scaled to the text size with bilinear filtering.
void drawColorBitmap(GlyphCanvas& canvas, const FT_Bitmap& bitmap, float left, float top, float scale,
                     float textAlpha) {
    const int32_t outWidth = static_cast<int32_t>(std::ceil(bitmap.width * scale));
    const int32_t outHeight = static_cast<int32_t>(std::ceil(bitmap.rows * scale));
    const int32_t x0 = static_cast<int32_t>(std::floor(left));
    const int32_t y0 = static_cast<int32_t>(std::floor(top));
    const auto sample = [&](int32_t sx, int32_t sy, int channel) {
        sx = std::clamp(sx, 0, static_cast<int32_t>(bitmap.width) - 1);
        sy = std::clamp(sy, 0, static_cast<int32_t>(bitmap.rows) - 1);
        return bitmap.buffer[sy * bitmap.pitch + sx * 4 + channel] / 255.0f;
    };
    for (int32_t y = 0; y < outHeight; ++y) {
        for (int32_t x = 0; x < outWidth; ++x) {
            uint8_t* pixel = canvas.at(x0 + x, y0 + y);
            if (pixel == nullptr) {
                continue;
            }
            const float sx = (static_cast<float>(x) + 0.5f) / scale - 0.5f;
            const float sy = (static_cast<float>(y) + 0.5f) / scale - 0.5f;
            const int32_t ix = static_cast<int32_t>(std::floor(sx));
            const int32_t iy = static_cast<int32_t>(std::floor(sy));
            const float fx = sx - ix;
            const float fy = sy - iy;
            float channels[4];
            for (int c = 0; c < 4; ++c) {
                const float top0 = sample(ix, iy, c) * (1 - fx) + sample(ix + 1, iy, c) * fx;
                const float bottom0 = sample(ix, iy + 1, c) * (1 - fx) + sample(ix + 1, iy + 1, c) * fx;
                channels[c] = (top0 * (1 - fy) + bottom0 * fy) * textAlpha;
            }
            if (channels[3] <= 0.0f) {
                continue;
            }
            blendPremultiplied(pixel, channels[2], channels[1], channels[0], channels[3]);
        }
    }
}

}  // namespace

CanvasRenderTarget::CanvasRenderTarget(const std::shared_ptr<CanvasDevice>&, float widthValue, float heightValue,
                                       float, int32_t, int32_t)
    : width(std::max(0, static_cast<int32_t>(widthValue))),
      height(std::max(0, static_cast<int32_t>(heightValue))),
      pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

void CanvasDrawingSession::Clear(const CanvasColor& color) {
    std::vector<uint8_t>& pixels = target->pixelStore();
    const float alpha = color.A / 255.0f;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(std::lround(color.R * alpha));
        pixels[i + 1] = static_cast<uint8_t>(std::lround(color.G * alpha));
        pixels[i + 2] = static_cast<uint8_t>(std::lround(color.B * alpha));
        pixels[i + 3] = color.A;
    }
}

void CanvasDrawingSession::DrawText(const std::u16string& text, float x, float y, const CanvasColor& color,
                                    const Text::CanvasTextFormat& format) {
    const auto primary = format.resolveFace();
    if (!primary || text.empty()) {
        return;
    }
    const float size = format.FontSize;
    const auto runs = compat::text::FontEngine::shape(text, *primary, size, format.Direction);
    float total = 0;
    for (const auto& run : runs) {
        total += run.width;
    }
    float penX = format.Direction == Text::kCanvasTextDirectionRightToLeft ? x - total : x;
    const float baseline = y + (primary->LineGap() * 0.5f + primary->Ascent()) * size;
    GlyphCanvas canvas{target->pixelStore(), target->Width(), target->Height()};
    std::lock_guard<std::recursive_mutex> guard(compat::text::FontEngine::mutex());
    for (const auto& run : runs) {
        FT_Face face = run.face->ftFace;
        if (run.face->scalable) {
            FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64.0f)), 72, 72);
        } else if (face->num_fixed_sizes > 0) {
            FT_Select_Size(face, 0);
        }
        for (size_t i = 0; i < run.glyphs.size(); ++i) {
            const float glyphX = penX + run.offsetsX[i];
            const float glyphY = baseline - run.offsetsY[i];
            penX += run.advances[i];
            if (run.face->scalable) {
                if (FT_Load_Glyph(face, run.glyphs[i], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
                    face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
                    continue;
                }
                const float baseX = std::floor(glyphX);
                const float baseY = std::floor(glyphY);
                FT_Outline_Translate(&face->glyph->outline, static_cast<FT_Pos>(std::lround((glyphX - baseX) * 64.0f)),
                                     -static_cast<FT_Pos>(std::lround((glyphY - baseY) * 64.0f)));
                if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
                    continue;
                }
                drawCoverage(canvas, face->glyph->bitmap, static_cast<int32_t>(baseX) + face->glyph->bitmap_left,
                             static_cast<int32_t>(baseY) - face->glyph->bitmap_top, color);
            } else {
                if (FT_Load_Glyph(face, run.glyphs[i], FT_LOAD_COLOR) != 0 ||
                    face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA || run.face->strikePixels <= 0) {
                    continue;
                }
                const float scale = size / static_cast<float>(run.face->strikePixels);
                drawColorBitmap(canvas, face->glyph->bitmap, glyphX + face->glyph->bitmap_left * scale,
                                glyphY - face->glyph->bitmap_top * scale, scale, color.A / 255.0f);
            }
        }
    }
}

}  // namespace Microsoft::Graphics::Canvas
