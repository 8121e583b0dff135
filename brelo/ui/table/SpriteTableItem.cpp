#include "brelo/ui/table/SpriteTableItem.h"

#include <memory>

#include "brelo/sprite/Sprite.h"

namespace brelo {

SpriteTableItem::SpriteTableItem(int32_t id, int32_t spriteId, float width) : TableItem(id, 0.0f, 0.0f, width, 0.0f) {
    auto made = std::make_unique<Sprite>(spriteId);
    sprite = made.get();
    addChild(std::move(made));
    setHeight(sprite->getHeight(), true);
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
    setNeedsLayout(true);
}

void SpriteTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    sprite->setX((getWidth() - sprite->getWidth()) * 0.5f, true);
}

}  // namespace brelo
