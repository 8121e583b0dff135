#pragma once

#include <cstdint>

#include "brelo/geometry/Vector.h"

namespace veskpaint {

class Canvas;

// The canvas control's geometry (zoom, position, rotation, size) in one quarter-turn
// orientation, with the size of the frame it lies in for that orientation.
struct CanvasTransformState {
    float zoom = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    int32_t quarterTurns = 0;
    float frameWidth = 0.0f;
    float frameHeight = 0.0f;

    static void interpolate(float t, const CanvasTransformState& from, const CanvasTransformState& to,
                            CanvasTransformState* out);
    void applyToCanvas(Canvas* canvas) const;
    // Re-expresses the rectangle in another orientation whose frame has the given size.
    void changeQuarterTurns(const brelo::Vector& targetFrame, int32_t target);
};

}  // namespace veskpaint
