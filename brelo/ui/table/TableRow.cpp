#include "brelo/ui/table/TableRow.h"

#include <algorithm>

#include "brelo/engine/Timer.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

TableRow::TableRow() = default;

TableRow::TableRow(int32_t id, float x, float y, float width, float height) : Control(id, x, y, width, height) {}

TableRow::TableRow(float x, float y, float width, float height) : Control(x, y, width, height) {}

TableRow::~TableRow() {
    // A tick already queued must not reach a row that is going away.
    setDestroyed<TimerEventListener>();
    deleteAutoScrollTimer();
    shadow.reset();
    if (tableControl != nullptr) {
        removeComponentListener(tableControl, true);
        tableControl = nullptr;
    }
    for (TableItem* item : items) {
        item->setTableRow(nullptr);
    }
    items.clear();
    foldedRows.clear();
}

// Items.

Weak<TableItem> TableRow::addItem(std::unique_ptr<TableItem> item) {
    if (!item) {
        return {};
    }
    TableItem* raw = item.get();
    raw->setTableRow(this);
    Weak<Component> added = addChild(std::move(item));
    items.push_back(raw);
    if (tableControl != nullptr) {
        tableControl->setNeedsLayout(true);
    }
    return dynamicWeakCast<TableItem>(added);
}

TableItem* TableRow::getItem(int index) const {
    return index >= 0 && index < getItemCount() ? items[static_cast<size_t>(index)] : nullptr;
}

TableItem* TableRow::findItemById(int32_t id) const {
    for (TableItem* item : items) {
        if (item->getTag() == id) {
            return item;
        }
    }
    return nullptr;
}

std::unique_ptr<TableItem> TableRow::removeItem(int index) {
    return removeItem(getItem(index));
}

std::unique_ptr<TableItem> TableRow::removeItem(TableItem* item) {
    auto found = std::find(items.begin(), items.end(), item);
    if (item == nullptr || found == items.end()) {
        return nullptr;
    }
    item->setTableRow(nullptr);
    if (tableControl != nullptr) {
        tableControl->deselectItem(item);
    }
    // The listener may have changed the items: look the item up again.
    found = std::find(items.begin(), items.end(), item);
    if (found != items.end()) {
        items.erase(found);
    }
    std::unique_ptr<Component> child = removeChild(static_cast<Component*>(item));
    std::unique_ptr<TableItem> result;
    if (auto* cast = dynamic_cast<TableItem*>(child.get())) {
        child.release();
        result.reset(cast);
    }
    if (tableControl != nullptr) {
        tableControl->setNeedsLayout(true);
    }
    return result;
}

void TableRow::removeAllItems() {
    while (!items.empty()) {
        const size_t before = items.size();
        std::unique_ptr<TableItem> removed = removeItem(0);
        if (items.size() >= before) {
            break;
        }
    }
}

Weak<TableItem> TableRow::setAccessoryItem(std::unique_ptr<TableItem> item) {
    if (accessoryItem != nullptr) {
        TableItem* old = accessoryItem;
        old->setTableRow(nullptr);
        old->setView(nullptr);
        accessoryItem = nullptr;
        std::unique_ptr<Component> removed = removeChild(static_cast<Component*>(old));
    }
    if (!item) {
        return {};
    }
    TableItem* raw = item.get();
    raw->setTableRow(this);
    Weak<Component> added = addChild(std::move(item));
    accessoryItem = raw;
    setNeedsLayout(true);
    return dynamicWeakCast<TableItem>(added);
}

// Table, nesting and folding.

void TableRow::setTableControl(TableControl* table) {
    if (tableControl != nullptr) {
        removeComponentListener(tableControl, true);
    }
    tableControl = table;
    if (table != nullptr) {
        addComponentListener(table);
    }
}

void TableRow::setIsGroup(bool value) {
    if (value != isGroup) {
        isGroup = value;
        setNeedsLayout(true);
    }
}

void TableRow::setLevel(int32_t value) {
    if (!isLevelEditable) {
        return;
    }
    if (value != level) {
        // A folded subtree keeps its depth relative to the group row.
        for (TableRow* folded : foldedRows) {
            folded->setLevel(folded->getLevel() + value - level);
        }
    }
    level = value;
}

void TableRow::setGroupState(int32_t state) {
    if (state != groupState) {
        setNeedsLayout(true);
    }
    groupState = state;
}

void TableRow::foldRows(const std::vector<TableRow*>& list, int32_t state) {
    setGroupState(state);
    foldedRows.insert(foldedRows.end(), list.begin(), list.end());
}

std::vector<TableRow*> TableRow::takeFoldedRows() {
    setGroupState(kGroupExpanded);
    std::vector<TableRow*> taken = std::move(foldedRows);
    foldedRows.clear();
    return taken;
}

void TableRow::appendFoldedRows(std::vector<TableRow*>& out) const {
    for (TableRow* folded : foldedRows) {
        out.push_back(folded);
        folded->appendFoldedRows(out);
    }
}

// Drag state and the lifted drawing.

void TableRow::setDragState(int32_t state) {
    if (dragState == kDragNone && state == kDragDragging) {
        rowAboveDrop = tableControl != nullptr ? tableControl->getPreviousRow(this, {}) : nullptr;
    } else if (state == kDragNone) {
        rowAboveDrop = nullptr;
    }
    dragState = state;
}

void TableRow::setIsLifted(bool lifted) {
    if (!lifted) {
        shadow.reset();
        return;
    }
    if (shadow) {
        return;
    }
    shadow = std::make_unique<NinePatchControl>(kShadowFirstSprite, kShadowCornerSize);
    shadow->setFrameAlpha(kShadowOpacity);
    shadow->setView(getView());
}

void TableRow::drawLifted() {
    if (!shadow) {
        return;
    }
    shadow->setSize(getWidth() + 2.0f * kShadowOutset, getHeight() + 2.0f * kShadowOutset, true);
    shadow->setPosition(getX() - kShadowOutset, getY() - kShadowOutset, true);
    shadow->setPivot(getPivot().x, 0.0f, true);
    shadow->drawWithCache();
    Control::drawCore();
}

void TableRow::startAutoScroll() {
    if (autoScrollTimer && autoScrollTimer->isRunning()) {
        return;
    }
    deleteAutoScrollTimer();
    autoScrollTimer = std::make_unique<Timer>(kAutoScrollTimerId, kAutoScrollInterval, true);
    autoScrollTimer->listener = getWeak<TimerEventListener>();
    autoScrollTimer->start();
}

void TableRow::stopAutoScroll() {
    deleteAutoScrollTimer();
}

void TableRow::deleteAutoScrollTimer() {
    if (!autoScrollTimer) {
        return;
    }
    autoScrollTimer->listener = Weak<TimerEventListener>();
    autoScrollTimer->stop();
    autoScrollTimer.reset();
}

// Overrides.

void TableRow::setView(ComponentView* view) {
    Control::setView(view);
    if (accessoryItem != nullptr) {
        accessoryItem->setView(view);
    }
    if (shadow) {
        shadow->setView(view);
    }
}

void TableRow::drawCore() {
    // The table draws a lifted row after all the others.
    if (getIsLifted()) {
        return;
    }
    Control::drawCore();
}

void TableRow::setAlpha(float value) {
    Control::setAlpha(value);
    if (accessoryItem != nullptr) {
        accessoryItem->setAlpha(value);
    }
    if (shadow) {
        shadow->setAlpha(value);
    }
    for (TableItem* item : items) {
        item->setAlpha(value);
    }
}

void TableRow::setIsEnabled(bool value) {
    Control::setIsEnabled(value);
    if (accessoryItem != nullptr) {
        accessoryItem->setIsEnabled(value);
    }
    for (TableItem* item : items) {
        item->setIsEnabled(value);
    }
}

bool TableRow::isAcceptingEvents() const {
    if (!Control::isAcceptingEvents()) {
        return false;
    }
    // During a drag only the dragged row reacts; while a drop settles none does.
    if (tableControl != nullptr && tableControl->getIsRowDragActive()) {
        return dragState == kDragDragging;
    }
    return true;
}

void TableRow::layoutSubComponents() {
    Control::layoutSubComponents();
    if (accessoryItem == nullptr) {
        return;
    }
    const float w = getContentWidth();
    const float h = getContentHeight();
    float x = 0.0f;
    switch (accessoryItem->getHorizontalAlignment()) {
        case TableItem::kAlignLeft:
            x = accessoryItem->getInset();
            break;
        case TableItem::kAlignCenter:
            x = (w - accessoryItem->getWidth()) * 0.5f;
            break;
        case TableItem::kAlignRight:
            x = w - accessoryItem->getWidth() - accessoryItem->getInset();
            break;
        default:
            break;
    }
    float y = 0.0f;
    if (accessoryItem->getVerticalAlignment() == TableItem::kAlignMiddle) {
        y = (h - accessoryItem->getHeight()) * 0.5f;
    } else if (accessoryItem->getVerticalAlignment() == TableItem::kAlignBottom) {
        y = h - accessoryItem->getHeight();
    }
    accessoryItem->setPosition(x, y, true);
}

}  // namespace brelo
