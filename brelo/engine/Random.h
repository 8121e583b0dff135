#pragma once

#include <cstdint>

namespace brelo {

// Deterministic 48-bit linear congruential generator: a fixed seed reproduces the same
// sequence, which effects and scrambled streams rely on. next and setSeed are virtual so
// that a derived generator can draw from another source.
class Random {
public:
    static constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
    static constexpr uint64_t kAddend = 0xBULL;
    static constexpr uint64_t kMask = 0xFFFFFFFFFFFFULL;

    // Seeded from the clock in milliseconds.
    Random();
    explicit Random(int64_t seed);

    // The top bits of the next state, bits in 1..32 (others are clamped to 0..32; 0 gives 0).
    virtual int32_t next(int bits);
    virtual ~Random() = default;
    virtual void setSeed(int64_t seed);

    // In [0, 1), from 24 bits.
    float nextFloat();
    // next(32) as unsigned modulo bound; a bound of 0 or less gives 0.
    int32_t nextInt(int32_t bound);
    // next(32) with its bits reversed, scaled into [0, 1].
    float nextReversedFloat();

private:
    int64_t seed = 0;
};

}  // namespace brelo
