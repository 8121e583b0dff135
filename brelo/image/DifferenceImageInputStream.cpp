#include "brelo/image/DifferenceImageInputStream.h"

#include <algorithm>
#include <cstring>

#include "brelo/image/PixelWord.h"

namespace brelo {

DifferenceImageInputStream::DifferenceImageInputStream(InputStream* baseStream, int32_t width, int32_t height,
                                                       InputStream* regionStream, int32_t x, int32_t y,
                                                       int32_t regionWidth, int32_t regionHeight,
                                                       TransparentColorType mode, bool closeStreams)
    : FilterInputStream(baseStream, closeStreams),
      width(width),
      height(height),
      regionStream(regionStream),
      x(x),
      y(y),
      regionWidth(regionWidth),
      regionHeight(regionHeight),
      mode(mode),
      bufferPixels(std::clamp(regionWidth, 0, kMaxBufferPixels)),
      buffer(std::make_unique<uint32_t[]>(static_cast<size_t>(bufferPixels))),
      closeRegion(closeStreams) {}

DifferenceImageInputStream::DifferenceImageInputStream(std::unique_ptr<InputStream> baseStream, int32_t width,
                                                       int32_t height, std::unique_ptr<InputStream> regionStream,
                                                       int32_t x, int32_t y, int32_t regionWidth,
                                                       int32_t regionHeight, TransparentColorType mode)
    : DifferenceImageInputStream(baseStream.release(), width, height, regionStream.release(), x, y, regionWidth,
                                 regionHeight, mode, true) {
    deleteInputStream = true;
    ownsRegion = true;
}

DifferenceImageInputStream::~DifferenceImageInputStream() {
    // An owned region stream must not outlive the stream, closed or not.
    if (ownsRegion) {
        try {
            regionStream->close();
        } catch (...) {
            // A destructor lets nothing escape.
        }
        delete regionStream;
        regionStream = nullptr;
    }
}

void DifferenceImageInputStream::close() {
    FilterInputStream::close();
    if (regionStream != nullptr) {
        InputStream* region = regionStream;
        regionStream = nullptr;
        std::unique_ptr<InputStream> owned(ownsRegion ? region : nullptr);
        ownsRegion = false;
        if (closeRegion) {
            region->close();
        }
    }
}

void DifferenceImageInputStream::skipBase(int64_t pixels) {
    int64_t remaining = pixels * 4;
    while (remaining > 0) {
        const int64_t skipped = in->skip(remaining);
        if (skipped <= 0) {
            throwEndOfData();
        }
        remaining -= skipped;
    }
}

int32_t DifferenceImageInputStream::read(uint8_t* bytes, int32_t offset, int32_t length) {
    if (length % 4 != 0) {
        return -1;
    }
    uint8_t* out = bytes + offset;
    uint8_t* const end = out + length;
    int32_t delivered = 0;
    while (out < end) {
        if (column == 0) {
            if (rowsDone >= regionHeight || in == nullptr || regionStream == nullptr) {
                return delivered > 0 ? delivered : -1;
            }
            if (rowsDone == 0) {
                skipBase(static_cast<int64_t>(height - y - regionHeight) * width + x);
            } else {
                skipBase(width - regionWidth);
            }
        }
        const int32_t n = std::min({regionWidth - column, static_cast<int32_t>((end - out) / 4), bufferPixels});
        if (n <= 0) {
            return delivered > 0 ? delivered : -1;
        }
        auto* base = reinterpret_cast<uint8_t*>(buffer.get());
        if (!readPixelBytes(*in, base, n * 4) || !readPixelBytes(*regionStream, out, n * 4)) {
            throwEndOfData();
        }
        for (int32_t i = 0; i < n; ++i) {
            const uint32_t word = normalizeTransparent(loadPixelWord(base + i * 4), mode) ^
                                  normalizeTransparent(loadPixelWord(out + i * 4), mode);
            storePixelWord(out + i * 4, word);
        }
        column += n;
        out += static_cast<ptrdiff_t>(n) * 4;
        delivered += n * 4;
        if (column == regionWidth) {
            rowsDone += 1;
            column = 0;
            if (rowsDone == regionHeight) {
                in->skip((static_cast<int64_t>(y) + 1) * width * 4 - (static_cast<int64_t>(x) + regionWidth) * 4);
            }
        }
    }
    return length;
}

}  // namespace brelo
