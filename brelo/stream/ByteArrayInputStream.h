#pragma once

#include <cstring>
#include <typeinfo>

#include "brelo/stream/InputStream.h"

namespace brelo {

// Reads a borrowed byte array; the stream never frees it. The position lives in the
// stream's window, which data streams read directly.
class ByteArrayInputStream : public InputStream {
public:
    ByteArrayInputStream(const uint8_t* data, int32_t length)
        : count(length), window{data, 0, data != nullptr ? length : 0} {}
    ~ByteArrayInputStream() override { window = InputWindow(); }

    int32_t available() override { return count - window.position; }
    void mark() override { markPos = window.position; }
    void reset() override { window.position = markPos; }
    bool markSupported() override { return true; }
    // Stored values are read a few bytes at a time: small reads that fit stay inline.
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override {
        if (length > 0 && length <= kSmallRead && length <= window.limit - window.position) {
            const uint8_t* source = window.data + window.position;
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
            window.position += length;
            return length;
        }
        return readSlow(buffer, offset, length);
    }
    int32_t read() override;
    int64_t skip(int64_t n) override;
    int32_t position() override { return markPos >= 0 ? window.position - markPos : window.position; }
    // Later reads find the end of the data; the position stays where it was.
    void close() override {
        window.data = nullptr;
        window.limit = 0;
    }
    // Only lent by the plain stream: a subclass may guard or change its reads, which the
    // window would bypass.
    InputWindow* getMemoryWindow() override { return typeid(*this) == typeid(ByteArrayInputStream) ? &window : nullptr; }

private:
    static constexpr int32_t kSmallRead = 16;

    int32_t readSlow(uint8_t* buffer, int32_t offset, int32_t length);

    int32_t count = 0;
    // The window's limit is the length while the data is there, zero once it is gone.
    InputWindow window;
    int32_t markPos = 0;
};

}  // namespace brelo
