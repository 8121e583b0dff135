#include "brelo/ui/table/DisplaySelectedIconTableItem.h"

#include <memory>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/sprite/Sprite.h"

namespace brelo {

DisplaySelectedIconTableItem::DisplaySelectedIconTableItem(int32_t id, float x, float y, float width, float height)
    : TableItem(id, x, y, width, height) {
    auto icon = std::make_unique<Sprite>(kCheckMarkSprite);
    icon->setColor(kCheckMarkColor);
    icon->setVisible(false, true);
    selectedIcon = dynamicWeakCast<Sprite>(addChild(std::move(icon)));
}

DisplaySelectedIconTableItem::~DisplaySelectedIconTableItem() { selectedIcon = Weak<Sprite>(); }

Sprite* DisplaySelectedIconTableItem::getSelectedIcon() const { return selectedIcon.get(); }

void DisplaySelectedIconTableItem::setIsDisplaySelectedIcon(bool value) {
    if (value == isDisplaySelectedIcon) {
        return;
    }
    isDisplaySelectedIcon = value;
    if (value) {
        setSelectionColor(Color(255, 255, 255, 0));
    } else {
        Color selection;
        ThemeValueTable::getInstance()->getColor(selection, kThemeSelectionColor);
        setSelectionColor(selection);
    }
}

void DisplaySelectedIconTableItem::drawOverBackground() {
    if (isDisplaySelectedIcon) {
        if (Sprite* icon = selectedIcon.get(); icon != nullptr) {
            icon->setVisible(getIsSelected(), true);
        }
    }
    TableItem::drawOverBackground();
}

}  // namespace brelo
