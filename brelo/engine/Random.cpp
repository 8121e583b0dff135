#include "brelo/engine/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace brelo {

namespace {

constexpr int kStateBits = 48;
constexpr int kMaxBits = 32;
constexpr int kFloatBits = 24;

int64_t currentTimeMilliseconds() {
    const double seconds =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return static_cast<int64_t>(seconds * 1000.0);
}

uint32_t reverseBits(uint32_t value) {
    uint32_t reversed = 0;
    for (int bit = 0; bit < 32; ++bit) {
        reversed = (reversed << 1) | (value & 1u);
        value >>= 1;
    }
    return reversed;
}

}  // namespace

Random::Random() { setSeed(currentTimeMilliseconds()); }

Random::Random(int64_t seedValue) { setSeed(seedValue); }

void Random::setSeed(int64_t seedValue) {
    seed = static_cast<int64_t>((static_cast<uint64_t>(seedValue) & kMask) ^ kMultiplier);
}

int32_t Random::next(int bits) {
    const uint64_t state = (static_cast<uint64_t>(seed) * kMultiplier + kAddend) & kMask;
    seed = static_cast<int64_t>(state);
    bits = std::clamp(bits, 0, kMaxBits);
    if (bits == 0) {
        return 0;
    }
    return static_cast<int32_t>(static_cast<uint32_t>(state >> (kStateBits - bits)));
}

float Random::nextFloat() { return static_cast<float>(next(kFloatBits)) * std::ldexp(1.0f, -kFloatBits); }

int32_t Random::nextInt(int32_t bound) {
    const uint32_t bits = static_cast<uint32_t>(next(kMaxBits));
    if (bound <= 0) {
        return 0;
    }
    return static_cast<int32_t>(bits % static_cast<uint32_t>(bound));
}

float Random::nextReversedFloat() {
    const uint32_t reversed = reverseBits(static_cast<uint32_t>(next(kMaxBits)));
    return static_cast<float>(static_cast<double>(reversed) * std::ldexp(1.0, -kMaxBits));
}

}  // namespace brelo
