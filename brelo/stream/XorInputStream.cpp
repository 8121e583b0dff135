#include "brelo/stream/XorInputStream.h"

#include "brelo/engine/Random.h"

namespace brelo {

XorInputStream::XorInputStream(InputStream* in, uint64_t seed, bool closeIn)
    : FilterInputStream(in, closeIn), seed(seed), random(std::make_unique<Random>(static_cast<int64_t>(seed))) {}

XorInputStream::~XorInputStream() = default;

int32_t XorInputStream::read(uint8_t* buffer, int32_t offset, int32_t length) {
    const int32_t count = in->read(buffer, offset, length);
    uint8_t* bytes = buffer + offset;
    for (int32_t i = 0; i < count; ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] ^ random->next(kKeyBits));
    }
    return count;
}

int64_t XorInputStream::skip(int64_t n) {
    return skipByReading(*this, n);
}

}  // namespace brelo
