#pragma once

#include "brelo/ui/layout/StraightLayoutInfo.h"

namespace brelo {

// The parameters of a child of a row.
class HorizontalLayoutInfo : public StraightLayoutInfo {
public:
    HorizontalLayoutInfo() = default;
    explicit HorizontalLayoutInfo(Component* component) : StraightLayoutInfo(component) {}
    ~HorizontalLayoutInfo() override;

    String getClassName() const override { return String(U"HorizontalLayoutInfo"); }
    bool isSuitableLayout(const Layout* layout) const override;
};

}  // namespace brelo
