#pragma once

#include <memory>

#include "brelo/stream/FilterInputStream.h"

namespace brelo {

class Random;

// Undoes XorOutputStream: every byte read is combined with the low 8 bits of the next
// 32-bit draw of a generator seeded with `seed`. Only bytes actually read consume the key,
// so the split of the reads does not matter.
class XorInputStream : public FilterInputStream {
public:
    // Bits drawn from the generator for each byte; XorOutputStream draws the same to scramble.
    static constexpr int kKeyBits = 32;

    XorInputStream(InputStream* in, uint64_t seed, bool closeIn);
    ~XorInputStream() override;

    using FilterInputStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    // Reads (and so unscrambles) up to a buffer of bytes; the end of the data counts as n.
    int64_t skip(int64_t n) override;

    uint64_t getSeed() const { return seed; }

private:
    uint64_t seed = 0;
    std::unique_ptr<Random> random;
};

}  // namespace brelo
