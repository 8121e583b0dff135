#include "brelo/ui/layout/StraightLayoutInfo.h"

#include "brelo/ui/layout/StraightLayout.h"

namespace brelo {

StraightLayoutInfo::~StraightLayoutInfo() = default;

bool StraightLayoutInfo::equals(const Object* other) const {
    const auto* info = dynamic_cast<const StraightLayoutInfo*>(other);
    return info != nullptr && hasEqualFields(*info);
}

bool StraightLayoutInfo::isSuitableLayout(const Layout* layout) const {
    return dynamic_cast<const StraightLayout*>(layout) != nullptr;
}

}  // namespace brelo
