#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

// The 64-bit key of one GLSL program: bits 0-9 the kind (the class that writes it), the
// higher bits the variants of its source.
class ShaderId {
public:
    static constexpr uint64_t kKindMask = 0x3FFULL;
    // The neutral value of the 6-bit field at bits 18-23 that plain types carry.
    static constexpr uint64_t kNeutralVariantBits = 0xFC0000ULL;
    static constexpr uint64_t kPlainTypeHighBitsMask = 0xFULL << 60;
    static constexpr uint64_t kResamplingBit = 1ULL << 60;

    ShaderId() = default;
    // The id of a plain type number.
    ShaderId(int32_t type);
    ShaderId(const ShaderId&) = default;
    ShaderId& operator=(const ShaderId&) = default;
    virtual ~ShaderId() = default;

    // An id composed by the caller: kind, neutral bits and variant bits.
    static ShaderId fromValue(uint64_t value);

    uint64_t getValue() const { return value; }
    int32_t getKind() const { return static_cast<int32_t>(value & kKindMask); }
    // "%016llx".
    String toString() const;

    bool operator==(const ShaderId& other) const { return value == other.value; }

private:
    uint64_t value = 0;
};

}  // namespace brelo
