#include "brelo/io/RleInputStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "brelo/engine/Exception.h"

namespace brelo {

RleInputStream::RleInputStream(InputStream* in, const int32_t& fillPixel, bool closeIn)
    : FilterInputStream(in, closeIn),
      fillPixel(fillPixel),
      pixelBuffer(std::make_unique<uint8_t[]>(static_cast<size_t>(kMaxCount) * kPixelSize)) {
    for (int32_t b = 0; b < kPixelSize; ++b) {
        fillBytes[b] = static_cast<uint8_t>(static_cast<uint32_t>(fillPixel) >> (8 * b));
    }
}

RleInputStream::RleInputStream(std::unique_ptr<InputStream> in, const int32_t& fillPixel)
    : RleInputStream(in.get(), fillPixel, true) {
    // Owned from here on: closing the filter deletes it.
    deleteInputStream = true;
    in.release();
}

bool RleInputStream::loadGroup() {
    int32_t transparent = 0;
    if (!readCountOrEnd(*in, &transparent)) {
        return false;
    }
    const int32_t literals = readCount(*in);
    const int32_t literalBytes = literals * kPixelSize;
    if (readUpTo(*in, pixelBuffer.get(), literalBytes) != literalBytes) {
        throwEndOfData();
    }
    transparentCount = transparent;
    literalCount = literals;
    groupPos = 0;
    return true;
}

void RleInputStream::fill(uint8_t* out, int64_t firstByte, int32_t byteCount) const {
    int32_t done = 0;
    auto phase = static_cast<int32_t>(firstByte % kPixelSize);
    // Up to the next pixel boundary, then whole pixels, then the start of one more.
    while (done < byteCount && phase != 0) {
        out[done++] = fillBytes[phase];
        phase = (phase + 1) % kPixelSize;
    }
    while (byteCount - done >= kPixelSize) {
        std::memcpy(out + done, fillBytes, kPixelSize);
        done += kPixelSize;
    }
    for (int32_t b = 0; done < byteCount; ++b) {
        out[done++] = fillBytes[b];
    }
}

int32_t RleInputStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    int32_t delivered = 0;
    while (delivered < length) {
        const int64_t fillEnd = static_cast<int64_t>(transparentCount) * kPixelSize;
        const int64_t groupEnd = fillEnd + static_cast<int64_t>(literalCount) * kPixelSize;
        if (groupPos == groupEnd) {
            if (!loadGroup()) {
                return delivered == 0 ? -1 : delivered;
            }
            continue;
        }
        if (groupPos < fillEnd) {
            const auto n = static_cast<int32_t>(std::min<int64_t>(fillEnd - groupPos, length - delivered));
            if (buffer != nullptr) {
                fill(buffer + offset + delivered, groupPos, n);
            }
            groupPos += n;
            delivered += n;
            continue;
        }
        const auto n = static_cast<int32_t>(std::min<int64_t>(groupEnd - groupPos, length - delivered));
        if (buffer != nullptr) {
            std::memcpy(buffer + offset + delivered, pixelBuffer.get() + (groupPos - fillEnd), static_cast<size_t>(n));
        }
        groupPos += n;
        delivered += n;
    }
    return delivered;
}

int64_t RleInputStream::skip(int64_t n) {
    // A swap file's pixels can pass 4 GiB: the count is skipped in pieces a read can take, never
    // narrowed (2^32 + 8 would skip 8 bytes).
    int64_t skipped = 0;
    while (skipped < n) {
        const auto piece = static_cast<int32_t>(std::min<int64_t>(n - skipped, std::numeric_limits<int32_t>::max()));
        const int32_t got = read(nullptr, 0, piece);
        if (got <= 0) {
            return skipped == 0 ? got : skipped;
        }
        skipped += got;
    }
    return skipped;
}

void RleInputStream::readPixels(uint8_t* out, int32_t pixelCount) {
    int64_t produced = 0;
    while (produced < pixelCount) {
        const int32_t transparent = readCount(*in);
        if (transparent > pixelCount - produced) {
            throwEndOfData();
        }
        fill(out + produced * kPixelSize, 0, transparent * kPixelSize);
        produced += transparent;
        const int32_t literals = readCount(*in);
        if (literals > pixelCount - produced) {
            throwEndOfData();
        }
        const int32_t literalBytes = literals * kPixelSize;
        if (literalBytes > 0 && readUpTo(*in, out + produced * kPixelSize, literalBytes) != literalBytes) {
            throwEndOfData();
        }
        produced += literals;
    }
}

}  // namespace brelo
