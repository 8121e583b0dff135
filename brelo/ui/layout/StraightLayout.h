#pragma once

#include <cstdint>

#include "brelo/ui/layout/Layout.h"

namespace brelo {

// Places its children one after the other along one axis, in child order, packed from the
// start; the space fixed and naturally sized children leave is shared among the children
// that ask for a share, by weight. Across the axis every child's cell spans the content.
// The subclasses only answer which axis is the main one.
class StraightLayout : public Layout {
public:
    StraightLayout() = default;
    explicit StraightLayout(int32_t id) : Layout(id) {}
    ~StraightLayout() override;

    // The divisors of the shares per axis: the weight sum along the axis, 1 across it.
    virtual Vector getShareTotals(const Vector& weightSums) const = 0;
    // The length left for shares along the axis; the content length across it.
    virtual Vector getShareSpace(const Vector& contentSize, const Vector& fixedSums,
                                 const Vector& naturalSums) const = 0;
    virtual Vector getMainAxisPart(const Vector& value) const = 0;
    virtual Vector getCellSize(const Component* child, const LayoutInfo* info, const Vector& outer,
                               const Vector& contentSize) const = 0;
    virtual Vector getAdvance(const Component* child, const LayoutInfo* info, const Vector& cellSize) const = 0;

    void layoutSubComponents() override;
    bool isSuitableLayoutInfo(const LayoutInfo* info) const override;

protected:
    bool usesLayoutInfo(const LayoutInfo* info) const final;
};

}  // namespace brelo
