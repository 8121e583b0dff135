#include "brelo/io/RleOutputStream.h"

#include <algorithm>
#include <cstring>

namespace brelo {

namespace {

uint32_t loadPixel(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

}  // namespace

RleOutputStream::RleOutputStream(OutputStream* target, bool started, int32_t key, int32_t mask, bool closeOut)
    : RleOutputStream(weakOf(target), started, key, mask, closeOut) {}

RleOutputStream::RleOutputStream(Weak<OutputStream> target, bool started, int32_t key, int32_t mask, bool closeOut)
    : FilterOutputStream(std::move(target), closeOut),
      key(key),
      mask(mask),
      started(started),
      pixelBuffer(std::make_unique<uint8_t[]>(static_cast<size_t>(kMaxCount) * kPixelSize)) {}

RleOutputStream::RleOutputStream(std::unique_ptr<OutputStream> target, bool started, int32_t key, int32_t mask)
    : FilterOutputStream(std::move(target)),
      key(key),
      mask(mask),
      started(started),
      pixelBuffer(std::make_unique<uint8_t[]>(static_cast<size_t>(kMaxCount) * kPixelSize)) {}

RleOutputStream::~RleOutputStream() {
    // A borrowed target may already be gone; then there is nothing to end.
    if (!closed && out.get() != nullptr) {
        try {
            close();
        } catch (...) {
            // A destructor cannot pass the failure on.
        }
    }
}

void RleOutputStream::writeCount(int32_t value) {
    OutputStream& stream = target();
    stream.write((value >> 8) & 0xFF);
    stream.write(value & 0xFF);
}

void RleOutputStream::writeLongRun(int64_t run) {
    while (run > kMaxCount) {
        writeCount(kMaxCount);
        writeCount(0);
        run -= kMaxCount;
    }
    writeCount(static_cast<int32_t>(run));
}

void RleOutputStream::addTransparent(int64_t n) {
    while (n > 0) {
        if (!inTransparentRun) {
            // The first transparent pixel ends the literal block.
            writeCount(static_cast<int32_t>(count));
            if (count > 0) {
                target().write(pixelBuffer.get(), 0, static_cast<int32_t>(count) * kPixelSize);
            }
            inTransparentRun = true;
            count = 1;
            n -= 1;
            continue;
        }
        if (!started) {
            // Nothing is known to be written yet: the run is only counted.
            count += n;
            return;
        }
        const int64_t added = std::min<int64_t>(n, kMaxCount - count);
        count += added;
        n -= added;
        if (count == kMaxCount) {
            writeCount(kMaxCount);
            inTransparentRun = false;
            count = 0;
        }
    }
}

void RleOutputStream::addLiterals(const uint8_t* bytes, int32_t n) {
    while (n > 0) {
        if (inTransparentRun) {
            if (!started) {
                while (count > kMaxCount) {
                    writeCount(kMaxCount);
                    writeCount(0);
                    count -= kMaxCount;
                }
                started = true;
            }
            writeCount(static_cast<int32_t>(count));
            inTransparentRun = false;
            count = 0;
        }
        const auto taken = static_cast<int32_t>(std::min<int64_t>(n, kMaxCount - count));
        std::memcpy(pixelBuffer.get() + count * kPixelSize, bytes, static_cast<size_t>(taken) * kPixelSize);
        count += taken;
        bytes += static_cast<size_t>(taken) * kPixelSize;
        n -= taken;
        if (count == kMaxCount) {
            writeCount(kMaxCount);
            target().write(pixelBuffer.get(), 0, kMaxCount * kPixelSize);
            inTransparentRun = true;
            count = 0;
        }
    }
}

void RleOutputStream::encodeBytes(const uint8_t* bytes, int32_t pixelCount) {
    int32_t i = 0;
    while (i < pixelCount) {
        const bool transparent = isTransparent(loadPixel(bytes + static_cast<size_t>(i) * kPixelSize));
        int32_t j = i + 1;
        while (j < pixelCount && isTransparent(loadPixel(bytes + static_cast<size_t>(j) * kPixelSize)) == transparent) {
            ++j;
        }
        if (transparent) {
            addTransparent(j - i);
        } else {
            addLiterals(bytes + static_cast<size_t>(i) * kPixelSize, j - i);
        }
        i = j;
    }
}

void RleOutputStream::write(int32_t b) {
    const auto byte = static_cast<uint8_t>(b);
    write(&byte, 0, 1);
}

void RleOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    target();
    if (length <= 0) {
        return;
    }
    const uint8_t* bytes = data + offset;
    int32_t remaining = length;
    if (partialCount > 0) {
        const int32_t taken = std::min(kPixelSize - partialCount, remaining);
        std::memcpy(partialPixel + partialCount, bytes, static_cast<size_t>(taken));
        partialCount = static_cast<uint8_t>(partialCount + taken);
        bytes += taken;
        remaining -= taken;
        if (partialCount < kPixelSize) {
            return;
        }
        partialCount = 0;
        encodeBytes(partialPixel, 1);
    }
    const int32_t whole = remaining / kPixelSize;
    encodeBytes(bytes, whole);
    const int32_t rest = remaining % kPixelSize;
    if (rest > 0) {
        std::memcpy(partialPixel, bytes + static_cast<size_t>(whole) * kPixelSize, static_cast<size_t>(rest));
    }
    partialCount = static_cast<uint8_t>(rest);
}

void RleOutputStream::encodePixels(const int32_t* pixels, int32_t end, int32_t begin) {
    int32_t i = begin;
    bool firstGroup = true;
    for (;;) {
        int32_t j = i;
        while (j < end && isTransparent(static_cast<uint32_t>(pixels[j]))) {
            ++j;
        }
        const int64_t run = static_cast<int64_t>(j - i) + (firstGroup ? begin : 0);
        firstGroup = false;
        if (!started && j >= end) {
            return;
        }
        started = true;
        writeLongRun(run);
        int32_t k = j;
        while (k < end && !isTransparent(static_cast<uint32_t>(pixels[k]))) {
            ++k;
        }
        const auto* bytes = reinterpret_cast<const uint8_t*>(pixels + j);
        int32_t literals = k - j;
        while (literals > kMaxCount) {
            writeCount(kMaxCount);
            target().write(bytes, 0, kMaxCount * kPixelSize);
            writeCount(0);
            bytes += static_cast<size_t>(kMaxCount) * kPixelSize;
            literals -= kMaxCount;
        }
        writeCount(literals);
        if (literals > 0) {
            target().write(bytes, 0, literals * kPixelSize);
        }
        i = k;
        if (i >= end) {
            return;
        }
    }
}

void RleOutputStream::encodeRepeated(int32_t n) {
    if (isTransparent(static_cast<uint32_t>(key))) {
        addTransparent(n);
        return;
    }
    // A key outside its own mask is an ordinary pixel.
    constexpr int32_t kChunk = 256;
    uint8_t chunk[kChunk * kPixelSize];
    const auto value = static_cast<uint32_t>(key);
    for (int32_t i = 0; i < kChunk; ++i) {
        for (int32_t b = 0; b < kPixelSize; ++b) {
            chunk[i * kPixelSize + b] = static_cast<uint8_t>(value >> (8 * b));
        }
    }
    while (n > 0) {
        const int32_t taken = std::min(n, kChunk);
        addLiterals(chunk, taken);
        n -= taken;
    }
}

void RleOutputStream::close() {
    if (closed) {
        return;
    }
    if (count > 0 && inTransparentRun && !started) {
        // Only transparent pixels so far: nothing to write, and the target is left alone.
        return;
    }
    if (count > 0) {
        writeCount(static_cast<int32_t>(count));
        if (inTransparentRun) {
            writeCount(0);
        } else {
            target().write(pixelBuffer.get(), 0, static_cast<int32_t>(count) * kPixelSize);
        }
        started = true;
    } else if (!inTransparentRun) {
        writeCount(0);
    }
    closed = true;
    partialCount = 0;
    FilterOutputStream::close();
}

}  // namespace brelo
