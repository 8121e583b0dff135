#pragma once

#include <cstdint>

#include "brelo/engine/Color.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Button;
class Label;
class NinePatchControl;

// The keypad's display row: the number being typed, right-aligned in a large font, with a
// clear button, on a filled panel under an outline whose colour shows the validation
// state. It handles no tap itself: the keypad drives the label and the button it hands out.
class KeypadLabelTableItem : public TableItem {
public:
    static constexpr int32_t kPanelSprite = 1981;
    static constexpr int32_t kFrameSprite = 1951;
    static constexpr float kPanelCornerSize = 8.0f;
    static constexpr int32_t kClearBackgroundSprite = 108;
    static constexpr int32_t kClearButtonSprite = 1143;
    static constexpr float kClearButtonSize = 25.0f;
    static constexpr float kClearBackgroundSize = 17.5f;
    static constexpr float kClearButtonImageScale = 0.625f;
    static constexpr float kDisplayFontSize = 30.0f;
    static constexpr int kThemeTextColor = 200001;
    static constexpr int kThemePanelColor = 200029;
    static constexpr int kThemeMargin = 100009;

    KeypadLabelTableItem(int32_t id, float width, float height, Label** outLabel, Button** outClearButton);
    ~KeypadLabelTableItem() override;

    void setFrameColor(const Color& color);
    NinePatchControl* getBackground() const;
    NinePatchControl* getFrameOutline() const;

    void layoutSubComponents() override;

private:
    Weak<Component> background;
    Weak<Component> frame;
};

}  // namespace brelo
