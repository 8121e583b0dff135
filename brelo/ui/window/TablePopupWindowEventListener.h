#pragma once

namespace brelo {

class TableItem;
class TablePopupWindow;
class Vector;

// Hears about taps on the items of a list popup. Held as a plain pointer the popup does
// not own.
class TablePopupWindowEventListener {
public:
    virtual ~TablePopupWindowEventListener() = default;
    virtual void onTablePopupWindowItemTapBeforeSelect(TablePopupWindow* window, TableItem* item,
                                                       const Vector& position) {}
    virtual void onTablePopupWindowItemTap(TablePopupWindow* window, TableItem* item, const Vector& position) {}
    virtual void onTablePopupWindowItemDoubleTap(TablePopupWindow* window, TableItem* item, const Vector& position) {}
    virtual void onTablePopupWindowItemLongPress(TablePopupWindow* window, TableItem* item, const Vector& position) {}
};

}  // namespace brelo
