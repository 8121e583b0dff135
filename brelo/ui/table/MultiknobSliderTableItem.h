#pragma once

#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;
class MultiknobSlider;
class MultiknobSliderEventListener;

// A slider with several knobs on one track under its title; never selected.
class MultiknobSliderTableItem : public TableItem {
public:
    MultiknobSliderTableItem(int32_t id, const String& title, float fontSize, float labelWidth, float width,
                             float height, MultiknobSliderEventListener* listener);

    virtual MultiknobSlider* getMultiknobSlider() const { return slider; }
    virtual void setLabelText(const String& text);
    Label* getLabel() const { return label; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;

private:
    Label* label = nullptr;
    MultiknobSlider* slider = nullptr;
};

}  // namespace brelo
