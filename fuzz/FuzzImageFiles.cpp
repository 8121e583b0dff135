#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"

using namespace brelo;

namespace {

// The loaders allocate what a header may legally claim, up to 2 GB; the run keeps to images
// whose block fits the fuzzer's memory limit with room to spare.
constexpr int64_t kMaxFuzzPixels = int64_t{1} << 22;

uint32_t bigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

uint32_t littleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
           p[0];
}

bool fits(int64_t width, int64_t height) {
    return width >= 0 && height >= 0 && (width == 0 || height <= kMaxFuzzPixels / width);
}

// The size a JPEG claims in its first start-of-frame marker.
bool jpegFits(const uint8_t* data, size_t size) {
    for (size_t i = 0; i + 9 < size; ++i) {
        if (data[i] == 0xFF && data[i + 1] >= 0xC0 && data[i + 1] <= 0xCF && data[i + 1] != 0xC4 &&
            data[i + 1] != 0xC8 && data[i + 1] != 0xCC) {
            const int64_t height = data[i + 5] << 8 | data[i + 6];
            const int64_t width = data[i + 7] << 8 | data[i + 8];
            if (!fits(width, height)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

// The first byte picks the codec, the rest is the file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const uint8_t* file = data + 1;
    const auto length = static_cast<int32_t>(size - 1);
    const int selector = data[0] % 6;
    if ((selector <= 1 && length >= 24 && !fits(bigEndian32(file + 16), bigEndian32(file + 20))) ||
        (selector == 2 && !jpegFits(file, static_cast<size_t>(length))) ||
        (selector == 3 && length >= 26 && !fits(littleEndian32(file + 18), littleEndian32(file + 22))) ||
        (selector == 4 && length >= 12 && !fits(bigEndian32(file + 4), bigEndian32(file + 8)))) {
        return 0;
    }
    ByteArrayInputStream in(file, length);
    ByteArrayOutputStream out;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    try {
        switch (selector) {
            case 0:
                ImageIO::loadImage(in, ImageFormat::Png, &width, &height, &pixels, nullptr);
                break;
            case 1: {
                int32_t cancelCalls = 0;
                const ImageIO::CancelCheck cancel = [&] { return ++cancelCalls > 1000; };
                ImageIO::loadImageToStream(in, ImageFormat::Png, &width, &height, out, nullptr, nullptr, &cancel);
                break;
            }
            case 2:
                ImageIO::loadImage(in, ImageFormat::Jpeg, &width, &height, &pixels, nullptr);
                break;
            case 3:
                ImageIO::loadImage(in, ImageFormat::Bitmap, &width, &height, &pixels, nullptr);
                break;
            case 4:
                ImageIO::loadImage(in, ImageFormat::Raw, &width, &height, &pixels, nullptr);
                break;
            default:
                ImageIO::getPngPixelsPerMeter(file, length);
                break;
        }
    } catch (const Exception&) {
        // Damaged files end in the framework's exception: an orderly end.
    }
    delete[] pixels;
    return 0;
}
