#pragma once

#include <cstdint>
#include <vector>

#include "compat/gdiplus/GdiplusInit.h"

class IStream;

// Images decoded by GDI+ from a stream: PNG here (libpng), as 32-bit ARGB pixels.

namespace Gdiplus {

class Bitmap {
public:
    // Never null: a failed decode is a bitmap whose GetLastStatus tells why
    // (GdiplusNotInitialized before GdiplusStartup, UnknownImageFormat for bytes that are
    // no image, InvalidParameter for a damaged one). Holds a reference on the stream.
    static Bitmap* FromStream(IStream* stream, int useEmbeddedColorManagement = 0);
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    ~Bitmap();

    Status GetLastStatus() const { return status; }
    uint32_t GetWidth() const { return width; }
    uint32_t GetHeight() const { return height; }
    // 0xAARRGGBB.
    Status GetPixel(int x, int y, uint32_t* argb) const;
    // Straight 0xAARRGGBB, row by row; empty for a failed decode.
    const std::vector<uint32_t>& getPixels() const { return pixels; }

private:
    Bitmap() = default;

    Status status = Ok;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
    IStream* stream = nullptr;
};

}  // namespace Gdiplus
