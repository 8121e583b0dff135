#include "brelo/gl/ShaderId.h"

#include <cstdio>

namespace brelo {

namespace {
constexpr int32_t kFirstResamplingType = 30;
constexpr int32_t kLastResamplingType = 32;
}  // namespace

ShaderId::ShaderId(int32_t type) {
    value = static_cast<uint64_t>(static_cast<int64_t>(type)) & ~kPlainTypeHighBitsMask;
    value |= kNeutralVariantBits;
    if (type >= kFirstResamplingType && type <= kLastResamplingType) {
        value |= kResamplingBit;
    }
}

ShaderId ShaderId::fromValue(uint64_t raw) {
    ShaderId id;
    id.value = raw;
    return id;
}

String ShaderId::toString() const {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return String(text);
}

}  // namespace brelo
