#pragma once

#include <cstdint>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace veskpaint {

// One symmetry copy of a piece of a special-tool stroke: its points, whether it is a mirror
// image, the canvas area drawing it may change and how far the mode has drawn it.
struct SpecialStrokeCopyInfo {
    // The area is the points' box grown by margin (the brush radius), cut to the canvas and
    // widened to whole pixels; collectingArea, when given, is united with it.
    SpecialStrokeCopyInfo(bool mirrored, const std::vector<brelo::Vector>& copyPoints, const brelo::Vector& canvasSize,
                          float margin, brelo::Rectangle* collectingArea);

    // Index in points of the last point already drawn; -1 before the first.
    int32_t lastDrawnIndex = -1;
    bool isMirrored = false;
    brelo::Rectangle area;
    std::vector<brelo::Vector> points;
};

}  // namespace veskpaint
