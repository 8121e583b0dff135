#include "veskpaint/brush/BrushToolSmudge.h"

namespace veskpaint {

BrushToolSmudge::BrushToolSmudge() : BrushTool(kKindSmudge) {}

BrushToolSmudge::~BrushToolSmudge() = default;

void BrushToolSmudge::getToolButtonImageIds(int32_t* normal, int32_t* selected) const {
    *normal = 16;
    *selected = 573;
}

}  // namespace veskpaint
