#include "brelo/ui/table/HsbSliderTableItem.h"

#include <memory>

#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/SliderListener.h"
#include "brelo/ui/table/SliderTableItem.h"
#include "brelo/ui/widget/AlphaColorSlider.h"
#include "brelo/ui/widget/HueSlider.h"

namespace brelo {

HsbSliderTableItem::HsbSliderTableItem(int32_t id, const String& title, float fontSize, float labelWidth,
                                       const String& unitText, float width, float height,
                                       Weak<SliderListener> listener, int32_t kind, bool isEditableValue)
    : TableItem(id, 0.0f, 0.0f, width, height), kind(kind) {
    auto title_ = std::make_unique<Label>(title, fontSize);
    title_->setSize(labelWidth > 0.0f ? labelWidth : width, fontSize * 1.2f, true);
    title_->setPosition(0.0f, 0.0f, true);
    label = title_.get();
    addChild(std::move(title_));
    std::unique_ptr<Slider> made;
    if (kind == 0) {
        made = std::make_unique<HueSlider>(id, 0.0f, 0.0f, width, height);
    } else if (kind >= 1 && kind <= 3) {
        made = std::make_unique<AlphaColorSlider>(id, 0.0f, 0.0f, width, height);
    }
    if (made) {
        SliderTableItem::configureSlider(*made, 6, unitText, std::move(listener), isEditableValue);
        slider = made.get();
        addChild(std::move(made));
    }
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
}

void HsbSliderTableItem::setLabelText(const String& text) { label->setText(text); }

void HsbSliderTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    if (slider == nullptr) {
        return;
    }
    slider->setWidth(getWidth(), true);
    label->setWidth(SliderTableItem::titleWidthBeforeValue(*slider, *label, 0.0f), true);
}

}  // namespace brelo
