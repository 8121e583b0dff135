#include "brelo/ui/layout/VerticalLayoutInfo.h"

#include "brelo/ui/layout/VerticalLayout.h"

namespace brelo {

VerticalLayoutInfo::~VerticalLayoutInfo() = default;

bool VerticalLayoutInfo::isSuitableLayout(const Layout* layout) const {
    return dynamic_cast<const VerticalLayout*>(layout) != nullptr;
}

}  // namespace brelo
