#include "brelo/ui/table/EditFieldTableItem.h"

#include <algorithm>
#include <memory>

#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/Label.h"

namespace brelo {

EditFieldTableItem::EditFieldTableItem(int32_t id, const String& label, float fontSize, float controlWidth,
                                   float controlHeight, float itemWidth, float itemHeight,
                                   EditableTextEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, itemWidth, itemHeight) {
    auto control = std::make_unique<EditField>(id);
    control->setSize(controlWidth, controlHeight, true);
    control->setTextColor(Color(0, 0, 0, 255));
    control->setBackgroundColor(Color(255, 255, 255, 255));
    control->setEventListener(listener);
    textControl = control.get();
    addChild(std::move(control));
    auto title = std::make_unique<Label>(label, fontSize);
    title->setVerticalAlignment(1);
    titleLabel = title.get();
    addChild(std::move(title));
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
    setNeedsLayout(true);
}

void EditFieldTableItem::layoutSubComponents() {
    const Vector content = getContentSize();
    if (!titleLabel->getText().empty()) {
        textControl->setPosition(content.x - textControl->getWidth(), (content.y - textControl->getHeight()) * 0.5f,
                                 true);
        titleLabel->setVisible(true, true);
        titleLabel->setPosition(0.0f, 0.0f, true);
        titleLabel->setSize(std::max(0.0f, content.x - textControl->getWidth() - 5.0f), content.y, true);
    } else {
        textControl->setPosition(0.0f, (content.y - textControl->getHeight()) * 0.5f, true);
        textControl->setWidth(content.x, true);
        titleLabel->setVisible(false, true);
    }
    TableItem::layoutSubComponents();
}

void EditFieldTableItem::setIsEnabled(bool value) {
    TableItem::setIsEnabled(value);
    titleLabel->setIsEnabled(value);
    textControl->setIsEnabled(value);
}

void EditFieldTableItem::clearEventListeners() {
    TableItem::clearEventListeners();
    textControl->clearEventListeners();
}

void EditFieldTableItem::endEditing() {
    if (textControl->isEditing()) {
        textControl->requestEndEditing();
    }
}

void EditFieldTableItem::setText(String value) { textControl->setText(std::move(value)); }

void EditFieldTableItem::setVisible(bool visible, bool notify) {
    TableItem::setVisible(visible, notify);
    textControl->setVisible(visible, notify);
    titleLabel->setVisible(visible, notify);
}

// No relayout: the label shows the new text at the next layout something else asks for.
void EditFieldTableItem::setLabelText(const String& text) { titleLabel->setText(text); }

}  // namespace brelo
