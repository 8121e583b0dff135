#include "brelo/ui/table/LabelTableItem.h"

#include <memory>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/Label.h"

namespace brelo {

LabelTableItem::LabelTableItem(const String& text, float fontSize, const Vector& labelPosition, const Vector& labelSize,
                               float width, float height)
    : TableItem(0.0f, 0.0f, width, height) {
    auto made = std::make_unique<Label>(text, fontSize);
    made->setPosition(labelPosition, true);
    made->setSize(labelSize, true);
    Color disabled;
    ThemeValueTable::getInstance()->getColor(disabled, kThemeDisabledTextColor);
    made->setDisabledTextColor(disabled);
    label = made.get();
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
    addChild(std::move(made));
}

void LabelTableItem::setLabelText(const String& text) { label->setText(text); }

void LabelTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    const Vector content = getContentSize();
    label->setSize(content.x - label->getX(), content.y - label->getY(), true);
}

}  // namespace brelo
