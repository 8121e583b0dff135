#include "veskpaint/tool/SpecialStrokeCopyInfo.h"

namespace veskpaint {

SpecialStrokeCopyInfo::SpecialStrokeCopyInfo(bool mirrored, const std::vector<brelo::Vector>& copyPoints,
                                             const brelo::Vector& canvasSize, float margin,
                                             brelo::Rectangle* collectingArea)
    : isMirrored(mirrored), points(copyPoints) {
    for (const brelo::Vector& p : points) {
        area.unionWithPoint(p);
    }
    if (area.state == brelo::Rectangle::kStateNormal) {
        area.expand(margin);
    }
    brelo::Rectangle canvas(0.0f, 0.0f, canvasSize.x, canvasSize.y);
    if (canvas.width < 0.0f) {
        canvas.x = canvas.width;
        canvas.width = -canvas.width;
    }
    if (canvas.height < 0.0f) {
        canvas.y = canvas.height;
        canvas.height = -canvas.height;
    }
    area.intersectWithIncludingEdges(canvas);
    area.roundOut();
    if (collectingArea != nullptr) {
        collectingArea->unionWith(area);
    }
}

}  // namespace veskpaint
