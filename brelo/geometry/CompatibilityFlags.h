#pragma once

#include <atomic>
#include <cstdint>

namespace brelo {

// Process-wide word of bits that selects the older variants of a few computations while
// content from older versions is drawn or replayed, so that it lands on the same pixels.
// The brush tool writes it; angle normalisation, shader sources and transforms read it.
class CompatibilityFlags {
public:
    // Set while content of a compatibility level below 14 is drawn or replayed.
    static constexpr uint32_t kLegacy = 1;

    CompatibilityFlags() = delete;

    // The word, 0 on first use. It is atomic because drawing threads read it while the
    // main thread may write it.
    static std::atomic<uint32_t>& getInstance();
    // Ends the word's life at engine termination: the next use sees 0 again.
    static void release();

    // The angle in degrees moved into [0, 360). A tiny negative angle rounds to exactly 360,
    // which the legacy variant turns into 0 and the current one keeps.
    static float normalizeAngle(float degrees);
};

}  // namespace brelo
