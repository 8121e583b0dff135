#pragma once

#include "brelo/ui/layout/LayoutInfo.h"

namespace brelo {

// The parameters of a child of a row or a column; either kind fits both, and the two
// kinds with equal values are equal.
class StraightLayoutInfo : public LayoutInfo {
public:
    StraightLayoutInfo() = default;
    explicit StraightLayoutInfo(Component* component) : LayoutInfo(component) {}
    ~StraightLayoutInfo() override;

    bool equals(const Object* other) const override;
    bool isSuitableLayout(const Layout* layout) const override;
};

}  // namespace brelo
