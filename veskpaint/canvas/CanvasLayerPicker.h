#pragma once

#include "brelo/geometry/Vector.h"

namespace veskpaint {

// The layer selection tool as the Alt + Shift pick of the canvas uses it.
class CanvasLayerPicker {
public:
    virtual ~CanvasLayerPicker() = default;
    virtual void beginPick() = 0;
    // Picks the layer under a canvas-pixel position.
    virtual void pickAt(const brelo::Vector& canvasPosition) = 0;
    // Ends the pick; true when the selection changed.
    virtual bool endPick() = 0;
};

}  // namespace veskpaint
