#pragma once

#include <memory>

#include "brelo/geometry/Vector.h"

namespace brelo {

class Component;
class GridControl;

// What a grid asks of the owner of its items: their number, sizes, controls and alignment,
// and what it reports while an item is dragged.
class GridControlItemListener {
public:
    virtual ~GridControlItemListener() = default;
    virtual int getGridItemCount(GridControl* grid) = 0;
    virtual Vector getGridItemSize(GridControl* grid, int index) = 0;
    // Either updates reusable in place and returns nothing, or returns a new control. A
    // placeholder is the invisible control that holds a dragged item's cell.
    virtual std::unique_ptr<Component> createGridItem(GridControl* grid, int index, Component* reusable,
                                                      bool placeholder) = 0;
    virtual int getGridItemAlignment(GridControl* grid, int index, Component* item) = 0;
    // The listener may take the control out of the pointer; whatever it leaves is destroyed.
    virtual void onGridItemRemoved(GridControl* grid, std::unique_ptr<Component>& item) {}
    virtual void onGridItemDragStarted(GridControl* grid, Component* item) {}
    virtual void onGridItemDragEnded(GridControl* grid, Component* item, bool released) {}
    virtual void onGridItemMoved(GridControl* grid, int from, int to) {}
    virtual void onGridItemDropped(GridControl* grid, int startIndex, int endIndex) {}
    virtual void onGridItemHoverStarted(GridControl* grid, int targetIndex, int dragIndex) {}
    virtual void onGridItemHoverEnded(GridControl* grid, int targetIndex, int dragIndex) {}
};

}  // namespace brelo
