#include "brelo/ui/layout/FrameLayoutInfo.h"

#include "brelo/ui/layout/FrameLayout.h"

namespace brelo {

FrameLayoutInfo::~FrameLayoutInfo() = default;

bool FrameLayoutInfo::equals(const Object* other) const {
    const auto* info = dynamic_cast<const FrameLayoutInfo*>(other);
    return info != nullptr && hasEqualFields(*info);
}

bool FrameLayoutInfo::isSuitableLayout(const Layout* layout) const {
    return dynamic_cast<const FrameLayout*>(layout) != nullptr;
}

}  // namespace brelo
