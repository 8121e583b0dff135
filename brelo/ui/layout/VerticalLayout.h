#pragma once

#include <cstdint>

#include "brelo/ui/layout/StraightLayout.h"

namespace brelo {

// A column of children.
class VerticalLayout : public StraightLayout {
public:
    VerticalLayout() = default;
    explicit VerticalLayout(int32_t id) : StraightLayout(id) {}
    ~VerticalLayout() override;

    Vector getShareTotals(const Vector& weightSums) const override;
    Vector getShareSpace(const Vector& contentSize, const Vector& fixedSums, const Vector& naturalSums) const override;
    Vector getMainAxisPart(const Vector& value) const override;
    Vector getCellSize(const Component* child, const LayoutInfo* info, const Vector& outer,
                       const Vector& contentSize) const override;
    Vector getAdvance(const Component* child, const LayoutInfo* info, const Vector& cellSize) const override;
    bool isSuitableLayoutInfo(const LayoutInfo* info) const override;
};

}  // namespace brelo
