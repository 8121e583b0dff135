#include "brelo/ui/table/SwitchTableItem.h"

#include <memory>

#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/SwitchControl.h"

namespace brelo {

SwitchTableItem::SwitchTableItem(int32_t id, const String& title, float fontSize, float width, float height,
                                 SwitchControlEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto control = std::make_unique<SwitchControl>(id);
    control->setPosition(width - control->getWidth(), (height - control->getHeight()) * 0.5f, true);
    control->setSwitchControlEventListener(listener);
    switchControl = control.get();
    addChild(std::move(control));
    auto title_ = std::make_unique<Label>(title, fontSize);
    title_->setVerticalAlignment(1);
    title_->setSize(width - switchControl->getWidth() - labelIndent - 5.0f, height, true);
    title_->setPosition(labelIndent, 0.0f, true);
    label = title_.get();
    addChild(std::move(title_));
    auto sprite = std::make_unique<Sprite>(Sprite::kNoSprite);
    sprite->setVisible(false, true);
    icon = sprite.get();
    addChild(std::move(sprite));
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
}

void SwitchTableItem::setIconSpriteId(int32_t spriteId) {
    if (spriteId != icon->getSpriteId()) {
        icon->setSpriteId(spriteId);
        setNeedsLayout(true);
    }
}

void SwitchTableItem::setLabelIndent(float indent) {
    if (indent != labelIndent) {
        labelIndent = indent;
        setNeedsLayout(true);
    }
}

void SwitchTableItem::setLabelText(const String& text) {
    if (text != label->getText()) {
        label->setText(text);
        setNeedsLayout(true);
    }
}

void SwitchTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    switchControl->setPosition(width - switchControl->getWidth(), (height - switchControl->getHeight()) * 0.5f, true);
    float titleWidth = width - switchControl->getWidth() - labelIndent - 5.0f;
    if (icon->getSpriteId() != Sprite::kNoSprite) {
        icon->setSize(icon->getSpriteSize(), true);
        titleWidth -= icon->getWidth() + 5.0f;
        icon->setPosition(titleWidth + 5.0f, (height - icon->getHeight()) * 0.5f, true);
        icon->setVisible(true, true);
    } else {
        icon->setVisible(false, true);
    }
    label->setSize(titleWidth, height, true);
    label->setPosition(labelIndent, 0.0f, true);
}

void SwitchTableItem::setIsEnabled(bool value) {
    TableItem::setIsEnabled(value);
    label->setIsEnabled(value);
    switchControl->setIsEnabled(value);
}

void SwitchTableItem::setAcceptsEventsWhenDisabled(bool value) {
    TableItem::setAcceptsEventsWhenDisabled(value);
    switchControl->setAcceptsEventsWhenDisabled(value);
}

}  // namespace brelo
