#include "brelo/stream/XorOutputStream.h"

#include "brelo/engine/Random.h"
#include "brelo/stream/XorInputStream.h"

namespace brelo {

XorOutputStream::XorOutputStream(OutputStream* target, uint64_t seed, bool closeOut)
    : FilterOutputStream(weakOf(target), closeOut),
      seed(seed),
      random(std::make_unique<Random>(static_cast<int64_t>(seed))) {}

XorOutputStream::XorOutputStream(std::unique_ptr<OutputStream> target, uint64_t seed)
    : FilterOutputStream(std::move(target)), seed(seed), random(std::make_unique<Random>(static_cast<int64_t>(seed))) {}

XorOutputStream::~XorOutputStream() = default;

void XorOutputStream::writeScrambled(OutputStream& out, int32_t b) {
    // A byte the target refuses does not consume its key byte.
    const Random before = *random;
    try {
        out.write((b ^ random->next(XorInputStream::kKeyBits)) & 0xFF);
    } catch (...) {
        *random = before;
        throw;
    }
}

void XorOutputStream::write(int32_t b) {
    writeScrambled(target(), b);
}

void XorOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    OutputStream& out = target();
    const uint8_t* bytes = data + offset;
    for (int32_t i = 0; i < length; ++i) {
        writeScrambled(out, bytes[i]);
    }
}

}  // namespace brelo
