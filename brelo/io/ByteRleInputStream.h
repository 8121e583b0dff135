#pragma once

#include <memory>

#include "brelo/stream/FilterInputStream.h"

namespace brelo {

// Decodes what ByteRleOutputStream writes. Data that ends inside a group throws
// "Detect EOF"; the end of the data at a group boundary reads as -1.
class ByteRleInputStream : public FilterInputStream {
public:
    static constexpr uint64_t kEndOfFile = 0x1001000400000000ULL;
    static constexpr int32_t kMaxCount = 65535;

    ByteRleInputStream(InputStream* in, bool closeIn);

    using FilterInputStream::read;
    // A null buffer decodes and discards.
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int64_t skip(int64_t n) override;

private:
    // Loads the next group; false at the end of the data.
    bool loadGroup();

    uint8_t fillByte = 0;
    int32_t literalCount = 0;
    // Wider than a count: a group may chain many 65535 repeat counts.
    int64_t repeatTotal = 0;
    std::unique_ptr<uint8_t[]> literalBuffer;
    int64_t groupPos = 0;
};

}  // namespace brelo
