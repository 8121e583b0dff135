#pragma once

#include <cstring>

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
    // Stored values are read a few bytes at a time: small reads that fit stay inline.
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override {
        if (data != nullptr && length > 0 && length <= kSmallRead && length <= count - pos) {
            const uint8_t* source = data + pos;
            uint8_t* target = buffer + offset;
            switch (length) {
                case 2: std::memcpy(target, source, 2); break;
                case 4: std::memcpy(target, source, 4); break;
                case 8: std::memcpy(target, source, 8); break;
                default:
                    for (int32_t i = 0; i < length; ++i) {
                        target[i] = source[i];
                    }
            }
            pos += length;
            return length;
        }
        return readSlow(buffer, offset, length);
    }
    int32_t read() override;
    int64_t skip(int64_t n) override;
    int32_t position() override { return markPos >= 0 ? pos - markPos : pos; }
    void close() override { data = nullptr; }

private:
    static constexpr int32_t kSmallRead = 16;

    int32_t readSlow(uint8_t* buffer, int32_t offset, int32_t length);

    int32_t pos = 0;
    int32_t count = 0;
    const uint8_t* data = nullptr;
    int32_t markPos = 0;
};

}  // namespace brelo
