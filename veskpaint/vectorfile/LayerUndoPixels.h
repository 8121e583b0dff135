#pragma once

#include <cstdint>
#include <memory>

#include "brelo/geometry/Rectangle.h"
#include "brelo/image/PlainImageInner.h"

namespace veskpaint {

class Layer;

// Pixel transfers between layers and undo records: areas in top-left canvas coordinates,
// image rows from the bottom, as the undo cache stores them.
class LayerUndoPixels {
public:
    // The clear colour that a difference record's transparent pixels are normalised to.
    static constexpr uint32_t kTransparentWhite = 0x00FFFFFFu;

    static std::unique_ptr<brelo::PlainImageInner<true>> readArea(Layer* layer, const brelo::Rectangle& area);
    static void writeArea(Layer* layer, int32_t x, int32_t y, const brelo::PlainImageInner<true>& image);
    // The layer's pixels of the area become themselves exclusive-or the difference, with
    // transparent pixels taken as transparent white first: applying a difference twice
    // gives back the first state.
    static void applyDifference(Layer* layer, int32_t x, int32_t y, const brelo::PlainImageInner<true>& difference);
    // now becomes the difference between now and before, transparent pixels taken as
    // transparent white.
    static void makeDifference(brelo::PlainImageInner<true>& now, const brelo::PlainImageInner<true>& before);
    static void mirror(Layer* layer, bool horizontal);
    // Colour channels for layers, the mask for the selection layer.
    static void invertColor(Layer* layer);
    static void reverseRows(brelo::PlainImageInner<true>& image);

private:
    static void afterWrite(Layer* layer, const brelo::Rectangle& area);
};

}  // namespace veskpaint
