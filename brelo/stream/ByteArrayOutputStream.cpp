#include "brelo/stream/ByteArrayOutputStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace brelo {

void ByteArrayOutputStream::allocateBuffer() {
    if (!buffer) {
        buffer.reset(new uint8_t[static_cast<size_t>(capacity)]());
        window = OutputWindow{buffer.get(), buffer.get() + capacity};
    }
}

void ByteArrayOutputStream::ensureCapacity(int32_t n) {
    allocateBuffer();
    if (n <= capacity) {
        return;
    }
    const int64_t doubled = static_cast<int64_t>(capacity) * 2;
    const int64_t grown = std::min<int64_t>(std::max<int64_t>(n, doubled), std::numeric_limits<int32_t>::max());
    // Bytes beyond the written length are never read: the grown block is not cleared first.
    const int32_t length = getLength();
    std::unique_ptr<uint8_t[]> larger(new uint8_t[static_cast<size_t>(grown)]);
    std::memcpy(larger.get(), buffer.get(), static_cast<size_t>(length));
    buffer = std::move(larger);
    capacity = static_cast<int32_t>(grown);
    window = OutputWindow{buffer.get() + length, buffer.get() + capacity};
}

void ByteArrayOutputStream::writeSlow(const uint8_t* data, int32_t offset, int32_t count) {
    if (count <= 0) {
        return;
    }
    const int64_t needed = static_cast<int64_t>(getLength()) + count;
    if (needed > std::numeric_limits<int32_t>::max()) {
        throw std::bad_alloc();
    }
    ensureCapacity(static_cast<int32_t>(needed));
    std::memcpy(window.cursor, data + offset, static_cast<size_t>(count));
    window.cursor += count;
}

Buffer ByteArrayOutputStream::releaseBuffer() {
    allocateBuffer();
    const auto length = static_cast<uint64_t>(getLength());
    Buffer released(std::move(buffer), length);
    capacity = kInitialCapacity;
    window = OutputWindow();
    return released;
}

}  // namespace brelo
