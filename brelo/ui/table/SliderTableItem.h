#pragma once

#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;
class Slider;
class SliderListener;

// A value slider on the bottom edge of a row with its title above it, the title ending
// just before the slider's value display; optional small components follow the title's
// text. Never selected; the slider reports to its listener directly.
class SliderTableItem : public TableItem {
public:
    static constexpr float kRowSpacing = 8.0f;
    static constexpr int kThemeSmallGap = 100010;

    SliderTableItem(int32_t id, const String& title, float fontSize, float labelWidth, const String& unitText,
                    float width, float height, Weak<SliderListener> listener, bool isEditableValue);
    SliderTableItem(int32_t id, const String& title, float fontSize, float labelWidth, const String& unitText,
                    std::vector<std::unique_ptr<Component>>& accessories, float width, float height,
                    Weak<SliderListener> listener, bool isEditableValue);
    // Without title: the value sits on the track's line.
    SliderTableItem(int32_t id, float width, float height, Weak<SliderListener> listener, bool isEditableValue);

    virtual Slider* getSlider() const { return slider; }
    // Nothing without a title.
    virtual void setLabelText(const String& text);
    virtual Label* getLabel() const { return label; }

    const std::vector<Component*>& getAccessories() const { return accessories; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;
    float getRowSpacing() const override { return kRowSpacing; }

    // The slider set-up every slider row shares: buttons, value display at the given
    // layout, unit text, an editable value and the listener.
    static void configureSlider(Slider& slider, int layoutType, const String& unitText, Weak<SliderListener> listener,
                                bool isEditableValue);
    // The title ends 4 points before the slider's value display, minus the room taken.
    static float titleWidthBeforeValue(Slider& slider, const Label& title, float taken);

private:
    Label* label = nullptr;
    std::vector<Component*> accessories;
    Slider* slider = nullptr;
};

}  // namespace brelo
