#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/ui/control/Control.h"

namespace brelo {

class BarItem;

// A bar's ordered item list and its removal operations. The items are owned as children of
// the item container; the list only orders them. Subclasses place the items.
class BarBase : public Control {
public:
    BarBase();
    explicit BarBase(int32_t id);
    BarBase(int32_t id, float x, float y, float width, float height);
    BarBase(float x, float y, float width, float height);
    ~BarBase() override;

    void layoutSubComponents() override;

    virtual Control* getItemContainer() { return this; }
    // Null for an index outside the list; the list is laid out before the item leaves its
    // container.
    virtual std::unique_ptr<BarItem> removeBarItemAt(int index);
    // Null when the item is not in the list.
    virtual std::unique_ptr<BarItem> removeBarItem(BarItem* item);
    // Deletes every item; no layout follows.
    virtual void removeAllBarItems();
    virtual void layoutBarItems() = 0;

protected:
    std::vector<BarItem*> items;
};

}  // namespace brelo
