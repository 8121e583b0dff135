#include "brelo/ui/layout/HorizontalLayoutInfo.h"

#include "brelo/ui/layout/HorizontalLayout.h"

namespace brelo {

HorizontalLayoutInfo::~HorizontalLayoutInfo() = default;

bool HorizontalLayoutInfo::isSuitableLayout(const Layout* layout) const {
    return dynamic_cast<const HorizontalLayout*>(layout) != nullptr;
}

}  // namespace brelo
