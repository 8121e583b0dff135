#pragma once

#include "brelo/ui/layout/LayoutInfo.h"

namespace brelo {

// The parameters of a child of a frame layout.
class FrameLayoutInfo : public LayoutInfo {
public:
    FrameLayoutInfo() = default;
    explicit FrameLayoutInfo(Component* component) : LayoutInfo(component) {}
    ~FrameLayoutInfo() override;

    bool equals(const Object* other) const override;
    String getClassName() const override { return String(U"FrameLayoutInfo"); }
    bool isSuitableLayout(const Layout* layout) const override;
};

}  // namespace brelo
