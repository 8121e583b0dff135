#pragma once

#include <cstdint>

namespace veskpaint {

// The distance passes' working record: a float map of squared distances to an edge, written
// out as RGBA pixels whose R, G, B hold the distance in 24-bit fixed point with 8 fraction bits.
struct DistanceMapBuffer {
    static constexpr int32_t kOffsetEncoding = 1;
    static constexpr int32_t kSignInAlphaEncoding = 2;

    // Unsigned distances, opaque pixels.
    void writeDistancePixels();
    // Distances that are negative on one side of the edge: offset by 32,768 (encoding 1) or
    // with the sign in alpha (encoding 2); other encodings write nothing.
    void writeSignedDistancePixels(int32_t encoding);

    int32_t width = 0;
    int32_t height = 0;
    const float* distances = nullptr;
    uint8_t* output = nullptr;
};

}  // namespace veskpaint
