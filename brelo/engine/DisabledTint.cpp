#include "brelo/engine/DisabledTint.h"

namespace brelo {

namespace {

std::array<Color, 4>& disabledTintColors() {
    static std::array<Color, 4> colors{DisabledTint::kInitialColor, DisabledTint::kInitialColor,
                                       DisabledTint::kInitialColor, DisabledTint::kInitialColor};
    return colors;
}

}  // namespace

void DisabledTint::set(const Color& color) { disabledTintColors().fill(color); }

const std::array<Color, 4>& DisabledTint::get() { return disabledTintColors(); }

}  // namespace brelo
