#include "brelo/ui/table/LinkButtonTableItem.h"

#include <memory>

#include "brelo/ui/control/Button.h"
#include "brelo/ui/table/TableItemControlFactory.h"

namespace brelo {

LinkButtonTableItem::LinkButtonTableItem(int32_t id, const String& text, float buttonWidth, float buttonHeight,
                                         float width, float height, ButtonBaseEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    if (TableItemControlFactory* factory = TableItemControlFactory::get(); factory != nullptr) {
        if (std::unique_ptr<Button> made = factory->createLinkButton(id); made) {
            made->setSize(buttonWidth, buttonHeight, true);
            made->setText(text);
            made->setEventListener(listener);
            button = made.get();
            addChild(std::move(made));
        }
    }
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
    setNeedsLayout(true);
}

void LinkButtonTableItem::layoutSubComponents() {
    if (button != nullptr) {
        const Vector content = getContentSize();
        button->setPosition(0.0f, (content.y - button->getHeight()) * 0.5f, true);
        button->setWidth(content.x, true);
    }
    TableItem::layoutSubComponents();
}

void LinkButtonTableItem::clearEventListeners() {
    TableItem::clearEventListeners();
    if (button != nullptr) {
        button->clearEventListeners();
    }
}

}  // namespace brelo
