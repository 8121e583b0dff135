#include "brelo/util/SecureRandom.h"

#include <algorithm>

namespace brelo {

namespace {

constexpr int kValueBits = 32;

}  // namespace

int32_t SecureRandom::next(int bits) {
    bits = std::clamp(bits, 0, kValueBits);
    if (bits == 0) {
        return 0;
    }
    const auto value = static_cast<uint32_t>(device());
    return static_cast<int32_t>(value >> (kValueBits - bits));
}

void SecureRandom::setSeed(int64_t) {}

}  // namespace brelo
