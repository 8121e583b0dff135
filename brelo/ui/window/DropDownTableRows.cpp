#include "brelo/ui/window/DropDownTableRows.h"

#include <memory>

#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/window/DropDownTableItem.h"

namespace brelo {

Weak<DropDownTableItem> DropDownTableRows::addDropDownItem(TableLayout& layout, int32_t id, bool isLabelOnTop,
                                                           const String& title, float buttonWidth, float popupWidth,
                                                           View* view, DropDownTableItemEventListener* listener) {
    const float itemHeight = isLabelOnTop ? kItemHeightLabelOnTop : kItemHeight;
    return layout.addItem(std::make_unique<DropDownTableItem>(id, isLabelOnTop, title, kTitleFontSize, view,
                                                              buttonWidth, kButtonHeight, layout.getWidth(),
                                                              itemHeight, popupWidth, listener),
                          id, -1, kSpacing);
}

Weak<DropDownTableItem> DropDownTableRows::addDropDownItem(TableLayout& layout, int32_t id, float buttonWidth,
                                                           float popupWidth, View* view,
                                                           DropDownTableItemEventListener* listener) {
    return layout.addItem(std::make_unique<DropDownTableItem>(id, view, buttonWidth, kButtonHeight,
                                                              layout.getWidth(), kItemHeight, popupWidth, listener),
                          id, -1, kSpacing);
}

Weak<DropDownTableItem> DropDownTableRows::addDropDownButtonItem(TableLayout& layout, int32_t id, bool isLabelOnTop,
                                                                 const String& title, float buttonWidth,
                                                                 float popupWidth, View* view,
                                                                 ButtonBaseEventListener* listener) {
    const float itemHeight = isLabelOnTop ? kItemHeightLabelOnTop : kItemHeight;
    return layout.addItem(std::make_unique<DropDownTableItem>(id, isLabelOnTop, title, kTitleFontSize, view,
                                                              buttonWidth, kButtonHeight, layout.getWidth(),
                                                              itemHeight, popupWidth, listener),
                          id, -1, kSpacing);
}

}  // namespace brelo
