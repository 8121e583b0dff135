#include "brelo/ui/layout/VerticalLayout.h"

#include <algorithm>

#include "brelo/ui/layout/VerticalLayoutInfo.h"

namespace brelo {

VerticalLayout::~VerticalLayout() = default;

Vector VerticalLayout::getShareTotals(const Vector& weightSums) const {
    return {1.0f, weightSums.y};
}

Vector VerticalLayout::getShareSpace(const Vector& contentSize, const Vector& fixedSums,
                                     const Vector& naturalSums) const {
    return {contentSize.x, std::max(0.0f, contentSize.y - fixedSums.y - naturalSums.y)};
}

Vector VerticalLayout::getMainAxisPart(const Vector& value) const {
    return {0.0f, value.y};
}

Vector VerticalLayout::getCellSize(const Component* child, const LayoutInfo* info, const Vector& outer,
                                   const Vector& contentSize) const {
    if (child == nullptr || info == nullptr) {
        return outer;
    }
    return {contentSize.x, outer.y};
}

Vector VerticalLayout::getAdvance(const Component* child, const LayoutInfo* info, const Vector& cellSize) const {
    if (child == nullptr || info == nullptr) {
        return {};
    }
    return {0.0f, cellSize.y};
}

bool VerticalLayout::isSuitableLayoutInfo(const LayoutInfo* info) const {
    return dynamic_cast<const VerticalLayoutInfo*>(info) != nullptr;
}

}  // namespace brelo
