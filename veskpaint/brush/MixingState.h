#pragma once

#include <array>
#include <cstdint>

#include "brelo/geometry/Vector.h"

namespace veskpaint {

// The colour a mixing brush carries from stamp to stamp for one symmetry copy of a stroke,
// and what it last picked up from the canvas. Channels are in the order of the 32-bit
// colours (low byte first); carried channels are premultiplied, 0..65025.
struct MixingState {
    std::array<uint32_t, 3> carriedColor{};
    uint32_t carriedAlpha = 0;
    bool hasCarriedColor = false;
    std::array<uint32_t, 3> pickedColor{};
    uint32_t pickedAlpha = 0;
    bool hasPickedColor = false;
    bool hasStampTransform = false;
    // Projective map (row-major 3 x 3) from the canvas to the last stamp's texture square.
    std::array<double, 9> stampTransform{};
    bool hasPreviousCenter = false;
    brelo::Vector previousCenter;
};

}  // namespace veskpaint
