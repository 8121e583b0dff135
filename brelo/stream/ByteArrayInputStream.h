#pragma once

#include "brelo/stream/InputStream.h"

namespace brelo {

// Reads a borrowed byte array; the stream never frees it.
class ByteArrayInputStream : public InputStream {
public:
    ByteArrayInputStream(const uint8_t* data, int32_t length) : count(length), data(data) {}
    ~ByteArrayInputStream() override { data = nullptr; }

    int32_t available() override { return count - pos; }
    void mark() override { markPos = pos; }
    void reset() override { pos = markPos; }
    bool markSupported() override { return true; }
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int32_t read() override;
    int64_t skip(int64_t n) override;
    int32_t position() override { return markPos >= 0 ? pos - markPos : pos; }
    void close() override { data = nullptr; }

private:
    int32_t pos = 0;
    int32_t count = 0;
    const uint8_t* data = nullptr;
    int32_t markPos = 0;
};

}  // namespace brelo
