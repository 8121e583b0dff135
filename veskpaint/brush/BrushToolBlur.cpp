#include "veskpaint/brush/BrushToolBlur.h"

#include <algorithm>

namespace veskpaint {

BrushToolBlur::BrushToolBlur() : BrushTool(kKindBlur) {}

BrushToolBlur::~BrushToolBlur() = default;

void BrushToolBlur::getToolButtonImageIds(int32_t* normal, int32_t* selected) const {
    *normal = 17;
    *selected = 574;
}

// Curve, rounded-rectangle, speech-bubble and arrow figures are drawn from their own points.
bool BrushToolBlur::getIsTouchInterpolated() const {
    const int32_t mode = getDrawingModeType();
    return mode != 6 && mode != 9 && mode != 10 && mode != 11;
}

float BrushToolBlur::calculateTouchInterpolationStep(bool selectionActive, float thickness, float maxThickness) {
    (void)selectionActive;
    if (thickness > maxThickness) {
        return 1.0f;
    }
    return std::max(1.0f, std::min(maxThickness, maxThickness + 1.0f - thickness));
}

float BrushToolBlur::getTouchInterpolationStep(bool selectionActive, float thickness, float maxThickness) const {
    if (!available) {
        return 0.0f;
    }
    return calculateTouchInterpolationStep(selectionActive, thickness, maxThickness);
}

}  // namespace veskpaint
