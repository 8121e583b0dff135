#pragma once

#include <memory>

#include "brelo/stream/FilterOutputStream.h"

namespace brelo {

class Random;

// Scrambles every byte written by XOR with the low 8 bits of the next 32-bit draw of a
// generator seeded with `seed`; XorInputStream with the same seed restores the bytes. The
// target receives one byte at a time: wrap a buffering target when volume matters.
class XorOutputStream : public FilterOutputStream {
public:
    XorOutputStream(OutputStream* target, uint64_t seed, bool closeOut);
    XorOutputStream(std::unique_ptr<OutputStream> target, uint64_t seed);
    ~XorOutputStream() override;

    using FilterOutputStream::write;
    void write(int32_t b) override;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;

    uint64_t getSeed() const { return seed; }

private:
    void writeScrambled(OutputStream& out, int32_t b);

    uint64_t seed = 0;
    std::unique_ptr<Random> random;
};

}  // namespace brelo
