#include "brelo/ui/widget/LinkButton.h"

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/image/Color.h"

namespace brelo {

LinkButton::LinkButton(int32_t id) : Button(id) {
    setButtonType(kTypeText);
    setColorScheme(kSchemeCustom);
    setContentPosition(kPositionLeft);
    Color color;
    setTextColor(ThemeValueTable::getInstance()->getColor(color, kThemeLinkColor));
    setBackgroundSpriteId(-1);
    setPressedTextColor(ThemeValueTable::getInstance()->getColor(color, kThemeLinkPressedColor));
    setPressedBackgroundSpriteId(-1);
    setNeedsLayout(true);
}

LinkButton::~LinkButton() = default;

void LinkButton::layoutSubComponents() { Button::layoutSubComponents(); }

}  // namespace brelo
