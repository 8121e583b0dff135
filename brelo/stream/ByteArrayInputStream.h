#pragma once

#include <cstring>
#include <typeinfo>

#include "brelo/stream/InputStream.h"

namespace brelo {

// Reads a borrowed byte array; the stream never frees it. While the data is there the
// position lives in the stream's window, which data streams read directly.
class ByteArrayInputStream : public InputStream {
public:
    ByteArrayInputStream(const uint8_t* data, int32_t length);
    ~ByteArrayInputStream() override { window = InputWindow(); }

    int32_t available() override { return count - getPos(); }
    void mark() override { markPos = getPos(); }
    void reset() override { setPos(markPos); }
    bool markSupported() override { return true; }
    // Stored values are read a few bytes at a time: small reads that fit stay inline.
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override {
        if (length > 0 && length <= kSmallRead && length <= window.end - window.cursor) {
            const uint8_t* source = window.cursor;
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
            window.cursor += length;
            return length;
        }
        return readSlow(buffer, offset, length);
    }
    int32_t read() override;
    int64_t skip(int64_t n) override;
    int32_t position() override { return markPos >= 0 ? getPos() - markPos : getPos(); }
    // Later reads find the end of the data; the position stays where it was.
    void close() override;
    // Only lent by the plain stream: a subclass may guard or change its reads, which the
    // window would bypass.
    InputWindow* getMemoryWindow() override { return typeid(*this) == typeid(ByteArrayInputStream) ? &window : nullptr; }

private:
    static constexpr int32_t kSmallRead = 16;

    int32_t readSlow(uint8_t* buffer, int32_t offset, int32_t length);
    // The position counts from the start of the data, also once the data is gone (or when
    // there was none), when it is kept apart from the window.
    int32_t getPos() const { return window.end != nullptr ? static_cast<int32_t>(window.cursor - data) : detachedPos; }
    void setPos(int32_t pos);

    const uint8_t* data = nullptr;
    int32_t count = 0;
    // Spans data[pos, count) while there are data; empty (both null) otherwise.
    InputWindow window;
    int32_t detachedPos = 0;
    int32_t markPos = 0;
};

}  // namespace brelo
