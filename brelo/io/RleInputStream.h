#pragma once

#include <memory>

#include "brelo/stream/FilterInputStream.h"

namespace brelo {

// Decodes what RleOutputStream writes: each transparent pixel comes back as the 4
// little-endian bytes of fillPixel. Data that ends inside a group throws "Detect EOF";
// the end of the data at a group boundary reads as -1.
class RleInputStream : public FilterInputStream {
public:
    static constexpr uint64_t kEndOfFile = 0x1001000400000000ULL;
    static constexpr int32_t kMaxCount = 65535;
    static constexpr int32_t kPixelSize = 4;

    RleInputStream(InputStream* in, const int32_t& fillPixel, bool closeIn);
    RleInputStream(std::unique_ptr<InputStream> in, const int32_t& fillPixel);

    using FilterInputStream::read;
    // A null buffer decodes and discards. A read may stop inside a pixel; the next one
    // continues there.
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int64_t skip(int64_t n) override;
    // Decodes whole groups straight into out until pixelCount pixels are there. A group
    // that would reach past them is damaged data and throws.
    void readPixels(uint8_t* out, int32_t pixelCount);

    int32_t getFillPixel() const { return fillPixel; }

private:
    bool loadGroup();
    void fill(uint8_t* out, int64_t firstByte, int32_t byteCount) const;

    int32_t fillPixel = 0;
    int32_t transparentCount = 0;
    int32_t literalCount = 0;
    std::unique_ptr<uint8_t[]> pixelBuffer;
    int64_t groupPos = 0;
    uint8_t fillBytes[kPixelSize] = {};
};

}  // namespace brelo
