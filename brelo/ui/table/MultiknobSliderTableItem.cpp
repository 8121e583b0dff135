#include "brelo/ui/table/MultiknobSliderTableItem.h"

#include <memory>

#include "brelo/ui/control/Label.h"
#include "brelo/ui/widget/MultiknobSlider.h"

namespace brelo {

MultiknobSliderTableItem::MultiknobSliderTableItem(int32_t id, const String& title, float fontSize, float labelWidth,
                                                   float width, float height, MultiknobSliderEventListener* listener)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto title_ = std::make_unique<Label>(title, fontSize);
    title_->setSize(labelWidth > 0.0f ? labelWidth : width, fontSize * 1.2f, true);
    title_->setPosition(0.0f, 0.0f, true);
    label = title_.get();
    addChild(std::move(title_));
    auto made = std::make_unique<MultiknobSlider>(id, 0.0f, 0.0f, width, height);
    made->setButtonsShown(true);
    made->listener = listener;
    slider = made.get();
    addChild(std::move(made));
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
}

void MultiknobSliderTableItem::setLabelText(const String& text) { label->setText(text); }

void MultiknobSliderTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    slider->setWidth(getWidth(), true);
}

void MultiknobSliderTableItem::setIsEnabled(bool value) {
    label->setIsEnabled(value);
    slider->setIsEnabled(value);
    TableItem::setIsEnabled(value);
}

}  // namespace brelo
