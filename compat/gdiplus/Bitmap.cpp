#include "compat/gdiplus/Bitmap.h"

#include <png.h>

#include <cstring>

#include "compat/win32/MemoryStream.h"

namespace Gdiplus {

namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Larger images are refused rather than allocated.
constexpr uint32_t kMaxPixels = 1u << 26;

}  // namespace

Bitmap* Bitmap::FromStream(IStream* stream, int useEmbeddedColorManagement) {
    auto* bitmap = new Bitmap();
    if (stream == nullptr) {
        bitmap->status = InvalidParameter;
        return bitmap;
    }
    stream->AddRef();
    bitmap->stream = stream;
    if (compat::gdiplus::getActiveStartupCount() == 0) {
        bitmap->status = GdiplusNotInitialized;
        return bitmap;
    }
    const std::vector<uint8_t>& bytes = stream->getBytes();
    if (bytes.size() < sizeof kPngSignature || std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) != 0) {
        bitmap->status = UnknownImageFormat;
        return bitmap;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) ||
        static_cast<uint64_t>(image.width) * image.height > kMaxPixels) {
        png_image_free(&image);
        bitmap->status = InvalidParameter;
        return bitmap;
    }
    image.format = PNG_FORMAT_BGRA;
    bitmap->pixels.resize(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, bitmap->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        bitmap->pixels.clear();
        bitmap->status = InvalidParameter;
        return bitmap;
    }
    bitmap->width = image.width;
    bitmap->height = image.height;
    return bitmap;
}

Bitmap::~Bitmap() {
    if (stream != nullptr) {
        stream->Release();
    }
}

Status Bitmap::GetPixel(int x, int y, uint32_t* argb) const {
    if (argb == nullptr || x < 0 || y < 0 || static_cast<uint32_t>(x) >= width || static_cast<uint32_t>(y) >= height) {
        return InvalidParameter;
    }
    // BGRA bytes in memory are 0xAARRGGBB as a little-endian word.
    *argb = pixels[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
    return Ok;
}

}  // namespace Gdiplus
