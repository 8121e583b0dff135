#pragma once

#include <memory>

#include "brelo/stream/FilterOutputStream.h"

namespace brelo {

// Pixel run-length encoding, a stored format. Pixels are the 4 bytes written, read as a
// little-endian word p; p is transparent when (p & mask) == key. Each group is a 16-bit
// big-endian count R of transparent pixels, a count L of literal pixels, and the L pixels
// as written. Until `started` is set nothing is written for transparent pixels, so a
// stream that sees only transparent pixels writes nothing at all.
class RleOutputStream : public FilterOutputStream {
public:
    static constexpr int32_t kMaxCount = 65535;
    static constexpr int32_t kPixelSize = 4;

    RleOutputStream(OutputStream* target, bool started, int32_t key, int32_t mask, bool closeOut);
    RleOutputStream(Weak<OutputStream> target, bool started, int32_t key, int32_t mask, bool closeOut);
    RleOutputStream(std::unique_ptr<OutputStream> target, bool started, int32_t key, int32_t mask);
    // Ends the encoding as close() does.
    ~RleOutputStream() override;

    using FilterOutputStream::write;
    void write(int32_t b) override;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    void close() override;

    // Encodes pixels[begin, end) in one pass over whole runs, with the begin pixels before
    // them counted as transparent. Works apart from the incremental state of write().
    void encodePixels(const int32_t* pixels, int32_t end, int32_t begin);
    // Encodes n pixels of the value key.
    void encodeRepeated(int32_t n);

    bool isStarted() const { return started; }

private:
    bool isTransparent(uint32_t pixel) const {
        return (pixel & static_cast<uint32_t>(mask)) == static_cast<uint32_t>(key);
    }
    // Encodes the whole pixels of a byte range (its length a multiple of 4).
    void encodeBytes(const uint8_t* bytes, int32_t pixelCount);
    // Adds n transparent pixels to the incremental state.
    void addTransparent(int64_t n);
    // Adds literal pixels (4 bytes each) to the incremental state.
    void addLiterals(const uint8_t* bytes, int32_t n);
    void writeCount(int32_t value);
    // Writes a transparent count that may exceed 16 bits: FF FF 00 00 groups, then the rest.
    void writeLongRun(int64_t run);

    int32_t key = 0;
    int32_t mask = 0;
    bool started = false;
    bool inTransparentRun = true;
    int64_t count = 0;
    std::unique_ptr<uint8_t[]> pixelBuffer;
    uint8_t partialCount = 0;
    uint8_t partialPixel[kPixelSize] = {};
    bool closed = false;
};

}  // namespace brelo
