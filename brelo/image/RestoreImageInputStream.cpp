#include "brelo/image/RestoreImageInputStream.h"

#include <algorithm>

#include "brelo/image/PixelWord.h"

namespace brelo {

RestoreImageInputStream::RestoreImageInputStream(InputStream* differenceStream, TransparentColorType mode,
                                                 bool closeStream)
    : FilterInputStream(differenceStream, closeStream),
      mode(mode),
      buffer(std::make_unique<uint32_t[]>(kBufferPixels)) {}

int32_t RestoreImageInputStream::read(uint8_t* bytes, int32_t offset, int32_t length) {
    if (length % 4 != 0) {
        return -1;
    }
    uint8_t* out = bytes + offset;
    int32_t remaining = length / 4;
    auto* difference = reinterpret_cast<uint8_t*>(buffer.get());
    while (remaining > 0) {
        const int32_t step = std::min(remaining, kBufferPixels);
        if (!readPixelBytes(*in, difference, step * 4)) {
            throwEndOfData();
        }
        for (int32_t i = 0; i < step; ++i) {
            const uint32_t word = normalizeTransparent(loadPixelWord(out + i * 4), mode) ^ loadPixelWord(difference + i * 4);
            storePixelWord(out + i * 4, word);
        }
        out += static_cast<ptrdiff_t>(step) * 4;
        remaining -= step;
    }
    return length;
}

}  // namespace brelo
