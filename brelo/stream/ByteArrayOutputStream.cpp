#include "brelo/stream/ByteArrayOutputStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace brelo {

void ByteArrayOutputStream::allocateBuffer() {
    if (!buffer) {
        buffer.reset(new uint8_t[static_cast<size_t>(capacity)]());
        window = OutputWindow{buffer.get(), 0, capacity};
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
    std::unique_ptr<uint8_t[]> larger(new uint8_t[static_cast<size_t>(grown)]);
    std::memcpy(larger.get(), buffer.get(), static_cast<size_t>(window.length));
    buffer = std::move(larger);
    capacity = static_cast<int32_t>(grown);
    window.data = buffer.get();
    window.limit = capacity;
}

void ByteArrayOutputStream::writeSlow(const uint8_t* data, int32_t offset, int32_t count) {
    if (count <= 0) {
        return;
    }
    const int64_t needed = static_cast<int64_t>(window.length) + count;
    if (needed > std::numeric_limits<int32_t>::max()) {
        throw std::bad_alloc();
    }
    ensureCapacity(static_cast<int32_t>(needed));
    std::memcpy(buffer.get() + window.length, data + offset, static_cast<size_t>(count));
    window.length = static_cast<int32_t>(needed);
}

Buffer ByteArrayOutputStream::releaseBuffer() {
    allocateBuffer();
    Buffer released(std::move(buffer), static_cast<uint64_t>(window.length));
    capacity = kInitialCapacity;
    window = OutputWindow();
    return released;
}

}  // namespace brelo
