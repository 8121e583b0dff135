#include <cstddef>
#include <cstdint>
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"

using namespace brelo;

namespace {

// The readers allocate what a header may legally claim, up to 2 GB; the run keeps to images
// whose block fits the fuzzer's memory limit with room to spare.
constexpr int64_t kMaxRlePixels = int64_t{1} << 20;

int64_t fieldAt(const uint8_t* data, int32_t length, int32_t offset) {
    if (offset + 4 > length) {
        return 0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(data[offset]) << 24 |
                                static_cast<uint32_t>(data[offset + 1]) << 16 |
                                static_cast<uint32_t>(data[offset + 2]) << 8 | data[offset + 3]);
}

bool fitsRle(int64_t width, int64_t height) {
    return width <= 0 || height <= 0 || height <= kMaxRlePixels / width;
}

}  // namespace

// The first byte picks the reader, the rest is the stored image.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const uint8_t* file = data + 1;
    const auto length = static_cast<int32_t>(size - 1);
    const int selector = data[0] % 9;
    const bool headerless = selector == 8;
    const int32_t widthOffset = headerless ? 0 : 13;
    if (!fitsRle(fieldAt(file, length, widthOffset), fieldAt(file, length, widthOffset + 4))) {
        return 0;
    }
    ByteArrayInputStream in(file, length);
    ByteArrayOutputStream out;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    const TransparentColorType types[3] = {TransparentColorType::TransparentWhite, TransparentColorType::Zero,
                                           TransparentColorType::TransparentBlack};
    try {
        switch (selector) {
            case 0: {
                Rectangle area;
                ImageIO::loadRlePng(in, &width, &height, &pixels, &area, nullptr);
                break;
            }
            case 1:
                ImageIO::loadRlePng(in, &width, &height, out, nullptr, nullptr);
                break;
            case 2:
            case 3:
            case 4:
                ImageIO::loadRle(in, types[selector - 2], &width, &height, &pixels);
                break;
            case 5:
            case 6:
            case 7:
                ImageIO::loadRle(in, types[selector - 5], &width, &height, out);
                break;
            default:
                ImageIO::loadRleStream(in, &width, &height, &pixels, 0x00FFFFFFu);
                break;
        }
    } catch (const Exception&) {
        // Damaged files end in the framework's exception: an orderly end.
    }
    delete[] pixels;
    return 0;
}
