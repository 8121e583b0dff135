#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Button;
class ButtonBaseEventListener;
class Label;

// One image button of a row made by ButtonTableItem::addButtons.
struct ButtonSpec {
    int32_t id = 0;
    int32_t iconSpriteId = -1;
    bool isOn = false;
};

// A row of buttons kept together as a block (left, centred or right; top, middle or
// bottom) at a fixed spacing, with an optional title filling the room left of them. It is
// never selected and draws no background of its own.
class ButtonTableItem : public TableItem {
public:
    ButtonTableItem(int32_t id, const String& title, float fontSize, float width, float height);
    ButtonTableItem(int32_t id, float width, float height);

    // Grows the item (and its row) when the button and the vertical margins do not fit.
    Button* addButton(std::unique_ptr<Button> button, ButtonBaseEventListener* listener);
    void addButtons(const ButtonSpec* specs, int count, float width, float height, int32_t pressedOverlaySpriteId,
                    ButtonBaseEventListener* listener);
    // Null outside the buttons.
    Button* getButton(int index) const;
    int getButtonCount() const { return static_cast<int>(buttons.size()); }
    // The room a single button may fill.
    float getAvailableButtonWidth() const;
    Label* getTitleLabel() const { return titleLabel; }

    void layoutSubComponents() override;

    // Set by the code that builds the row, then Control::setNeedsLayout.
    int32_t horizontalAlignment = 2;  // 0 left, 1 centre, 2 right, other x = 0
    int32_t verticalAlignment = 1;    // 0 top, 1 middle, 2 bottom, other y = 0
    float horizontalMargin = 0.0f;
    float verticalMargin = 0.0f;
    float buttonSpacing = 2.0f;

private:
    Label* titleLabel = nullptr;
    std::vector<Button*> buttons;
};

}  // namespace brelo
