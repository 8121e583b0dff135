#pragma once

#include <cstdint>

#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Button;
class NinePatchControl;

// The keypad's fifteen keys in a grid of four rows of four cells: the digits, ".", "+/-",
// backspace, next field and Enter. It handles no tap itself: the keypad gives each key its
// meaning through the buttons it hands out.
class KeypadTableItem : public TableItem {
public:
    // Options: show the "." key, show the "+/-" key.
    static constexpr uint8_t kOptionDecimalPoint = 0x1;
    static constexpr uint8_t kOptionSign = 0x2;
    static constexpr int kKeyCount = 15;
    static constexpr int kKeyDecimalPoint = 10;
    static constexpr int kKeySign = 11;
    static constexpr int kKeyBackspace = 12;
    static constexpr int kKeyNextField = 13;
    static constexpr int kKeyEnter = 14;
    // A cell without a key.
    static constexpr int kEmptyCell = -1;
    static constexpr int32_t kPanelSprite = 1981;
    static constexpr float kPanelCornerSize = 8.0f;
    static constexpr int32_t kKeyBackgroundSprite = 473;
    static constexpr float kKeyCornerSize = 4.0f;
    static constexpr int32_t kBackspaceSprite = 1946;
    static constexpr int32_t kNextFieldSprite = 1950;
    static constexpr int32_t kEnterSprite = 1947;
    static constexpr float kKeyMargin = 2.0f;
    static constexpr int kThemeTextColor = 200001;
    static constexpr int kThemeKeyColor = 200014;
    static constexpr int kThemePanelColor = 200029;
    static constexpr int kThemeMargin = 100009;

    // outKeys points to kKeyCount writable pointers, filled by key index.
    KeypadTableItem(int32_t id, uint8_t options, float width, float height, Button** outKeys);
    ~KeypadTableItem() override;

    uint8_t getOptions() const { return options; }
    NinePatchControl* getBackground() const;
    // The key index of each cell, row by row from the top.
    static const int (&getGrid())[4][4];

private:
    Weak<Component> background;
    uint8_t options = 0;
};

}  // namespace brelo
