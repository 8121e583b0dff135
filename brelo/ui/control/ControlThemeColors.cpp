#include "brelo/ui/control/ControlThemeColors.h"

#include "brelo/engine/ThemeValueTable.h"

namespace brelo {

uint32_t ControlThemeColors::getRgba(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return (static_cast<uint32_t>(color.r) << 24) | (static_cast<uint32_t>(color.g) << 16) |
           (static_cast<uint32_t>(color.b) << 8) | static_cast<uint32_t>(color.a);
}

}  // namespace brelo
