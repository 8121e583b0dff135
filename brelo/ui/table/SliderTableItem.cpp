#include "brelo/ui/table/SliderTableItem.h"

#include <algorithm>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/control/SliderListener.h"

namespace brelo {

namespace {
constexpr int kValueAboveRight = 6;
constexpr int kValueOnTrackLeft = 3;
}  // namespace

void SliderTableItem::configureSlider(Slider& slider, int layoutType, const String& unitText,
                                      Weak<SliderListener> listener, bool isEditableValue) {
    slider.setIsShowButtons(true);
    slider.setIsShowValue(true);
    slider.setLayoutType(layoutType);
    if (!unitText.empty()) {
        slider.setUnitText(unitText);
    }
    if (isEditableValue) {
        slider.enableNumericField(Slider::kNumericFieldInline, false);
    }
    slider.setSliderListener(std::move(listener));
}

float SliderTableItem::titleWidthBeforeValue(Slider& slider, const Label& title, float taken) {
    slider.layoutIfNeeded();
    return std::max(slider.getX() + slider.getValueRect().x - title.getX() - 4.0f - taken, 0.0f);
}

SliderTableItem::SliderTableItem(int32_t id, const String& title, float fontSize, float labelWidth,
                                 const String& unitText, float width, float height, Weak<SliderListener> listener,
                                 bool isEditableValue)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto title_ = std::make_unique<Label>(title, fontSize);
    title_->setSize(labelWidth > 0.0f ? labelWidth : width, fontSize * 1.2f, true);
    title_->setPosition(0.0f, 0.0f, true);
    label = title_.get();
    addChild(std::move(title_));
    auto made = std::make_unique<Slider>(id, 0.0f, 0.0f, width, height);
    configureSlider(*made, kValueAboveRight, unitText, std::move(listener), isEditableValue);
    slider = made.get();
    addChild(std::move(made));
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
}

SliderTableItem::SliderTableItem(int32_t id, const String& title, float fontSize, float labelWidth,
                                 const String& unitText, std::vector<std::unique_ptr<Component>>& accessories_,
                                 float width, float height, Weak<SliderListener> listener, bool isEditableValue)
    : SliderTableItem(id, title, fontSize, labelWidth, unitText, width, height, std::move(listener), isEditableValue) {
    for (std::unique_ptr<Component>& accessory : accessories_) {
        if (accessory) {
            accessories.push_back(accessory.get());
            addChild(std::move(accessory));
        }
    }
    accessories_.clear();
}

SliderTableItem::SliderTableItem(int32_t id, float width, float height, Weak<SliderListener> listener,
                                 bool isEditableValue)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto made = std::make_unique<Slider>(id, 0.0f, 0.0f, width, height);
    configureSlider(*made, kValueOnTrackLeft, String(), std::move(listener), isEditableValue);
    slider = made.get();
    addChild(std::move(made));
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
}

void SliderTableItem::setLabelText(const String& text) {
    if (label != nullptr) {
        label->setText(text);
    }
}

void SliderTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    slider->setWidth(getWidth(), true);
    slider->setY(getHeight() - slider->getHeight(), true);
    if (label == nullptr) {
        return;
    }
    float taken = 0.0f;
    if (!accessories.empty()) {
        const float gap = ThemeValueTable::getInstance()->getFloat(kThemeSmallGap);
        const float startX = label->getX() + label->getTextWidth() + gap;
        const float middleY = label->getY() + label->getHeight() * 0.5f;
        for (Component* accessory : accessories) {
            accessory->setPosition(startX + taken, middleY - accessory->getHeight() * 0.5f, true);
            taken += accessory->getWidth() + gap;
        }
    }
    label->setWidth(titleWidthBeforeValue(*slider, *label, taken), true);
}

void SliderTableItem::setIsEnabled(bool value) {
    if (label != nullptr) {
        label->setIsEnabled(value);
    }
    slider->setIsEnabled(value);
    TableItem::setIsEnabled(value);
}

}  // namespace brelo
