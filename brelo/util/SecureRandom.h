#pragma once

#include <cstdint>
#include <random>

#include "brelo/engine/Random.h"

namespace brelo {

// A Random whose bits come from the system's cryptographically secure generator; it has
// no sequence to seed. It lives beside its base rather than with the other system
// services, which sit below the geometry library.
class SecureRandom : public Random {
public:
    SecureRandom() = default;

    // The high bits of a fresh 32-bit value: non-negative below 32 bits; bits outside
    // 1..32 are clamped as in Random, 0 giving 0.
    int32_t next(int bits) override;
    void setSeed(int64_t seed) override;

private:
    std::random_device device;
};

}  // namespace brelo
