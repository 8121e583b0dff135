#include "brelo/ui/control/LayoutAlignment.h"

#include <array>

#include "brelo/engine/String.h"

namespace brelo {

String getLayoutAlignmentName(int32_t value) {
    static constexpr std::array<const char32_t*, 9> kNames = {
        U"Top", U"Right", U"Bottom", U"Left", U"Center", U"LeftTop", U"RightTop", U"LeftBottom", U"RightBottom",
    };
    if (value >= 0 && value < static_cast<int32_t>(kNames.size())) {
        return String(kNames[static_cast<size_t>(value)]);
    }
    return String(U"Unknown(") + String::fromInt(value) + String(U")");
}

}  // namespace brelo
