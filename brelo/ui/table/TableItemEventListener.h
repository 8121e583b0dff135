#pragma once

#include "brelo/geometry/Vector.h"

namespace brelo {

class TableItem;

// Told of taps, double taps and long presses on a table item; the position is the pointer
// in the item's coordinates. Held as a plain pointer that the item does not own.
class TableItemEventListener {
public:
    virtual ~TableItemEventListener() = default;
    // Before the table has moved its selection to the item.
    virtual void onTableItemTapBeforeSelect(TableItem* item, const Vector& position) {}
    // After the table has updated its selection.
    virtual void onTableItemTap(TableItem* item, const Vector& position) {}
    virtual void onTableItemDoubleTap(TableItem* item, const Vector& position) {}
    virtual void onTableItemLongPress(TableItem* item, const Vector& position) {}
};

}  // namespace brelo
