#include "brelo/ui/layout/StraightLayout.h"

#include "brelo/geometry/Rectangle.h"
#include "brelo/ui/layout/StraightLayoutInfo.h"

namespace brelo {

StraightLayout::~StraightLayout() = default;

bool StraightLayout::isSuitableLayoutInfo(const LayoutInfo* info) const {
    return dynamic_cast<const StraightLayoutInfo*>(info) != nullptr;
}

bool StraightLayout::usesLayoutInfo(const LayoutInfo* info) const {
    return dynamic_cast<const StraightLayoutInfo*>(info) != nullptr;
}

void StraightLayout::layoutSubComponents() {
    const int count = getChildCount();
    if (count == 0) {
        return;
    }
    const Vector content = getContentSize();
    Vector fixed;
    Vector weights;
    Vector natural;
    sumChildSizes(&fixed, &weights, &natural);
    const Vector totals = getShareTotals(weights);
    const Vector space = getShareSpace(content, fixed, natural);

    OuterSizes outerSizes;
    Vector shareSum;
    for (int i = 0; i < count; ++i) {
        const Component* child = getChild(i).get();
        const LayoutInfo* info = getLayoutInfo(child);
        if (child == nullptr || !usesLayoutInfo(info)) {
            continue;
        }
        const Vector outer = getChildOuterSize(child, info, content, space, totals);
        outerSizes[child] = outer;
        if (LayoutInfo::isSpecified(info->getWidthPercent())) {
            shareSum.x += outer.x;
        }
        if (LayoutInfo::isSpecified(info->getHeightPercent())) {
            shareSum.y += outer.y;
        }
    }
    // Limits can raise share children above the space they share; across the axis the
    // remaining length is the whole content and never short.
    shrinkShareChildren(space - getMainAxisPart(shareSum), outerSizes);

    Vector cursor;
    for (int i = 0; i < count; ++i) {
        Component* child = getChild(i).get();
        const LayoutInfo* info = getLayoutInfo(child);
        if (child == nullptr || !usesLayoutInfo(info)) {
            continue;
        }
        const Vector outer = outerSizes[child];
        child->setSize(getChildSize(child, info, outer), true);
        const Vector cellSize = getCellSize(child, info, outer, content);
        Rectangle cell(cursor.x, cursor.y, cellSize.x, cellSize.y);
        if (cell.width < 0.0f) {
            cell.x += cell.width;
            cell.width = -cell.width;
        }
        if (cell.height < 0.0f) {
            cell.y += cell.height;
            cell.height = -cell.height;
        }
        placeChild(child, info, cell);
        cursor += getAdvance(child, info, cellSize);
    }
    Control::layoutSubComponents();
}

}  // namespace brelo
