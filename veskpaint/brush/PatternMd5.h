#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace veskpaint {

// The identity of a pattern image: the 16 raw bytes of its MD5.
using PatternMd5 = std::array<uint8_t, 16>;

struct PatternMd5Hash {
    size_t operator()(const PatternMd5& key) const noexcept {
        // The bytes are already a digest: folding its two halves spreads as well as any hash.
        uint64_t low = 0;
        uint64_t high = 0;
        std::memcpy(&low, key.data(), sizeof(low));
        std::memcpy(&high, key.data() + sizeof(low), sizeof(high));
        return static_cast<size_t>(low ^ (high * 0x9e3779b97f4a7c15ULL));
    }
};

inline PatternMd5 toPatternMd5(const uint8_t* bytes) {
    PatternMd5 key{};
    std::memcpy(key.data(), bytes, key.size());
    return key;
}

}  // namespace veskpaint
