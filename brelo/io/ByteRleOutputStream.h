#pragma once

#include <memory>

#include "brelo/stream/FilterOutputStream.h"

namespace brelo {

// Byte run-length encoding, a stored format. Each group is a 16-bit big-endian literal
// count L (1 to 65535), the L literal bytes, then repeat counts of the last literal; a
// count of 65535 is followed by one more. close() ends the last group; the destructor
// does not.
class ByteRleOutputStream : public FilterOutputStream {
public:
    static constexpr int32_t kMaxCount = 65535;

    ByteRleOutputStream(OutputStream* target, bool closeOut);

    using FilterOutputStream::write;
    void write(int32_t b) override;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    void close() override;

private:
    void encode(uint8_t b);
    void writeCount(int32_t value);
    void writeLiterals();

    bool first = true;
    bool inRun = false;
    uint8_t lastByte = 0;
    int32_t count = 0;
    std::unique_ptr<uint8_t[]> literalBuffer;
    bool closed = false;
};

}  // namespace brelo
