#pragma once

#include <cstdint>

#include "brelo/ui/layout/StraightLayout.h"

namespace brelo {

// A row of children.
class HorizontalLayout : public StraightLayout {
public:
    HorizontalLayout() = default;
    explicit HorizontalLayout(int32_t id) : StraightLayout(id) {}
    ~HorizontalLayout() override;

    Vector getShareTotals(const Vector& weightSums) const override;
    Vector getShareSpace(const Vector& contentSize, const Vector& fixedSums, const Vector& naturalSums) const override;
    Vector getMainAxisPart(const Vector& value) const override;
    Vector getCellSize(const Component* child, const LayoutInfo* info, const Vector& outer,
                       const Vector& contentSize) const override;
    Vector getAdvance(const Component* child, const LayoutInfo* info, const Vector& cellSize) const override;
    bool isSuitableLayoutInfo(const LayoutInfo* info) const override;
};

}  // namespace brelo
