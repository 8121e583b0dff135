#pragma once

#include <cstdint>

namespace veskpaint {

// Compose-key bits that layer drawing sets beside the compose shader's own fields.
struct LayerComposeKey {
    static constexpr int32_t kColorModeShift = 24;
    static constexpr uint64_t kColorModeBits = 0xFULL << kColorModeShift;
    static constexpr int32_t kPatternOptionShift = 28;
    static constexpr uint64_t kPatternOptionBits = 0x1FULL << kPatternOptionShift;
    static constexpr uint64_t kNoAlphaMaskBit = 1ULL << 42;
    static constexpr uint64_t kOpaqueFormatBit = 1ULL << 43;
    static constexpr uint64_t kFetchBit = 1ULL << 51;
    static constexpr uint64_t kFlagCBit = 1ULL << 52;
    static constexpr uint64_t kFlagEBit = 1ULL << 56;
    static constexpr uint64_t kKindBits = 0x3FFULL;
    static constexpr uint64_t kTopBits = 0xFULL << 60;
    // Kind 0 with no stroke merged.
    static constexpr uint64_t kBase = 0xFC0000ULL;

    static uint64_t withBit(uint64_t key, uint64_t bit, bool on) { return on ? (key | bit) : (key & ~bit); }
    // Bits 10-17 for a layer operator: its compose blend type, or the pattern fields.
    static uint64_t blendBitsOf(int32_t op);
};

}  // namespace veskpaint
