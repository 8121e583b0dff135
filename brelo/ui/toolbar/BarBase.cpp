#include "brelo/ui/toolbar/BarBase.h"

#include <algorithm>

#include "brelo/ui/toolbar/BarItem.h"

namespace brelo {

BarBase::BarBase() = default;

BarBase::BarBase(int32_t id) : Control(id) {}

BarBase::BarBase(int32_t id, float x, float y, float width, float height) : Control(id, x, y, width, height) {}

BarBase::BarBase(float x, float y, float width, float height) : Control(x, y, width, height) {}

BarBase::~BarBase() = default;

void BarBase::layoutSubComponents() {
    layoutBarItems();
    setNeedsLayout(false);
}

std::unique_ptr<BarItem> BarBase::removeBarItemAt(int index) {
    if (index < 0 || index >= static_cast<int>(items.size())) {
        return nullptr;
    }
    BarItem* item = items[static_cast<size_t>(index)];
    items.erase(items.begin() + index);
    layoutBarItems();
    std::unique_ptr<Component> removed = getItemContainer()->removeChild(item);
    if (auto* barItem = dynamic_cast<BarItem*>(removed.get())) {
        removed.release();
        return std::unique_ptr<BarItem>(barItem);
    }
    return nullptr;
}

std::unique_ptr<BarItem> BarBase::removeBarItem(BarItem* item) {
    const auto found = std::find(items.begin(), items.end(), item);
    if (item == nullptr || found == items.end()) {
        return nullptr;
    }
    return removeBarItemAt(static_cast<int>(found - items.begin()));
}

void BarBase::removeAllBarItems() {
    Control* container = getItemContainer();
    for (BarItem* item : items) {
        container->removeChild(item);
    }
    items.clear();
}

}  // namespace brelo
