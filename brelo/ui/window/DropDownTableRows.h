#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"

namespace brelo {

class ButtonBaseEventListener;
class DropDownTableItem;
class DropDownTableItemEventListener;
class TableLayout;
class View;

// The drop-down rows of the table builder. They live with the windows because the row opens
// a list popup; the builder itself stays below the windows. Buttons are 30 high; rows 30
// high with the title beside the button and 57 with it on top; titles 16 points.
class DropDownTableRows {
public:
    static constexpr float kButtonHeight = 30.0f;
    static constexpr float kItemHeight = 30.0f;
    static constexpr float kItemHeightLabelOnTop = 57.0f;
    static constexpr float kTitleFontSize = 16.0f;
    static constexpr float kSpacing = 12.0f;

    static Weak<DropDownTableItem> addDropDownItem(TableLayout& layout, int32_t id, bool isLabelOnTop,
                                                   const String& title, float buttonWidth, float popupWidth,
                                                   View* view, DropDownTableItemEventListener* listener);
    static Weak<DropDownTableItem> addDropDownItem(TableLayout& layout, int32_t id, float buttonWidth,
                                                   float popupWidth, View* view,
                                                   DropDownTableItemEventListener* listener);
    // The button tells the given listener of its taps; the row opens no list of its own.
    static Weak<DropDownTableItem> addDropDownButtonItem(TableLayout& layout, int32_t id, bool isLabelOnTop,
                                                         const String& title, float buttonWidth, float popupWidth,
                                                         View* view, ButtonBaseEventListener* listener);
};

}  // namespace brelo
