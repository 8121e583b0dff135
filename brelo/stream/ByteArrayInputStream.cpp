#include "brelo/stream/ByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace brelo {

int32_t ByteArrayInputStream::readSlow(uint8_t* buffer, int32_t offset, int32_t length) {
    if (length == 0) {
        return 0;
    }
    if (data == nullptr || pos >= count || length < 0) {
        return -1;
    }
    const int32_t n = std::min(length, count - pos);
    std::memcpy(buffer + offset, data + pos, static_cast<size_t>(n));
    pos += n;
    return n;
}

int32_t ByteArrayInputStream::read() {
    if (data == nullptr || pos >= count) {
        return -1;
    }
    return data[pos++];
}

int64_t ByteArrayInputStream::skip(int64_t n) {
    if (n < 0) {
        return 0;
    }
    const int64_t skipped = std::min<int64_t>(n, count - pos);
    pos += static_cast<int32_t>(skipped);
    return skipped;
}

}  // namespace brelo
