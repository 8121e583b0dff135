#pragma once

#include <cstdint>

#include "brelo/image/PlainImageInner.h"

namespace veskpaint {

// The difference records of the undo cache. Layers read, write, flip and invert their own
// pixels and apply a difference themselves; making one is the recorder's alone.
class LayerUndoPixels {
public:
    // The clear colour that a difference record's transparent pixels are normalised to.
    static constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

    // now becomes the difference between now and before, transparent pixels taken as
    // transparent white: applying it twice gives back the first state.
    static void makeDifference(brelo::PlainImageInner<true>& now, const brelo::PlainImageInner<true>& before);
};

}  // namespace veskpaint
