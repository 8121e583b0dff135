#include "veskpaint/brush/BrushToolEraser.h"

namespace veskpaint {

BrushToolEraser::BrushToolEraser() : BrushTool(kKindEraser) {}

BrushToolEraser::~BrushToolEraser() = default;

void BrushToolEraser::getToolButtonImageIds(int32_t* normal, int32_t* selected) const {
    *normal = 9;
    *selected = 566;
}

}  // namespace veskpaint
