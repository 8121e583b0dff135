#pragma once

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;
class Slider;
class SliderListener;

// A colour-component slider (kind 0 a hue slider, 1 to 3 an alpha-colour slider) with its
// title above; never selected. Any other kind makes no slider.
class HsbSliderTableItem : public TableItem {
public:
    HsbSliderTableItem(int32_t id, const String& title, float fontSize, float labelWidth, const String& unitText,
                       float width, float height, Weak<SliderListener> listener, int32_t kind, bool isEditableValue);

    virtual void setLabelText(const String& text);

    // Null for a kind outside 0 to 3.
    Slider* getSlider() const { return slider; }
    Label* getLabel() const { return label; }
    int32_t getKind() const { return kind; }

    void layoutSubComponents() override;

private:
    Label* label = nullptr;
    Slider* slider = nullptr;
    int32_t kind = 0;
};

}  // namespace brelo
