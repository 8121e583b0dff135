#pragma once

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class AlphaColorSlider;
class Label;
class SliderListener;

// A slider over a transparent-to-opaque colour ramp covering the row, its title ending
// just before the value display; never selected.
class AlphaColorSliderTableItem : public TableItem {
public:
    AlphaColorSliderTableItem(int32_t id, const String& title, float fontSize, float titleWidth, const String& unitText,
                              float width, float height, Weak<SliderListener> listener, bool isValueEditable);

    virtual AlphaColorSlider* getSlider() const { return slider; }
    Label* getTitleLabel() const { return titleLabel; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;

private:
    Label* titleLabel = nullptr;
    AlphaColorSlider* slider = nullptr;
};

}  // namespace brelo
