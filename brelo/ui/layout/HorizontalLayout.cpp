#include "brelo/ui/layout/HorizontalLayout.h"

#include <algorithm>

#include "brelo/ui/layout/HorizontalLayoutInfo.h"

namespace brelo {

HorizontalLayout::~HorizontalLayout() = default;

Vector HorizontalLayout::getShareTotals(const Vector& weightSums) const {
    return {weightSums.x, 1.0f};
}

Vector HorizontalLayout::getShareSpace(const Vector& contentSize, const Vector& fixedSums,
                                       const Vector& naturalSums) const {
    return {std::max(0.0f, contentSize.x - fixedSums.x - naturalSums.x), contentSize.y};
}

Vector HorizontalLayout::getMainAxisPart(const Vector& value) const {
    return {value.x, 0.0f};
}

Vector HorizontalLayout::getCellSize(const Component* child, const LayoutInfo* info, const Vector& outer,
                                     const Vector& contentSize) const {
    if (child == nullptr || info == nullptr) {
        return outer;
    }
    return {outer.x, contentSize.y};
}

Vector HorizontalLayout::getAdvance(const Component* child, const LayoutInfo* info, const Vector& cellSize) const {
    if (child == nullptr || info == nullptr) {
        return {};
    }
    return {cellSize.x, 0.0f};
}

bool HorizontalLayout::isSuitableLayoutInfo(const LayoutInfo* info) const {
    return dynamic_cast<const HorizontalLayoutInfo*>(info) != nullptr;
}

}  // namespace brelo
