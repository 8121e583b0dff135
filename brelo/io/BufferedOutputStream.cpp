#include "brelo/io/BufferedOutputStream.h"

#include <algorithm>
#include <cstring>

namespace brelo {

BufferedOutputStream::BufferedOutputStream(OutputStream* target, int32_t bufferSize, bool closeOut)
    : BufferedOutputStream(weakOf(target), bufferSize, closeOut) {}

BufferedOutputStream::BufferedOutputStream(Weak<OutputStream> target, int32_t bufferSize, bool closeOut)
    : FilterOutputStream(std::move(target), closeOut),
      buffer(std::make_unique<uint8_t[]>(static_cast<size_t>(std::max(bufferSize, 0)))),
      bufferSize(std::max(bufferSize, 0)) {}

void BufferedOutputStream::flush() {
    OutputStream& out = target();
    out.write(buffer.get(), 0, bufferCount);
    bufferCount = 0;
    out.flush();
}

void BufferedOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    if (length >= bufferSize) {
        flush();
        target().write(data, offset, length);
        return;
    }
    if (length <= bufferSize - bufferCount) {
        if (length > 0) {
            std::memcpy(buffer.get() + bufferCount, data + offset, static_cast<size_t>(length));
            bufferCount += length;
        }
        return;
    }
    const int32_t fitting = bufferSize - bufferCount;
    std::memcpy(buffer.get() + bufferCount, data + offset, static_cast<size_t>(fitting));
    bufferCount = bufferSize;
    flush();
    const int32_t rest = length - fitting;
    std::memcpy(buffer.get(), data + offset + fitting, static_cast<size_t>(rest));
    bufferCount = rest;
}

}  // namespace brelo
