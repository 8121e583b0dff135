#pragma once

#include "brelo/ui/layout/StraightLayoutInfo.h"

namespace brelo {

// The parameters of a child of a column.
class VerticalLayoutInfo : public StraightLayoutInfo {
public:
    VerticalLayoutInfo() = default;
    explicit VerticalLayoutInfo(Component* component) : StraightLayoutInfo(component) {}
    ~VerticalLayoutInfo() override;

    String getClassName() const override { return String(U"VerticalLayoutInfo"); }
    bool isSuitableLayout(const Layout* layout) const override;
};

}  // namespace brelo
