#include "brelo/io/ByteRleInputStream.h"

#include <algorithm>
#include <cstring>

#include "brelo/engine/Exception.h"

namespace brelo {

ByteRleInputStream::ByteRleInputStream(InputStream* in, bool closeIn)
    : FilterInputStream(in, closeIn), literalBuffer(std::make_unique<uint8_t[]>(kMaxCount)) {}

bool ByteRleInputStream::loadGroup() {
    int32_t literals = 0;
    if (!readCountOrEnd(*in, &literals)) {
        return false;
    }
    if (literals == 0) {
        // The writer never makes such a group: there is no literal to repeat.
        throwEndOfData();
    }
    if (readUpTo(*in, literalBuffer.get(), literals) != literals) {
        throwEndOfData();
    }
    int64_t repeats = 0;
    int32_t count = 0;
    do {
        count = readCount(*in);
        repeats += count;
    } while (count == kMaxCount);
    literalCount = literals;
    repeatTotal = repeats;
    fillByte = literalBuffer[literals - 1];
    groupPos = 0;
    return true;
}

int32_t ByteRleInputStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    int32_t delivered = 0;
    while (delivered < length) {
        if (groupPos == literalCount + repeatTotal && !loadGroup()) {
            return delivered == 0 ? -1 : delivered;
        }
        if (groupPos < literalCount) {
            const auto n = static_cast<int32_t>(std::min<int64_t>(literalCount - groupPos, length - delivered));
            if (buffer != nullptr) {
                std::memcpy(buffer + offset + delivered, literalBuffer.get() + groupPos, static_cast<size_t>(n));
            }
            groupPos += n;
            delivered += n;
            continue;
        }
        const auto n = static_cast<int32_t>(std::min<int64_t>(literalCount + repeatTotal - groupPos, length - delivered));
        if (buffer != nullptr) {
            std::memset(buffer + offset + delivered, fillByte, static_cast<size_t>(n));
        }
        groupPos += n;
        delivered += n;
    }
    return delivered;
}

int64_t ByteRleInputStream::skip(int64_t n) {
    return read(nullptr, 0, static_cast<int32_t>(n));
}

}  // namespace brelo
