#include "brelo/ui/table/TextEntryTableItem.h"

#include <algorithm>
#include <memory>

#include "brelo/ui/control/EditableText.h"
#include "brelo/ui/control/Label.h"

namespace brelo {

TextEntryTableItem::TextEntryTableItem(int32_t id, std::unique_ptr<EditableText> control, const String& label,
                                       float fontSize, float controlWidth, float controlHeight, float itemWidth,
                                       float itemHeight, EditableTextEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, itemWidth, itemHeight) {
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

void TextEntryTableItem::layoutSubComponents() {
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

void TextEntryTableItem::setIsEnabled(bool value) {
    TableItem::setIsEnabled(value);
    titleLabel->setIsEnabled(value);
    textControl->setIsEnabled(value);
}

void TextEntryTableItem::clearEventListeners() {
    TableItem::clearEventListeners();
    textControl->clearEventListeners();
}

void TextEntryTableItem::endEditing() {
    if (textControl->isEditing()) {
        textControl->requestEndEditing();
    }
}

void TextEntryTableItem::setText(String value) { textControl->setText(std::move(value)); }


// The label's own visibility is left to the layout.
void TextEntryTableItem::setVisible(bool visible, bool notify) {
    TableItem::setVisible(visible, notify);
    textControl->setVisible(visible, notify);
}

void TextEntryTableItem::setLabelText(const String& text) {
    if (titleLabel->getText() == text) {
        return;
    }
    titleLabel->setText(text);
    setNeedsLayout(true);
}

}  // namespace brelo
