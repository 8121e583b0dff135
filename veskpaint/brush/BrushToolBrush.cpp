#include "veskpaint/brush/BrushToolBrush.h"

namespace veskpaint {

BrushToolBrush::BrushToolBrush() : BrushTool(kKindBrush) {}

BrushToolBrush::~BrushToolBrush() = default;

void BrushToolBrush::getToolButtonImageIds(int32_t* normal, int32_t* selected) const {
    *normal = 4;
    *selected = 558;
}

}  // namespace veskpaint
