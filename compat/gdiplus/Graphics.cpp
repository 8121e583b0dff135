#include "compat/gdiplus/Graphics.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace Gdiplus {

namespace {

constexpr float kComponentMax = 255.0f;
constexpr int kMatrixSize = 5;

uint8_t toComponent(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * kComponentMax));
}

// One straight ARGB pixel through the matrix, premultiplied for cairo.
uint32_t transformPixel(uint32_t argb, const ColorMatrix* matrix) {
    float in[kMatrixSize] = {static_cast<float>((argb >> 16) & 0xFF) / kComponentMax,
                             static_cast<float>((argb >> 8) & 0xFF) / kComponentMax,
                             static_cast<float>(argb & 0xFF) / kComponentMax,
                             static_cast<float>(argb >> 24) / kComponentMax, 1.0f};
    float out[4] = {in[0], in[1], in[2], in[3]};
    if (matrix != nullptr) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int row = 0; row < kMatrixSize; ++row) {
                sum += in[row] * matrix->m[row][column];
            }
            out[column] = sum;
        }
    }
    uint8_t a = toComponent(out[3]);
    auto premultiply = [a](float value) {
        return static_cast<uint32_t>(toComponent(value) * a / 255);
    };
    return (static_cast<uint32_t>(a) << 24) | (premultiply(out[0]) << 16) | (premultiply(out[1]) << 8) |
           premultiply(out[2]);
}

}  // namespace

Status ImageAttributes::SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags, ColorAdjustType) {
    if (colorMatrix == nullptr) {
        return InvalidParameter;
    }
    matrix = *colorMatrix;
    enabled = true;
    return Ok;
}

Graphics::Graphics(HDC dc) : cairo(compat::win32::getDeviceContextCairo(dc)) {
    if (cairo == nullptr) {
        status = InvalidParameter;
    }
}

Status Graphics::FillRectangle(const SolidBrush* brush, int x, int y, int width, int height) {
    if (cairo == nullptr || brush == nullptr || width < 0 || height < 0) {
        return InvalidParameter;
    }
    const Color& color = brush->getColor();
    cairo_save(cairo);
    cairo_set_source_rgba(cairo, color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                          color.GetA() / 255.0);
    cairo_rectangle(cairo, x, y, width, height);
    cairo_fill(cairo);
    cairo_restore(cairo);
    return Ok;
}

Status Graphics::DrawImage(const Bitmap* image, const Rect& destination, int sourceX, int sourceY, int sourceWidth,
                           int sourceHeight, Unit sourceUnit, const ImageAttributes* attributes) {
    if (cairo == nullptr || image == nullptr || image->GetLastStatus() != Ok || sourceUnit != UnitPixel ||
        sourceWidth <= 0 || sourceHeight <= 0 || sourceX < 0 || sourceY < 0 ||
        static_cast<uint32_t>(sourceX + sourceWidth) > image->GetWidth() ||
        static_cast<uint32_t>(sourceY + sourceHeight) > image->GetHeight()) {
        return InvalidParameter;
    }
    if (destination.Width <= 0 || destination.Height <= 0) {
        return Ok;
    }
    const ColorMatrix* matrix = attributes != nullptr ? attributes->getColorMatrix() : nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sourceWidth, sourceHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return OutOfMemory;
    }
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const std::vector<uint32_t>& pixels = image->getPixels();
    for (int y = 0; y < sourceHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < sourceWidth; ++x) {
            size_t index = static_cast<size_t>(sourceY + y) * image->GetWidth() + static_cast<size_t>(sourceX + x);
            row[x] = transformPixel(pixels[index], matrix);
        }
    }
    cairo_surface_mark_dirty(surface);
    cairo_save(cairo);
    cairo_rectangle(cairo, destination.X, destination.Y, destination.Width, destination.Height);
    cairo_clip(cairo);
    cairo_translate(cairo, destination.X, destination.Y);
    cairo_scale(cairo, static_cast<double>(destination.Width) / sourceWidth,
                static_cast<double>(destination.Height) / sourceHeight);
    cairo_set_source_surface(cairo, surface, 0, 0);
    cairo_paint(cairo);
    cairo_restore(cairo);
    cairo_surface_destroy(surface);
    return Ok;
}

}  // namespace Gdiplus
