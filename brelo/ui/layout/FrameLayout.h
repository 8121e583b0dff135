#pragma once

#include <cstdint>

#include "brelo/ui/layout/Layout.h"

namespace brelo {

// Puts every child into the whole content area, one over the other, each sized and aligned
// by its own parameters; a share there is a share of the whole content length.
class FrameLayout : public Layout {
public:
    FrameLayout() = default;
    explicit FrameLayout(int32_t id) : Layout(id) {}
    ~FrameLayout() override;

    void layoutSubComponents() override;
    bool isSuitableLayoutInfo(const LayoutInfo* info) const override;
};

}  // namespace brelo
