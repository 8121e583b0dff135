#pragma once

#include <cstring>
#include <typeinfo>
#include <memory>

#include "brelo/stream/Buffer.h"
#include "brelo/stream/OutputStream.h"

namespace brelo {

// Collects written bytes in a growing array (created on the first non-empty write). The
// length and the block live in the stream's window, which data streams fill directly.
class ByteArrayOutputStream : public OutputStream {
public:
    static constexpr int32_t kInitialCapacity = 32;

    ByteArrayOutputStream() = default;

    using OutputStream::write;
    // Every stored record passes through here a few bytes at a time: the common case of
    // a small write that fits stays inline.
    void write(const uint8_t* data, int32_t offset, int32_t count) override {
        if (count > 0 && count <= kSmallWrite && count <= window.end - window.cursor) {
            uint8_t* target = window.cursor;
            const uint8_t* source = data + offset;
            switch (count) {
                case 2: std::memcpy(target, source, 2); break;
                case 4: std::memcpy(target, source, 4); break;
                case 8: std::memcpy(target, source, 8); break;
                default:
                    for (int32_t i = 0; i < count; ++i) {
                        target[i] = source[i];
                    }
            }
            window.cursor += count;
            return;
        }
        writeSlow(data, offset, count);
    }
    // Only lent by the plain stream: a subclass may guard or change its writes, which the
    // window would bypass.
    OutputWindow* getMemoryWindow() override { return typeid(*this) == typeid(ByteArrayOutputStream) ? &window : nullptr; }

    void allocateBuffer();
    void ensureCapacity(int32_t n);
    // Hands the bytes over; the next write starts a fresh buffer.
    Buffer releaseBuffer();

    uint8_t* getBuffer() const { return buffer.get(); }
    // Without a block the cursor is null as well: the length is 0.
    int32_t getLength() const { return static_cast<int32_t>(window.cursor - buffer.get()); }
    int32_t getCapacity() const { return capacity; }

private:
    static constexpr int32_t kSmallWrite = 16;

    void writeSlow(const uint8_t* data, int32_t offset, int32_t count);

    std::unique_ptr<uint8_t[]> buffer;
    int32_t capacity = kInitialCapacity;
    // Spans the unwritten part of the block; empty while there is no block.
    OutputWindow window;
};

}  // namespace brelo
