#include "brelo/ui/layout/FrameLayout.h"

#include "brelo/geometry/Rectangle.h"
#include "brelo/ui/layout/FrameLayoutInfo.h"

namespace brelo {

FrameLayout::~FrameLayout() = default;

bool FrameLayout::isSuitableLayoutInfo(const LayoutInfo* info) const {
    return dynamic_cast<const FrameLayoutInfo*>(info) != nullptr;
}

void FrameLayout::layoutSubComponents() {
    const int count = getChildCount();
    if (count == 0) {
        return;
    }
    const Vector content = getContentSize();
    for (int i = 0; i < count; ++i) {
        Component* child = getChild(i).get();
        const LayoutInfo* info = getLayoutInfo(child);
        if (child == nullptr || !usesLayoutInfo(info)) {
            continue;
        }
        // Each child's own share is its total, so any share fills the content length.
        const Vector totals(LayoutInfo::isSpecified(info->getWidthPercent()) ? info->getWidthPercent() : 0.0f,
                            LayoutInfo::isSpecified(info->getHeightPercent()) ? info->getHeightPercent() : 0.0f);
        const Vector outer = getChildOuterSize(child, info, content, content, totals);
        child->setSize(getChildSize(child, info, outer), true);
    }
    const Rectangle cell(0.0f, 0.0f, content.x, content.y);
    for (int i = 0; i < count; ++i) {
        Component* child = getChild(i).get();
        const LayoutInfo* info = getLayoutInfo(child);
        if (child != nullptr && usesLayoutInfo(info)) {
            placeChild(child, info, cell);
        }
    }
    Control::layoutSubComponents();
}

}  // namespace brelo
