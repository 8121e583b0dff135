#include "brelo/stream/ByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace brelo {

int32_t ByteArrayInputStream::readSlow(uint8_t* buffer, int32_t offset, int32_t length) {
    if (length == 0) {
        return 0;
    }
    if (window.data == nullptr || window.position >= count || length < 0) {
        return -1;
    }
    const int32_t n = std::min(length, count - window.position);
    std::memcpy(buffer + offset, window.data + window.position, static_cast<size_t>(n));
    window.position += n;
    return n;
}

int32_t ByteArrayInputStream::read() {
    if (window.data == nullptr || window.position >= count) {
        return -1;
    }
    return window.data[window.position++];
}

int64_t ByteArrayInputStream::skip(int64_t n) {
    if (n < 0) {
        return 0;
    }
    const int64_t skipped = std::min<int64_t>(n, count - window.position);
    window.position += static_cast<int32_t>(skipped);
    return skipped;
}

}  // namespace brelo
