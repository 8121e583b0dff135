#include "brelo/ui/table/AlphaColorSliderTableItem.h"

#include <memory>

#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/SliderListener.h"
#include "brelo/ui/table/SliderTableItem.h"
#include "brelo/ui/widget/AlphaColorSlider.h"

namespace brelo {

AlphaColorSliderTableItem::AlphaColorSliderTableItem(int32_t id, const String& title, float fontSize,
                                                     float titleWidth, const String& unitText, float width,
                                                     float height, Weak<SliderListener> listener,
                                                     bool isValueEditable)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto title_ = std::make_unique<Label>(title, fontSize);
    title_->setSize(titleWidth > 0.0f ? titleWidth : width, fontSize * 1.2f, true);
    title_->setPosition(0.0f, 0.0f, true);
    titleLabel = title_.get();
    addChild(std::move(title_));
    auto made = std::make_unique<AlphaColorSlider>(id, 0.0f, 0.0f, width, height);
    SliderTableItem::configureSlider(*made, 6, unitText, std::move(listener), isValueEditable);
    slider = made.get();
    addChild(std::move(made));
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
}

void AlphaColorSliderTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    if (titleLabel == nullptr) {
        return;
    }
    titleLabel->setWidth(SliderTableItem::titleWidthBeforeValue(*slider, *titleLabel, 0.0f), true);
}

void AlphaColorSliderTableItem::setIsEnabled(bool value) {
    titleLabel->setIsEnabled(value);
    slider->setIsEnabled(value);
    TableItem::setIsEnabled(value);
}

}  // namespace brelo
