#include "brelo/stream/ByteArrayInputStream.h"

#include <algorithm>
#include <cstring>

namespace brelo {

ByteArrayInputStream::ByteArrayInputStream(const uint8_t* data, int32_t length) : data(data), count(length) {
    if (data != nullptr && length > 0) {
        window = InputWindow{data, data + length};
    }
}

void ByteArrayInputStream::setPos(int32_t pos) {
    // The window never reaches outside the data; a position outside it detaches the
    // position from the window, as reads there find nothing anyway.
    if (window.end != nullptr && pos >= 0 && pos <= count) {
        window.cursor = data + pos;
        return;
    }
    if (window.end != nullptr) {
        window = InputWindow();
    }
    detachedPos = pos;
}

void ByteArrayInputStream::close() {
    detachedPos = getPos();
    window = InputWindow();
    data = nullptr;
}

int32_t ByteArrayInputStream::readSlow(uint8_t* buffer, int32_t offset, int32_t length) {
    if (length == 0) {
        return 0;
    }
    const int32_t pos = getPos();
    if (data == nullptr || pos >= count || length < 0) {
        return -1;
    }
    const int32_t n = std::min(length, count - pos);
    std::memcpy(buffer + offset, data + pos, static_cast<size_t>(n));
    setPos(pos + n);
    return n;
}

int32_t ByteArrayInputStream::read() {
    if (window.cursor < window.end) {
        return *window.cursor++;
    }
    const int32_t pos = getPos();
    if (data == nullptr || pos >= count) {
        return -1;
    }
    setPos(pos + 1);
    return data[pos];
}

int64_t ByteArrayInputStream::skip(int64_t n) {
    if (n < 0) {
        return 0;
    }
    const int32_t pos = getPos();
    const int64_t skipped = std::min<int64_t>(n, count - pos);
    setPos(pos + static_cast<int32_t>(skipped));
    return skipped;
}

}  // namespace brelo
