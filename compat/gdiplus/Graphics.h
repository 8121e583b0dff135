#pragma once

#include <cstdint>

#include "compat/gdiplus/Bitmap.h"
#include "compat/win32/Gdi.h"

// Drawing with GDI+ into a GDI device context: solid fills and images through a colour
// matrix, painted by cairo on the context's surface.

namespace Gdiplus {

using REAL = float;
using ARGB = uint32_t;

class Color {
public:
    Color() = default;
    Color(uint8_t a, uint8_t r, uint8_t g, uint8_t b)
        : argb((static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) | (static_cast<ARGB>(g) << 8) | b) {}
    ARGB GetValue() const { return argb; }
    uint8_t GetA() const { return static_cast<uint8_t>(argb >> 24); }
    uint8_t GetR() const { return static_cast<uint8_t>(argb >> 16); }
    uint8_t GetG() const { return static_cast<uint8_t>(argb >> 8); }
    uint8_t GetB() const { return static_cast<uint8_t>(argb); }

private:
    ARGB argb = 0xFF000000;
};

class SolidBrush {
public:
    explicit SolidBrush(const Color& value) : color(value) {}
    const Color& getColor() const { return color; }

private:
    Color color;
};

struct Rect {
    int X;
    int Y;
    int Width;
    int Height;
};

// Applied to a row vector (r, g, b, a, 1) of components in 0..1.
struct ColorMatrix {
    REAL m[5][5];
};

enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
enum ColorAdjustType { ColorAdjustTypeDefault = 0, ColorAdjustTypeBitmap = 1 };
enum Unit { UnitWorld = 0, UnitDisplay = 1, UnitPixel = 2 };

class ImageAttributes {
public:
    Status SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags flags = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    const ColorMatrix* getColorMatrix() const { return enabled ? &matrix : nullptr; }

private:
    ColorMatrix matrix{};
    bool enabled = false;
};

class Graphics {
public:
    explicit Graphics(HDC dc);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    Status GetLastStatus() const { return status; }
    // Blends the brush's colour over the rectangle.
    Status FillRectangle(const SolidBrush* brush, int x, int y, int width, int height);
    // The source rectangle of the image, unscaled when the sizes agree, through the
    // attributes' colour matrix.
    Status DrawImage(const Bitmap* image, const Rect& destination, int sourceX, int sourceY, int sourceWidth,
                     int sourceHeight, Unit sourceUnit, const ImageAttributes* attributes = nullptr);

private:
    _cairo* cairo = nullptr;
    Status status = Ok;
};

}  // namespace Gdiplus
