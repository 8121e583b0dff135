#pragma once

#include <cstdint>
#include <string>

namespace brelo {

// The interpolation kernels of the resampling programs: their GLSL function "kernel", their
// footprint per axis and the radius the sample estimates use.
class ResamplingKernel {
public:
    static constexpr int32_t kBilinear = 0;
    static constexpr int32_t kBicubic = 1;
    static constexpr int32_t kLanczos2 = 2;
    static constexpr int32_t kLanczos3 = 3;
    static constexpr int32_t kNone = 4;
    // The text of the std::out_of_range that every look-up of the resampling tables throws
    // for a number without an entry; callers match on it.
    static constexpr const char* kMissingKeyText = "invalid unordered_map<K, T> key";

    // Empty for kNone; std::out_of_range for a value that is no kernel.
    static const std::string& getSource(int32_t kernel);
    // Taps per axis; 1 for kNone.
    static int32_t getTapCount(int32_t kernel);
    // std::out_of_range for kNone, which has no radius, and for a value that is no kernel.
    static int32_t getEstimateRadius(int32_t kernel);
};

}  // namespace brelo
