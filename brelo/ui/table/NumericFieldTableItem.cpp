#include "brelo/ui/table/NumericFieldTableItem.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NumericField.h"
#include "brelo/ui/control/NumericFieldListener.h"

namespace brelo {

NumericFieldTableItem::NumericFieldTableItem(int32_t id, const String& title, float fontSize, float fieldWidth,
                                             float fieldHeight, float width, float height,
                                             Weak<NumericFieldListener> listener)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto made = std::make_unique<NumericField>(std::numeric_limits<float>::quiet_NaN());
    made->setSize(fieldWidth, fieldHeight, true);
    made->setTextColor(Color(0, 0, 0, 255));
    made->setBackgroundColor(Color(255, 255, 255, 255));
    made->setListener(std::move(listener));
    field = made.get();
    addChild(std::move(made));
    auto title_ = std::make_unique<Label>(title, fontSize);
    title_->setVerticalAlignment(1);
    label = title_.get();
    addChild(std::move(title_));
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
    setNeedsLayout(true);
}

void NumericFieldTableItem::setLabelText(const String& text) { label->setText(text); }

void NumericFieldTableItem::setVisible(bool visible, bool notify) {
    TableItem::setVisible(visible, notify);
    field->setVisible(visible, notify);
    label->setVisible(visible, notify);
}

void NumericFieldTableItem::setIsEnabled(bool value) {
    TableItem::setIsEnabled(value);
    label->setIsEnabled(value);
    field->setIsEnabled(value);
}

void NumericFieldTableItem::layoutSubComponents() {
    const Vector content = getContentSize();
    if (!label->getText().empty()) {
        field->setPosition(content.x - field->getWidth(), (content.y - field->getHeight()) * 0.5f, true);
        label->setVisible(true, true);
        label->setPosition(0.0f, 0.0f, true);
        label->setSize(std::max(content.x - field->getWidth() - 5.0f, 0.0f), content.y, true);
    } else {
        field->setPosition(0.0f, (content.y - field->getHeight()) * 0.5f, true);
        field->setWidth(content.x, true);
        label->setVisible(false, true);
    }
    TableItem::layoutSubComponents();
}

void NumericFieldTableItem::clearEventListeners() {
    TableItem::clearEventListeners();
    field->clearEventListeners();
}

}  // namespace brelo
